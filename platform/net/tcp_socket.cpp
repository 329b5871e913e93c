/*
 * Gives blocking-style calls over a non-blocking descriptor: each operation tries the system call
 * or polls first, and WaitFor is where the time-outs are kept. ReadUntil gets its bytes through
 * Receive, and puts what it read too far back into pending_, which Receive empties before it
 * touches the socket again. Abort works across threads by raising aborted_ and shutting the
 * descriptor down, so that a sleeping poll wakes and finds the flag. The flag is never lowered
 * again, so an aborted object cannot connect a second time.
 */
#include "platform/net/tcp_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// The clamp to 0 matters because poll takes a negative time-out as "wait for ever".
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

TcpSocket::~TcpSocket() { Close(); }

NetResult TcpSocket::WaitFor(short events, int timeoutMs) {
  // The deadline is fixed once, so signals cannot stretch the wait: interrupted after 2000 of 5000
  // ms, poll is entered again with about 3000.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (aborted_) return NetResult::Failed;
    pollfd p{fd_, events, 0};
    int n = ::poll(&p, 1, MillisecondsLeft(deadline));
    // Error and hang-up events also make n positive, so Ok means only that the next system call
    // will not block; that call reports the error. Abort's shutdown wakes poll in the same way,
    // hence the second look at the flag.
    if (n > 0) return aborted_ ? NetResult::Failed : NetResult::Ok;
    if (n == 0) return NetResult::TimedOut;
    if (errno != EINTR) return NetResult::Failed;
  }
}

NetResult TcpSocket::Connect(const std::string& host, int port, int timeoutMs) {
  Close();
  if (aborted_) return NetResult::Failed;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) return NetResult::Failed;

  NetResult result = NetResult::Failed;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The addresses share one deadline: if the first uses up 3000 of 5000 ms, the next has 2000
  // left.
  for (addrinfo* a = list; a && result != NetResult::Ok && !aborted_; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    {
      std::lock_guard<std::mutex> hold(fdLock_);
      fd_ = fd;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      result = NetResult::Ok;
    } else if (errno == EINPROGRESS) {
      result = WaitFor(POLLOUT, MillisecondsLeft(deadline));
      int error = 0;
      socklen_t size = sizeof error;
      // A connect that failed in the background also makes the socket writable; SO_ERROR tells the
      // two apart.
      if (result == NetResult::Ok && (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)) {
        result = NetResult::Failed;
      }
    }
    if (result != NetResult::Ok) Close();
  }
  ::freeaddrinfo(list);
  // An Abort that came before fd_ was set found nothing to shut down, so a connection made in the
  // meantime is dropped here.
  if (aborted_) {
    Close();
    return NetResult::Failed;
  }
  return result;
}

NetResult TcpSocket::SendAll(std::string_view data, int timeoutMs) {
  if (fd_ < 0) return NetResult::Failed;
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE, which
    // would end the process by default.
    ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      NetResult waited = WaitFor(POLLOUT, timeoutMs);
      if (waited != NetResult::Ok) return waited;
      continue;
    }
    return NetResult::Failed;
  }
  return aborted_ ? NetResult::Failed : NetResult::Ok;
}

NetResult TcpSocket::Receive(char* buffer, std::size_t capacity, std::size_t& received, int timeoutMs) {
  received = 0;
  if (fd_ < 0 || capacity == 0) return NetResult::Failed;
  // Held bytes are older than those in the socket, so they go out first and without a wait. With
  // 10 pending and a capacity of 4, 4 are handed out and 6 stay.
  if (!pending_.empty()) {
    received = std::min(capacity, pending_.size());
    std::memcpy(buffer, pending_.data(), received);
    pending_.erase(0, received);
    return NetResult::Ok;
  }
  for (;;) {
    NetResult waited = WaitFor(POLLIN, timeoutMs);
    if (waited != NetResult::Ok) return waited;
    ssize_t n = ::recv(fd_, buffer, capacity, 0);
    if (n > 0) {
      received = static_cast<std::size_t>(n);
      return NetResult::Ok;
    }
    // Abort's shutdown also makes recv return 0; the flag separates that from the peer's own
    // close.
    if (n == 0) return aborted_ ? NetResult::Failed : NetResult::Closed;
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return NetResult::Failed;
  }
}

NetResult TcpSocket::ReadUntil(std::string& text, std::string_view terminator, std::size_t maxBytes, int timeoutMs) {
  // A terminator can be split between two receives. For "\r\n" the overlap is 1: with "ab\r" held,
  // the search resumes at index 2 and matches once "\n" arrives.
  const std::size_t overlap = terminator.empty() ? 0 : terminator.size() - 1;
  std::size_t searchFrom = text.size() > overlap ? text.size() - overlap : 0;
  char chunk[4096];
  for (;;) {
    std::size_t found = text.find(terminator, searchFrom);
    if (found != std::string::npos) {
      // Hand back what came after the terminator: it belongs to the next read.
      std::size_t end = found + terminator.size();
      // Goes in at the front because pending_ may still hold later bytes: of 5000 pending, a
      // 4096-byte chunk leaves 904, and the surplus of that chunk precedes them.
      pending_.insert(0, text, end, std::string::npos);
      text.resize(end);
      return NetResult::Ok;
    }
    // Text held before the call counts towards the limit. This check also keeps the subtraction
    // below from wrapping and the room above 0, which Receive would refuse.
    if (text.size() >= maxBytes) return NetResult::TooLong;
    searchFrom = text.size() > overlap ? text.size() - overlap : 0;
    std::size_t room = std::min(sizeof chunk, maxBytes - text.size());
    std::size_t received = 0;
    NetResult r = Receive(chunk, room, received, timeoutMs);
    if (r != NetResult::Ok) return r;
    text.append(chunk, received);
  }
}

void TcpSocket::Close() {
  // Closing and resetting under one lock keeps Abort from shutting down a number that the system
  // has already given to another descriptor.
  std::lock_guard<std::mutex> hold(fdLock_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

void TcpSocket::Abort() {
  // The flag goes up before the shutdown, so a thread woken by it sees the abort. The descriptor
  // itself is left for Close.
  aborted_ = true;
  std::lock_guard<std::mutex> hold(fdLock_);
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace plat
