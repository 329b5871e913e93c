// A plain TCP client socket in which every wait has a time-out. One thread uses a socket;
// Abort() may be called from any other thread to end a wait at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace plat {

enum class NetResult {
  Ok,
  TimedOut,
  Closed,   // the peer closed the connection
  TooLong,  // the terminator did not come within the byte limit
  Failed,   // resolve, connect or socket error, or aborted
};

class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Resolves `host` and connects to the first address that answers within `timeoutMs`.
  NetResult Connect(const std::string& host, int port, int timeoutMs);
  bool IsOpen() const { return fd_ >= 0; }

  // Sends every byte, waiting at most `timeoutMs` for room each time the buffer is full.
  NetResult SendAll(std::string_view data, int timeoutMs);

  // Receives at most `capacity` bytes (bytes already buffered by ReadUntil come first).
  // Sets `received`; Ok means at least one byte.
  NetResult Receive(char* buffer, std::size_t capacity, std::size_t& received, int timeoutMs);

  // Appends received bytes to `text` up to and including the first `terminator` that
  // ends after the bytes `text` held before the call; bytes after it stay buffered for
  // the next read. Only new bytes (plus the terminator's length less one) are searched.
  // TooLong when `text` reaches `maxBytes` without it; every wait is `timeoutMs` at most.
  NetResult ReadUntil(std::string& text, std::string_view terminator, std::size_t maxBytes, int timeoutMs);

  void Close();

  // Ends the current and every later wait with Failed; safe from another thread.
  void Abort();

 private:
  NetResult WaitFor(short events, int timeoutMs);

  int fd_ = -1;
  std::string pending_;  // received but not yet handed out
  std::atomic<bool> aborted_{false};
  std::mutex fdLock_;  // guards fd_ between Close() and Abort()
};

}  // namespace plat
