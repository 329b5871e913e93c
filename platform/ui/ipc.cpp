// Windows across processes. A process that has top-level windows listens on a local
// socket, "<machine root>/run/windows/<pid>.sock"; another process finds a window by class
// and title through these sockets, and posts or sends to it there. A socket whose process
// has died refuses connections and is removed by the next finder. Only peers of the same
// user (or root) are served.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/machine_root.h"
#include "platform/base/text.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

// Exchange calls this between polls, so a thread waiting for a peer still answers messages sent to
// its own windows.
void HandleSentMessages();  // queue.cpp

namespace {

enum Kind : std::uint32_t { kFind = 1, kPost = 2, kSend = 3 };

// Goes over the socket as raw bytes, followed by classLen bytes of class and titleLen bytes of
// title without terminators. Both ends must agree on field order and widths, so a change here
// breaks exchanges with a running process built with the old layout.
struct Request {
  std::uint32_t kind;
  std::uint32_t message;
  std::uint64_t handle;
  std::uint64_t wParam;
  std::int64_t lParam;
  std::uint16_t classLen;  // 0xFFFF: no class
  // Length 0 differs from 0xFFFF: 0 asks for a window whose title is empty, while 0xFFFF accepts
  // any title.
  std::uint16_t titleLen;  // 0xFFFF: no title
};

// Serve starts from zeros, so a search without a match and a message to a dead handle both come
// back as zeros.
struct Reply {
  std::int64_t result;
  std::uint64_t handle;
};

constexpr std::uint16_t kAbsent = 0xFFFF;
// Exchange applies this limit to finds and posts too, not just to sends.
constexpr int kSendTimeoutMs = 30000;

std::string Folder() { return plat::MachineFolder("run/windows"); }
std::string SocketPath(pid_t pid) { return Folder() + "/" + std::to_string(pid) + ".sock"; }

// A stream socket may deliver a record in pieces, so this loops until n bytes are in. A peer that
// closes early gives false; n = 0 gives true without touching the socket, which is how an absent
// class or title passes.
bool ReadAll(int fd, void* buf, std::size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t r = ::recv(fd, p, n, 0);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      return false;
    }
    p += r, n -= std::size_t(r);
  }
  return true;
}

bool WriteAll(int fd, const void* buf, std::size_t n) {
  const auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE and by default
    // end the process; with it the call fails and the result is false.
    ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      return false;
    }
    p += r, n -= std::size_t(r);
  }
  return true;
}

// The kernel records these credentials when the connection is made, so they do not depend on
// anything the peer writes. A failed query counts as refusal.
bool PeerAllowed(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid() || cred.uid == 0;
}

// Runs on the listener thread, not on the thread that owns the window. An unknown kind falls
// through the switch and answers zeros.
Reply Serve(const Request& rq, const std::string& cls, const std::string& title) {
  Reply rp{0, 0};
  HWND h = reinterpret_cast<HWND>(std::uintptr_t(rq.handle));
  switch (rq.kind) {
    case kFind: {
      std::lock_guard lock(S().mu);
      for (Window* w : S().topLevels) {
        // A proxy stands for a window of yet another process; its handle must not be given out as
        // one of ours.
        if (w->remote) continue;
        // The class compares without regard to case, the title byte for byte. The first match in
        // topLevels order wins.
        if (rq.classLen != kAbsent && !plat::EqualsNoCase(w->cls->wc.lpszClassName, cls)) continue;
        if (rq.titleLen != kAbsent && w->title != title) continue;
        rp.handle = reinterpret_cast<std::uintptr_t>(w->handle);
        break;
      }
      break;
    }
    case kPost:
      // Get rejects a handle whose window has gone since the peer found it; the result then stays
      // 0.
      if (Get(h)) rp.result = PostMessage(h, rq.message, WPARAM(rq.wParam), LPARAM(rq.lParam));
      break;
    case kSend:
      if (Get(h)) rp.result = SendMessage(h, rq.message, WPARAM(rq.wParam), LPARAM(rq.lParam));
      break;
  }
  return rp;
}

// Owns fd and closes it on each path. One connection carries one request; when a step fails it is
// closed without a reply, which the caller's ReadAll sees as end of stream.
void ServeConnection(int fd) {
  Request rq{};
  std::string cls, title;
  if (PeerAllowed(fd) && ReadAll(fd, &rq, sizeof rq)) {
    // The absent mark must become 0 here, or the read would wait for 65535 bytes that were not
    // sent.
    cls.resize(rq.classLen == kAbsent ? 0 : rq.classLen);
    title.resize(rq.titleLen == kAbsent ? 0 : rq.titleLen);
    if (ReadAll(fd, cls.data(), cls.size()) && ReadAll(fd, title.data(), title.size())) {
      Reply rp = Serve(rq, cls, title);
      WriteAll(fd, &rp, sizeof rp);
    }
  }
  ::close(fd);
}

void RemoveOwnSocket() { ::unlink(SocketPath(::getpid()).c_str()); }

sockaddr_un Address(const std::string& path, bool& ok) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Strictly less, to leave room for the terminating NUL: a path of exactly sizeof sun_path bytes
  // is refused.
  ok = path.size() < sizeof addr.sun_path;
  if (ok) std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

// Answers a connected descriptor that the caller must close, or -1.
int Connect(pid_t pid) {
  bool ok;
  sockaddr_un addr = Address(SocketPath(pid), ok);
  if (!ok) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    // Nobody listens: the process is gone (or never finished starting). Clear it away
    // once the process is known to be dead.
    if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(SocketPath(pid).c_str());
    return -1;
  }
  return fd;
}

// One exchange with a peer; a send keeps handling messages sent to this thread while it
// waits, so two processes sending to each other do not lock up.
bool Exchange(pid_t pid, const Request& rq, const std::string& cls, const std::string& title, Reply& rp) {
  int fd = Connect(pid);
  if (fd < 0) return false;
  bool ok =
      WriteAll(fd, &rq, sizeof rq) && WriteAll(fd, cls.data(), cls.size()) && WriteAll(fd, title.data(), title.size());
  // Counts nominal 20 ms rounds, not clock time: the wait gives up in round 1501, when waited
  // reaches 30020. Time spent in HandleSentMessages is not counted.
  int waited = 0;
  while (ok) {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, 20);
    if (r > 0) break;
    if (r < 0 && errno != EINTR) ok = false;
    if ((waited += 20) > kSendTimeoutMs) ok = false;
    if (rq.kind == kSend) HandleSentMessages();
  }
  // poll also wakes when the peer hangs up, so the reply may still be missing here; ReadAll then
  // answers false.
  ok = ok && ReadAll(fd, &rp, sizeof rp);
  ::close(fd);
  return ok;
}

// Finding the same remote window again answers the same local handle, so callers can compare
// handles. The search and the insertion share one lock, so two threads cannot create two proxies
// for one window.
HWND ProxyFor(pid_t pid, std::uint64_t remote) {
  std::lock_guard lock(S().mu);
  for (auto& [key, w] : S().windows)
    if (w->remote && w->remotePid == pid && w->remoteHandle == remote) return w->handle;
  auto w = std::make_unique<Window>();
  w->remote = true;
  w->remotePid = pid;
  w->remoteHandle = remote;
  w->handle = reinterpret_cast<HWND>(S().nextHandle);
  S().nextHandle += 4;
  HWND h = w->handle;
  S().windows[reinterpret_cast<std::uintptr_t>(h)] = std::move(w);
  return h;
}

}  // namespace

// The listener belongs to the process, so the window itself is not used. Later calls under the
// same root return at the comparison with bound.
void PublishTopLevel(Window*) {
  // One listener per machine root (tests switch roots within one process).
  static std::mutex mu;
  static std::string bound;
  std::lock_guard lock(mu);
  std::string path = SocketPath(::getpid());
  if (path == bound) return;
  {
    bool ok;
    sockaddr_un addr = Address(path, ok);
    if (!ok) return;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    ::unlink(path.c_str());  // left by an earlier process with our pid
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
      ::close(fd);
      return;
    }
    ::chmod(path.c_str(), 0600);
    // bound is empty only before the first success, so the exit handler is registered once.
    // Because bound is set after listen succeeds, a failed attempt is tried again with the next
    // top-level window.
    if (bound.empty()) std::atexit(RemoveOwnSocket);
    bound = path;
    // The thread owns the listening descriptor and serves connections one after another.
    std::thread([fd] {
      for (;;) {
        int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
          if (errno == EINTR || errno == ECONNABORTED) continue;
          return;
        }
        ServeConnection(c);
      }
    }).detach();
  }
}

// wParam and lParam cross as plain numbers; a pointer in them means nothing in the other process.
// A failed exchange answers 0, the same as a window procedure that answered 0.
LRESULT RemoteSend(Window* proxy, UINT msg, WPARAM wParam, LPARAM lParam, bool post) {
  Request rq{
      post ? kPost : kSend, msg, proxy->remoteHandle, std::uint64_t(wParam), std::int64_t(lParam), kAbsent, kAbsent};
  Reply rp{0, 0};
  if (!Exchange(proxy->remotePid, rq, {}, {}, rp)) return 0;
  return LRESULT(rp.result);
}

HWND RemoteFind(const char* cls, const char* title) {
  std::string c = cls ? cls : "", t = title ? title : "";
  // Lengths must stay below 0xFFFF, since that value means absent; 65534 is the longest accepted.
  if (c.size() >= kAbsent || t.size() >= kAbsent) return nullptr;
  Request rq{kFind, 0, 0, 0, 0, cls ? std::uint16_t(c.size()) : kAbsent, title ? std::uint16_t(t.size()) : kAbsent};
  DIR* dir = ::opendir(Folder().c_str());
  if (!dir) return nullptr;
  // The pids are gathered before any peer is contacted, because Connect may unlink sockets in the
  // folder being read.
  std::vector<pid_t> pids;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    // The shortest valid name is "1.sock", six characters.
    if (name.size() < 6 || name.compare(name.size() - 5, 5, ".sock") != 0) continue;
    // atol stops at the dot, so "4711.sock" gives 4711; a name without leading digits gives 0 and
    // is dropped. Our own pid is skipped, so the process does not query itself.
    pid_t pid = pid_t(std::atol(name.c_str()));
    if (pid > 0 && pid != ::getpid()) pids.push_back(pid);
  }
  ::closedir(dir);
  for (pid_t pid : pids) {
    Reply rp{0, 0};
    if (Exchange(pid, rq, c, t, rp) && rp.handle) return ProxyFor(pid, rp.handle);
  }
  return nullptr;
}

}  // namespace plat::ui
