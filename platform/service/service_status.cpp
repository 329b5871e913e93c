#include "platform/service/service_status.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/base/machine_root.h"

namespace plat {

namespace {

// A folder of this user that no one else can write, so no one can forge a status.
bool PrivateFolder(const std::string& folder) {
  ::mkdir(folder.c_str(), 0755);
  struct stat st;
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 022) == 0;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

// systemd's readiness protocol: one datagram to $NOTIFY_SOCKET ('@' for the abstract space).
void NotifySystemd(const SERVICE_STATUS& s) {
  const char* where = std::getenv("NOTIFY_SOCKET");
  if (!where || !*where) return;
  std::string text;
  switch (s.dwCurrentState) {
    case SERVICE_RUNNING: text = "READY=1\nSTATUS=running"; break;
    case SERVICE_PAUSED: text = "STATUS=paused"; break;
    case SERVICE_STOP_PENDING: text = "STOPPING=1"; break;
    default: return;
  }
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::size_t len = std::strlen(where);
  if (len >= sizeof addr.sun_path) return;
  std::memcpy(addr.sun_path, where, len);
  if (where[0] == '@') addr.sun_path[0] = '\0';
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::sendto(fd, text.data(), text.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
           static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + len));
  ::close(fd);
}

// When the process started (clock ticks after boot, /proc/<pid>/stat field 22): with the pid
// it names one process, so a pid that a dead service left and another process took again is
// told from the service. 0 when the process is not there.
unsigned long long ProcessStartTicks(int pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[1024];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return 0;
  buf[n] = '\0';
  // The name in parentheses may hold anything, spaces and parentheses too: fields count
  // from the last ')', which ends field 2.
  const char* p = std::strrchr(buf, ')');
  if (!p) return 0;
  std::istringstream in(p + 1);
  std::string field;
  for (int i = 3; i < 22 && (in >> field); ++i) {
  }
  unsigned long long ticks = 0;
  in >> ticks;
  return in ? ticks : 0;
}

}  // namespace

std::string ServiceStatusPath(std::string_view name) {
  return MachineRoot() + "/run/services/" + std::string(name) + ".status";
}

bool SetServiceStatus(std::string_view name, const SERVICE_STATUS& s) {
  if (!PrivateFolder(MachineRoot() + "/run/services")) return false;
  std::ostringstream out;
  out << "type=" << s.dwServiceType << "\nstate=" << s.dwCurrentState << "\ncontrols=" << s.dwControlsAccepted
      << "\nexit=" << s.dwWin32ExitCode << "\nspecific=" << s.dwServiceSpecificExitCode
      << "\ncheckpoint=" << s.dwCheckPoint << "\nwaithint=" << s.dwWaitHint << "\npid=" << ::getpid() << "\nstarted=" << ProcessStartTicks(::getpid())
      << "\n";
  if (!WriteWhole(ServiceStatusPath(name), out.str())) return false;
  NotifySystemd(s);
  return true;
}

std::optional<ServiceState> QueryServiceStatus(std::string_view name) {
  // A report another user could have written is no report: its pid would be signalled.
  if (!IsTrustedFolder(MachineRoot() + "/run/services")) return std::nullopt;
  int fd = ::open(ServiceStatusPath(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info;
  char buf[512];
  ssize_t n = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::read(fd, buf, sizeof buf) : -1;
  ::close(fd);
  if (n <= 0) return std::nullopt;
  ServiceState st;
  unsigned long long started = 0;
  std::istringstream in(std::string(buf, static_cast<std::size_t>(n)));
  std::string line;
  while (std::getline(in, line)) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    unsigned long v = std::strtoul(line.c_str() + eq + 1, nullptr, 10);
    DWORD d = static_cast<DWORD>(v);
    if (key == "type") st.status.dwServiceType = d;
    else if (key == "state") st.status.dwCurrentState = d;
    else if (key == "controls") st.status.dwControlsAccepted = d;
    else if (key == "exit") st.status.dwWin32ExitCode = d;
    else if (key == "specific") st.status.dwServiceSpecificExitCode = d;
    else if (key == "checkpoint") st.status.dwCheckPoint = d;
    else if (key == "waithint") st.status.dwWaitHint = d;
    else if (key == "pid") st.pid = static_cast<int>(v);
    else if (key == "started") started = std::strtoull(line.c_str() + eq + 1, nullptr, 10);
  }
  // Running only while the very process that reported is there: a pid the service left when
  // it died may belong to another process by now, which must never be signalled.
  bool alive = st.pid > 0 && started != 0 && ProcessStartTicks(st.pid) == started;
  if (!alive) st.status.dwCurrentState = SERVICE_STOPPED;
  return st;
}

}  // namespace plat
