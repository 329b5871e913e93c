// Local RPC: procedure calls between processes of this machine over a Unix stream socket
// under the machine root. One call per connection: the client sends one length-prefixed
// request frame and reads one reply frame. The server learns the caller's identity from
// the socket itself (SO_PEERCRED), never from the frame.
//
// Frames (every integer little-endian):
//   request  u32 length | uuid[16] | u16 major | u16 minor | u32 procedure | arguments
//   reply    u32 length (= 8) | u32 status (RpcStatus) | i32 result
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat {

// The interface both ends must name alike; a call naming another is refused.
struct RpcInterfaceId {
  std::array<std::uint8_t, 16> uuid{};
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
};

// Who is calling, as the kernel tells it for the connected socket.
struct RpcCaller {
  pid_t pid = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;  // supplementary groups, where the kernel reports them
};

enum class RpcStatus : std::uint32_t {
  Ok = 0,
  Refused = 1,       // the caller is not allowed
  BadInterface = 2,  // another interface or version
  BadProcedure = 3,  // no such procedure number
  BadArguments = 4,  // the arguments do not decode
  BadFrame = 5,      // oversized or shorter than a header
};

inline constexpr std::size_t kRpcRequestHeaderBytes = 24;
inline constexpr std::size_t kRpcReplyBytes = 8;

// Little-endian encoding of arguments. Strings are a u32 byte count and the bytes.
class RpcWriter {
 public:
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Raw(std::string_view bytes) { out_.append(bytes); }
  void String(std::string_view s);
  const std::string& data() const { return out_; }

 private:
  std::string out_;
};

// Reads what RpcWriter wrote; every read is bounded by the bytes given.
class RpcReader {
 public:
  explicit RpcReader(std::string_view in) : in_(in) {}
  bool U32(std::uint32_t* v);
  bool I32(std::int32_t* v);
  bool Raw(std::size_t n, std::string_view* bytes);
  bool String(std::string_view* s);
  bool AtEnd() const { return in_.empty(); }

 private:
  std::string_view in_;
};

// <machine root>/run/rpc/<endpoint>.sock
std::string LocalRpcSocketPath(std::string_view endpoint);

// One call: connects, sends, waits for the reply, all within timeoutMs. False on any
// failure of the transport (no server, refused connection, time-out, broken or malformed
// reply) or when the server answers with a status other than Ok; *result is set only on
// success.
bool CallLocalRpc(const std::string& socketPath, const RpcInterfaceId& iface, std::uint32_t procedure,
                  std::string_view arguments, int timeoutMs, std::int32_t* result);

class LocalRpcServer {
 public:
  // Decides whether a caller may call at all; runs before a byte is read from it.
  using Authorize = std::function<bool(const RpcCaller&)>;
  // Serves one call: Ok with *result set, or the status of what was wrong with it.
  using Dispatch = std::function<RpcStatus(const RpcCaller&, std::uint32_t procedure, std::string_view arguments,
                                           std::int32_t* result)>;
  struct Options {
    int maxCalls = 10;                     // calls in progress at once
    std::size_t maxFrameBytes = 1u << 20;  // request payload limit
    int receiveTimeoutMs = 10000;          // a whole request must arrive within this
  };

  LocalRpcServer(RpcInterfaceId iface, Authorize authorize, Dispatch dispatch, Options options);
  ~LocalRpcServer();
  LocalRpcServer(const LocalRpcServer&) = delete;
  LocalRpcServer& operator=(const LocalRpcServer&) = delete;

  // Creates the socket (its folder must be ours and writable by no one else; a stale
  // socket is replaced, a live one is not) and starts serving without blocking. False with
  // the last error set: ERROR_ALREADY_EXISTS when another server answers on the path,
  // ERROR_ACCESS_DENIED for a folder someone else controls.
  bool Listen(const std::string& socketPath);
  // Removes the socket, so new callers fail at once, and waits until the calls in
  // progress have ended. Listen may be called again afterwards.
  void StopListening();
  bool IsListening() const { return listenFd_ >= 0; }

 private:
  void Worker();
  void Serve(int fd);

  RpcInterfaceId iface_;
  Authorize authorize_;
  Dispatch dispatch_;
  Options options_;
  std::string socketPath_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::vector<std::thread> workers_;
};

}  // namespace plat
