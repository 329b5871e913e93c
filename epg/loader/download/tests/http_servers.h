// HTTP servers on 127.0.0.1 for the download tests: nginx with autoindex and Python's
// http.server run as child processes on a free port, and a tiny scripted server in a
// thread for answers no real server gives on demand (stalls, a server that goes away).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dltest {

int FreePort();
// Whether a connection to 127.0.0.1:port is accepted, trying for a few seconds.
bool WaitForPort(int port);

// A child process stopped with SIGTERM when destroyed or Stop is called.
class ChildServer {
 public:
  ~ChildServer() { Stop(); }
  int port() const { return port_; }
  void Stop();

 protected:
  bool Spawn(const std::vector<std::string>& argv, int port, const std::string& log);
  pid_t pid_ = -1;
  int port_ = 0;
};

// nginx -g 'daemon off;' with its own prefix, config, pid and logs in `work`; autoindex
// on `root`; Basic authentication with `user`:`password` when `user` is not empty.
// The access log records "<request> ua=<agents> accept=<accept> <status>".
class NginxServer : public ChildServer {
 public:
  static bool Available();
  bool Start(const std::string& root, const std::string& work, const std::string& user, const std::string& password);
  std::string AccessLog() const;

 private:
  std::string work_;
};

class PythonServer : public ChildServer {
 public:
  // Its output goes to `work`/python.log.
  bool Start(const std::string& root, const std::string& work);
};

// Answers each request with Respond(path): a whole raw response, or nothing to stall
// (hold the connection until the server stops). After `closeAfter` requests (0: never) the
// listening socket is closed, as a server going away.
class ScriptedServer {
 public:
  using Responder = std::function<std::optional<std::string>(const std::string& path)>;
  ScriptedServer(Responder respond, int closeAfter = 0);
  ~ScriptedServer();
  int port() const { return port_; }
  int requests() const { return requests_; }

 private:
  void Run();
  Responder respond_;
  int closeAfter_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::thread thread_;
};

// The file service MTEPGRD run as a child ("-debug") for the test's machine root.
class FileServiceProcess {
 public:
  ~FileServiceProcess() { Stop(); }
  // Starts `program` and waits until it reports running.
  bool Start(const std::string& program);
  void Stop();

 private:
  void* process_ = nullptr;  // HANDLE
};

std::string Response(int status, const std::string& body, const std::string& extraHeaders = {});

}  // namespace dltest
