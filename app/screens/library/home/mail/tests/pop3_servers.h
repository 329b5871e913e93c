// Servers the reader's tests talk to on 127.0.0.1: a real Dovecot POP3 server in a folder of
// its own, and a tiny scripted server for what no real server does.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace home::testing {

// Dovecot with one passwd-file user ("reader", password "secret") and a Maildir holding
// `messages` (oldest first), its own dovecot.conf, base_dir and log; no system service.
class DovecotServer {
 public:
  static constexpr const char* kBinary = "/usr/sbin/dovecot";
  static bool Installed();
  ~DovecotServer();
  // False with the reason (and the server's log) when it did not come up.
  bool Start(const std::vector<std::string>& messages, std::string* error);
  int port() const { return port_; }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Answers each command line (without its "\r\n") with the chunks the script returns, each
// sent by a write of its own; a chunk "<close>" hangs up. Connections are served one after
// another.
class ScriptedServer {
 public:
  using Script = std::function<std::vector<std::string>(const std::string& command)>;
  ScriptedServer(std::vector<std::string> greeting, Script script);
  ~ScriptedServer();
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  void Serve();
  int listener_ = -1;
  int port_ = 0;
  std::vector<std::string> greeting_;
  Script script_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// A free TCP port on 127.0.0.1 at the moment of asking.
int FreeLoopbackPort();

}  // namespace home::testing
