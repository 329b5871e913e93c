/*
 * Carries one procedure call per connection over a Unix stream socket, for both client and server.
 * The client builds a length-prefixed frame, sends it and accepts only a full reply with status
 * Ok. The server starts a fixed set of worker threads that all poll the same listening socket and
 * a wake-up eventfd; each accepted connection is checked, read, dispatched and answered by a
 * single worker. Sockets that carry calls are non-blocking, and waiting is done by polling against
 * a deadline, so a silent peer cannot hold a thread indefinitely.
 */
#include "platform/net/local_rpc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/base/machine_root.h"
#include "platform/base/win_error.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as "wait forever". Part milliseconds are
// cut off, so 0.9 ms left gives 0.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Least significant byte first, whatever the machine's own order: 0x18 becomes 18 00 00 00.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The cast to unsigned char matters: a plain char of 0x80 or more could be sign-extended and spoil
// the higher bytes.
std::uint32_t GetU32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

// Waits for `events` on fd until the deadline; false on time-out or error.
bool WaitFd(int fd, short events, Clock::time_point deadline) {
  // After a signal the time-out is worked out again from the deadline, so repeated signals do not
  // lengthen the wait. A hang-up or socket error also returns true; the send or recv that follows
  // reports it.
  for (;;) {
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool SendAll(int fd, std::string_view data, Clock::time_point deadline) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would by default
    // end the process.
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      // send may take only part of the data, so the rest goes round again under the same deadline.
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFd(fd, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

// Reads exactly `size` bytes; false when the peer closes first, on error or time-out.
bool ReceiveExactly(int fd, char* buffer, std::size_t size, Clock::time_point deadline) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::recv(fd, buffer + got, size - got, MSG_DONTWAIT);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFd(fd, POLLIN, deadline)) continue;
    return false;
  }
  return true;
}

// Refuses an empty path and one that would leave no room for the terminating zero, which comes
// from the memset.
bool MakeAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.data(), path.size());
  return true;
}

// 16 + 2 + 2 + 4 bytes, which must stay equal to kRpcRequestHeaderBytes. The procedure comes last
// so that Serve can compare everything before it in one go.
std::string HeaderOf(const RpcInterfaceId& iface, std::uint32_t procedure) {
  std::string h(reinterpret_cast<const char*>(iface.uuid.data()), iface.uuid.size());
  h.push_back(static_cast<char>(iface.major & 0xFF));
  h.push_back(static_cast<char>(iface.major >> 8));
  h.push_back(static_cast<char>(iface.minor & 0xFF));
  h.push_back(static_cast<char>(iface.minor >> 8));
  PutU32(h, procedure);
  return h;
}

// The socket's folder must be a real folder of this user that no one else can write:
// otherwise another user could put their own socket in the server's place.
bool PrepareSocketFolder(const std::string& folder) {
  ::mkdir(folder.c_str(), 0755);
  // The result of mkdir is not needed: an existing folder is fine, and if none could be made lstat
  // fails here. lstat does not follow a symbolic link, so a link fails the S_ISDIR test below.
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) {
    SetLastError(static_cast<DWORD>(ErrorFromErrno(errno)));
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // Removes write permission for group and others and keeps the rest: 0775 becomes 0755.
  if ((st.st_mode & 022) && ::chmod(folder.c_str(), st.st_mode & 07755) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

// The kernel records these credentials when the peer connects. Groups are optional: if they cannot
// be read, the list stays empty and the call still succeeds.
bool ReadCaller(int fd, RpcCaller* caller) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  caller->pid = cred.pid;
  caller->uid = cred.uid;
  caller->gid = cred.gid;
  gid_t groups[256];
  socklen_t glen = sizeof groups;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERGROUPS, groups, &glen) == 0)
    caller->groups.assign(groups, groups + glen / sizeof(gid_t));
  return true;
}

}  // namespace

void RpcWriter::U32(std::uint32_t v) { PutU32(out_, v); }

void RpcWriter::String(std::string_view s) {
  U32(static_cast<std::uint32_t>(s.size()));
  out_.append(s);
}

// On failure nothing is consumed and *v is left alone.
bool RpcReader::U32(std::uint32_t* v) {
  if (in_.size() < 4) return false;
  *v = GetU32(in_.data());
  in_.remove_prefix(4);
  return true;
}

bool RpcReader::I32(std::int32_t* v) {
  std::uint32_t u;
  if (!U32(&u)) return false;
  *v = static_cast<std::int32_t>(u);
  return true;
}

// The view points into the reader's input and is valid only as long as that buffer.
bool RpcReader::Raw(std::size_t n, std::string_view* bytes) {
  if (in_.size() < n) return false;
  *bytes = in_.substr(0, n);
  in_.remove_prefix(n);
  return true;
}

// If the bytes run short the count has already been consumed, so decoding should stop at the first
// false.
bool RpcReader::String(std::string_view* s) {
  std::uint32_t n;
  return U32(&n) && Raw(n, s);
}

std::string LocalRpcSocketPath(std::string_view endpoint) {
  return MachineRoot() + "/run/rpc/" + std::string(endpoint) + ".sock";
}

bool CallLocalRpc(const std::string& socketPath, const RpcInterfaceId& iface, std::uint32_t procedure,
                  std::string_view arguments, int timeoutMs, std::int32_t* result) {
  // One deadline covers connecting, sending and receiving, so slow steps share timeoutMs and do
  // not each get it anew.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  sockaddr_un addr;
  if (!MakeAddress(socketPath, &addr)) return false;
  // A socket in a folder another user can write may be theirs, listening for our data.
  std::size_t slash = socketPath.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !IsTrustedFolder(socketPath.substr(0, slash))) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool ok = false;
  // A full backlog answers EAGAIN at once on a Unix socket: try again until the deadline.
  for (;;) {
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      ok = true;
      break;
    }
    if (errno == EINTR) continue;
    // Other errors, such as no socket file or nobody listening, end the call at once; only a full
    // backlog is worth waiting for.
    if (errno != EAGAIN || MillisecondsLeft(deadline) == 0) break;
    ::usleep(10000);
  }
  std::string request;
  if (ok) {
    std::string header = HeaderOf(iface, procedure);
    // The length leaves out its own four bytes: 8 bytes of arguments give 24 + 8 = 32.
    PutU32(request, static_cast<std::uint32_t>(header.size() + arguments.size()));
    request += header;
    request.append(arguments);
    ok = SendAll(fd, request, deadline);
  }
  // Twelve bytes: the length, then status and result, which start at offsets 4 and 8. The checks
  // run left to right, so nothing in `reply` is looked at until all of it has arrived.
  char reply[4 + kRpcReplyBytes];
  ok = ok && ReceiveExactly(fd, reply, sizeof reply, deadline) && GetU32(reply) == kRpcReplyBytes &&
       GetU32(reply + 4) == static_cast<std::uint32_t>(RpcStatus::Ok);
  ::close(fd);
  if (ok) *result = static_cast<std::int32_t>(GetU32(reply + 8));
  return ok;
}

// Nothing is opened here; Listen does that. With more than one worker, `authorize` and `dispatch`
// can run on several threads at once and must allow for it.
LocalRpcServer::LocalRpcServer(RpcInterfaceId iface, Authorize authorize, Dispatch dispatch, Options options)
    : iface_(iface), authorize_(std::move(authorize)), dispatch_(std::move(dispatch)), options_(options) {}

LocalRpcServer::~LocalRpcServer() { StopListening(); }

bool LocalRpcServer::Listen(const std::string& socketPath) {
  // Already listening counts as success, and the given path is then not looked at.
  if (listenFd_ >= 0) return true;
  sockaddr_un addr;
  if (!MakeAddress(socketPath, &addr)) {
    SetLastError(ERROR_BAD_PATHNAME);
    return false;
  }
  std::size_t slash = socketPath.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !PrepareSocketFolder(socketPath.substr(0, slash))) return false;
  struct stat st;
  if (::lstat(socketPath.c_str(), &st) == 0) {
    // Left by a server that ended without removing it, unless one still answers there.
    int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A socket file outlives its process, so its presence proves nothing; a connect succeeds only
    // where a process is listening.
    bool live = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (probe >= 0) ::close(probe);
    if (live) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return false;
    }
    ::unlink(socketPath.c_str());
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // Every local user may connect; who may call is decided per connection.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(socketPath.c_str(), 0666) != 0 || ::listen(fd, 64) != 0) {
    // errno is turned into the last error before close, which could overwrite it.
    SetLastError(static_cast<DWORD>(ErrorFromErrno(errno)));
    if (fd >= 0) ::close(fd);
    return false;
  }
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    SetLastError(static_cast<DWORD>(ErrorFromErrno(errno)));
    ::close(fd);
    ::unlink(socketPath.c_str());
    return false;
  }
  // Both descriptors must be set before the first worker starts, because Worker polls them
  // straight away.
  listenFd_ = fd;
  socketPath_ = socketPath;
  for (int i = 0; i < options_.maxCalls; ++i) workers_.emplace_back([this] { Worker(); });
  return true;
}

// Must not be called from `authorize` or `dispatch`: they run on a worker, and a thread cannot
// join itself.
void LocalRpcServer::StopListening() {
  if (listenFd_ < 0) return;
  ::unlink(socketPath_.c_str());
  std::uint64_t one = 1;
  (void)!::write(wakeFd_, &one, sizeof one);
  for (std::thread& t : workers_) t.join();
  // The descriptors are closed only after the joins, since until then a worker may still be
  // polling them.
  workers_.clear();
  ::close(listenFd_);
  ::close(wakeFd_);
  listenFd_ = wakeFd_ = -1;
}

// Each worker serves one connection at a time, so at most maxCalls are in progress.
void LocalRpcServer::Worker() {
  for (;;) {
    pollfd p[2] = {{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Tested before the listening socket, so stopping wins over connections still waiting.
    if (p[0].revents) return;
    // One connection can wake several idle workers. The listening socket is non-blocking, so those
    // that lose the race get an error and poll again.
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;  // another worker took it, or the caller gave up
    Serve(fd);
    ::close(fd);
  }
}

void LocalRpcServer::Serve(int fd) {
  // Covers the length and the payload together, not each read separately.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options_.receiveTimeoutMs);
  auto answer = [&](RpcStatus status, std::int32_t result) {
    std::string reply;
    PutU32(reply, kRpcReplyBytes);
    PutU32(reply, static_cast<std::uint32_t>(status));
    PutU32(reply, static_cast<std::uint32_t>(result));
    // The reply has its own second, because the call itself may have outlasted the receive
    // deadline. A failed send is ignored; the connection is closed next anyway.
    SendAll(fd, reply, Clock::now() + std::chrono::milliseconds(1000));
  };
  RpcCaller caller;
  if (!ReadCaller(fd, &caller) || !authorize_(caller)) return answer(RpcStatus::Refused, 0);
  char lengthBytes[4];
  if (!ReceiveExactly(fd, lengthBytes, sizeof lengthBytes, deadline)) return;
  std::uint32_t length = GetU32(lengthBytes);
  // Checked before the payload is allocated, so a caller cannot make the server reserve more than
  // maxFrameBytes. The lower bound lets the code below read the header without further checks.
  if (length < kRpcRequestHeaderBytes || length > options_.maxFrameBytes) return answer(RpcStatus::BadFrame, 0);
  std::string payload(length, '\0');
  if (!ReceiveExactly(fd, payload.data(), length, deadline)) return;  // truncated
  // Only the first 20 bytes, uuid and version, are compared; the 0 given as procedure fills the
  // last four and plays no part.
  std::string expected = HeaderOf(iface_, 0);
  if (payload.compare(0, kRpcRequestHeaderBytes - 4, expected, 0, kRpcRequestHeaderBytes - 4) != 0)
    return answer(RpcStatus::BadInterface, 0);
  std::uint32_t procedure = GetU32(payload.data() + kRpcRequestHeaderBytes - 4);
  std::int32_t result = 0;
  // The arguments are a view into `payload`, so `dispatch` must copy whatever it wants to keep
  // after returning.
  RpcStatus status = dispatch_(caller, procedure, std::string_view(payload).substr(kRpcRequestHeaderBytes), &result);
  answer(status, status == RpcStatus::Ok ? result : 0);
}

}  // namespace plat
