#include "epg/loader/download/tests/http_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/process/process.h"
#include "platform/service/service_control.h"
#include "platform/service/service_status.h"
#include "platform/testing/wait_until.h"

extern char** environ;

namespace dltest {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

// Binds to port 0 so that the system picks a port, then reads the choice back with getsockname.
// The socket is closed before returning because the child has to bind that port itself.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

bool WaitForPort(int port) {
  for (int i = 0; i < 500; ++i) {
    // Each attempt uses a new socket, since one whose connect failed can't be relied on for
    // another try. With 500 attempts and 20 ms pauses, the sleeps add up to about 10 seconds.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool ChildServer::Spawn(const std::vector<std::string>& argv, int port, const std::string& log) {
  std::vector<char*> args;
  // The pointers borrow the strings in argv, which outlive the spawn call; the list must end in a
  // null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The server's own output goes to its log, not into the test's.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Order matters: descriptor 1 is opened on the log first, then copied to 2, so both streams
  // share one file offset.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    return false;
  }
  port_ = port;
  // On a timeout pid_ stays set, so Stop still ends a child that runs but never listened.
  return WaitForPort(port);
}

void ChildServer::Stop() {
  // A pid of 0 or below must never reach kill, where it would address a process group or many
  // processes. Resetting pid_ below also makes a second call harmless.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Collects the exit status so no zombie remains, and blocks until the child has really gone.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

bool NginxServer::Available() { return access("/usr/sbin/nginx", X_OK) == 0; }

bool NginxServer::Start(const std::string& root, const std::string& work, const std::string& user,
                        const std::string& password) {
  work_ = work;
  const int port = FreePort();
  std::ostringstream conf;
  // Without a master process, and with "daemon off;" on the command line, the server stays in the
  // very process that Spawn started, so the SIGTERM from Stop reaches it.
  conf << "master_process off;\npid " << work << "/nginx.pid;\nerror_log " << work << "/error.log;\n"
       << "events { worker_connections 64; }\nhttp {\n"
       << "  log_format t '$request ua=$http_user_agent accept=$http_accept $status';\n"
       << "  access_log " << work << "/access.log t;\n";
  // The temp directories are moved into the work directory so that nginx doesn't need write access
  // to its built-in locations.
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
    conf << "  " << temp << "_temp_path " << work << "/" << temp << ";\n";
  conf << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root << ";\n    autoindex on;\n";
  if (!user.empty()) {
    // {PLAIN} tells nginx that the password is stored unhashed, so none has to be computed here.
    WriteText(work + "/htpasswd", user + ":{PLAIN}" + password + "\n");
    conf << "    auth_basic \"EPG\";\n    auth_basic_user_file " << work << "/htpasswd;\n";
  }
  conf << "  }\n}\n";
  WriteText(work + "/nginx.conf", conf.str());
  return Spawn(
      {"/usr/sbin/nginx", "-p", work, "-e", work + "/error.log", "-c", work + "/nginx.conf", "-g", "daemon off;"}, port,
      work + "/nginx.out");
}

std::string NginxServer::AccessLog() const {
  std::ifstream in(work_ + "/access.log");
  // Yields an empty string when the log can't be opened.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool PythonServer::Start(const std::string& root, const std::string& work) {
  const int port = FreePort();
  return Spawn({"python3", "-m", "http.server", "--bind", "127.0.0.1", std::to_string(port), "--directory", root}, port,
               work + "/python.log");
}

// Content-Length counts bytes, so a body of "abc" gives 3. Each line in extraHeaders must bring
// its own \r\n, because only the blank line that ends the headers is added after it.
std::string Response(int status, const std::string& body, const std::string& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

ScriptedServer::ScriptedServer(Responder respond, int closeAfter)
    : respond_(std::move(respond)), closeAfter_(closeAfter) {
  listen_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // Listening starts before the constructor returns, so a client may connect at once and wait in
  // the queue until the thread accepts it.
  listen(listen_, 8);
  getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  if (pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
  // Started last, since Run uses the port's socket, the pipe and the responder immediately.
  thread_ = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer() {
  // One byte wakes Run from either of its polls. The join must come before the closes, as the
  // thread still uses these descriptors and may itself set listen_ to -1.
  if (write(wake_[1], "x", 1) < 0) {}
  thread_.join();
  if (listen_ >= 0) close(listen_);
  close(wake_[0]);
  close(wake_[1]);
}

void ScriptedServer::Run() {
  for (;;) {
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
    // The wake byte is never read, so the pipe stays readable. Once the listening socket is closed
    // only the pipe is polled, and the thread sleeps until destruction.
    if (poll(fds, listen_ >= 0 ? 2 : 1, -1) < 0 || (fds[0].revents & POLLIN)) return;
    const int c = accept(listen_, nullptr, nullptr);
    if (c < 0) continue;
    std::string request;
    char buffer[4096];
    // Reads up to the blank line after the headers, however the request is split; a request body
    // is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(c, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    // Takes the text between the first two spaces: in "GET /a HTTP/1.1" start is 4 and the next
    // space is at 6, giving "/a".
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    ++requests_;
    if (std::optional<std::string> answer = respond_(path)) {
      if (write(c, answer->data(), answer->size()) < 0) {}
    } else {
      pollfd wait[1] = {{wake_[0], POLLIN, 0}};
      poll(wait, 1, -1);  // stall until the server stops
      // The wake byte has arrived by now, so the thread can end without returning to the loop.
      close(c);
      return;
    }
    close(c);
    if (closeAfter_ && requests_ >= closeAfter_) {
      close(listen_);
      listen_ = -1;
    }
  }
}

bool FileServiceProcess::Start(const std::string& program) {
  Stop();
  process_ = plat::StartProcess({program, "-debug"});
  if (!process_) return false;
  // Process creation alone says nothing about readiness, so the service status is polled. If it
  // never reports running, process_ is kept for Stop to clean up.
  return plat::testing::WaitUntil([] {
    auto s = plat::QueryServiceStatus("MTEPGRD");
    return s && s->status.dwCurrentState == SERVICE_RUNNING;
  });
}

void FileServiceProcess::Stop() {
  if (!process_) return;
  plat::ControlService("MTEPGRD", SERVICE_CONTROL_STOP);
  // Gives the service up to 20 seconds to end after the stop request before the handle is
  // released.
  plat::WaitForSingleObject(process_, 20000);
  plat::CloseHandle(process_);
  process_ = nullptr;
}

}  // namespace dltest
