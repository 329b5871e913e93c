#include "app/screens/library/home/mail/tests/pop3_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace home::testing {

namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// the caller goes on.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened gives an empty string, so a missing log does not break the error
// text in Start().
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int ConnectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True once the server at `port` sends its greeting.
bool Greets(int port) {
  // Waits at most two seconds for the first bytes. At least four must arrive and begin with "+OK";
  // the buffer is zeroed and filled one byte short, so it stays terminated.
  int fd = ConnectLoopback(port);
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  char buffer[64] = {};
  bool good = ::poll(&p, 1, 2000) == 1 && ::recv(fd, buffer, sizeof buffer - 1, 0) > 3 &&
              std::string(buffer).starts_with("+OK");
  ::send(fd, "QUIT\r\n", 6, MSG_NOSIGNAL);
  ::close(fd);
  return good;
}

}  // namespace

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. Closing the
// socket gives the port up again, so another process may take it before the caller does.
int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t size = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  ::close(fd);
  return ntohs(a.sin_port);
}

bool DovecotServer::Installed() { return ::access(kBinary, X_OK) == 0; }

bool DovecotServer::Start(const std::vector<std::string>& messages, std::string* error) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/tarvo-dovecot-XXXXXX";
  if (!::mkdtemp(pattern)) {
    *error = "no temporary folder";
    return false;
  }
  // From here on the destructor removes the folder, also when a later step of Start() fails.
  dir_ = pattern;
  ::chmod(dir_.c_str(), 0755);  // the mail and login users must reach it
  // Dovecot runs its login processes unprivileged and refuses mail access as uid 0: as
  // root, the mail belongs to "nobody"; otherwise everything runs as the caller.
  const bool root = ::geteuid() == 0;
  const uid_t mailUid = root ? 65534 : ::geteuid();
  const gid_t mailGid = root ? 65534 : ::getegid();
  std::string users;
  // An ordinary user cannot switch to other accounts, so Dovecot's internal and login users are
  // both set to the caller.
  if (!root) {
    const passwd* me = ::getpwuid(::geteuid());
    std::string name = me ? me->pw_name : "";
    users = "default_internal_user = " + name + "\ndefault_login_user = " + name + "\n";
  }

  const std::string maildir = dir_ + "/Maildir";
  for (const char* sub : {"cur", "new", "tmp"}) fs::create_directories(maildir + "/" + sub);
  fs::create_directories(dir_ + "/home");
  // Message 0 becomes "1700000000.M0P1.tarvo:2,S" and message 1 "1700000001.M1P1.tarvo:2,S". The
  // rising seconds keep the order of the vector, and the S flag marks the mail as seen.
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // Dovecot numbers new mail in the order of the time in its file name.
    WriteText(maildir + "/cur/" + std::to_string(1700000000 + i) + ".M" + std::to_string(i) + "P1.tarvo:2,S",
              messages[i]);
  }
  // Runs after the mail is written so that it reaches every file and folder below dir_. A failure
  // counts only for root, because otherwise the files already belong to the caller.
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    if (::chown(entry.path().c_str(), mailUid, mailGid) != 0 && root) {
      *error = "chown failed";
      return false;
    }
  }
  WriteText(dir_ + "/passwd", "reader:{PLAIN}secret::::::\n");

  // Each attempt takes a new port and rewrites the settings, in case the last port was taken
  // before Dovecot could bind it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreeLoopbackPort();
    const std::string conf = dir_ + "/dovecot.conf";
    WriteText(conf, "base_dir = " + dir_ +
                        "/run\n"
                        "state_dir = " +
                        dir_ +
                        "/state\n"
                        "log_path = " +
                        dir_ +
                        "/dovecot.log\n"
                        "protocols = pop3\n"
                        "listen = 127.0.0.1\n"
                        "ssl = no\n"
                        "disable_plaintext_auth = no\n"
                        "auth_mechanisms = plain\n"
                        "auth_failure_delay = 0\n"
                        "first_valid_uid = 1\n" +
                        users + "mail_location = maildir:" + maildir +
                        "\n"
                        "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN " +
                        dir_ +
                        "/passwd\n}\n"
                        "userdb {\n  driver = static\n  args = uid=" +
                        std::to_string(mailUid) + " gid=" + std::to_string(mailGid) + " home=" + dir_ +
                        "/home\n}\n"
                        "service pop3-login {\n  inet_listener pop3 {\n    address = 127.0.0.1\n"
                        "    port = " +
                        std::to_string(port_) + "\n  }\n}\n");
    pid_ = ::fork();
    // "-F" keeps Dovecot in the foreground, so pid_ is the server itself and can be signalled and
    // waited for. If execl fails, _exit leaves without running the parent's exit handlers in the
    // child.
    if (pid_ == 0) {
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
      ::execl(kBinary, "dovecot", "-F", "-c", conf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Greets(port_)) return true;
      int status = 0;
      // The server ended early and is reaped here. Clearing pid_ keeps the code below and the
      // destructor from signalling a number the system may have given to another process.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Still running but without a greeting by the deadline: it is ended and reaped before the next
    // attempt reuses the folder.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  *error = "dovecot did not come up; its log:\n" + ReadText(dir_ + "/dovecot.log");
  return false;
}

DovecotServer::~DovecotServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // Comes after the wait, so the server no longer writes into the folder. The error_code overload
  // keeps a failed removal from throwing out of the destructor.
  if (!dir_.empty()) {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
}

ScriptedServer::ScriptedServer(std::vector<std::string> greeting, Script script)
    : greeting_(std::move(greeting)), script_(std::move(script)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listener_, 4);
  socklen_t size = sizeof a;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
  port_ = ntohs(a.sin_port);
  // Started last: the listener, port, greeting and script must be ready before Serve() reads them.
  thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
  // Both loops in Serve() poll for 20 ms at a time, so they soon see the flag. The listener is
  // closed only after the join, as the thread still uses it until then.
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

void ScriptedServer::Serve() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 20) != 1) continue;
    int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    // Counted before the greeting goes out, so a test can wait for a connection even to a server
    // that says nothing.
    ++connections_;
    auto send = [&](const std::vector<std::string>& chunks) {
      for (const std::string& c : chunks) {
        // Chunks after "<close>" are not sent, and the false result ends the connection loop.
        if (c == "<close>") return false;
        ::send(fd, c.data(), c.size(), MSG_NOSIGNAL);
      }
      return true;
    };
    bool open = send(greeting_);
    std::string pending;
    while (open && !stopping_) {
      // Lines already received are answered before more is read, so several commands in one packet
      // get their replies in order. From "STAT\r\nQU", "STAT" goes to the script and "QU" waits
      // for its rest.
      std::size_t end = pending.find("\r\n");
      if (end != std::string::npos) {
        std::string command = pending.substr(0, end);
        pending.erase(0, end + 2);
        open = send(script_(command));
        continue;
      }
      pollfd q{fd, POLLIN, 0};
      if (::poll(&q, 1, 20) != 1) continue;
      char buffer[1024];
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      // Zero means the client hung up and a negative value is an error; both lead back to
      // accepting the next connection.
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
}

}  // namespace home::testing
