/*
 * Plays server and client against each other in one process, over a Unix socket whose path the
 * fixture supplies. Each server is built from an interface id, a predicate that admits callers, a
 * handler and options, and has to Listen before a call can succeed. Most checks go through the
 * fixture's Call; raw sockets stand in where a test needs a broken frame, a dead server's file or
 * a server that stays silent.
 */
#include "platform/net/local_rpc.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/base/win_error.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

// Server and client must name the same interface; the first test changes `major` in a copy to see
// a mismatch refused.
const plat::RpcInterfaceId kIface{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1, 0};
constexpr int kTimeout = 5000;

// Procedure 0 answers the argument's length; 1 answers the caller's uid; others are unknown.
plat::RpcStatus Echo(const plat::RpcCaller& caller, std::uint32_t procedure, std::string_view args,
                     std::int32_t* result) {
  // Answering with the length lets a test check that the whole argument arrived, without sending
  // it back.
  if (procedure == 0) *result = static_cast<std::int32_t>(args.size());
  else if (procedure == 1) *result = static_cast<std::int32_t>(caller.uid);
  else return plat::RpcStatus::BadProcedure;
  return plat::RpcStatus::Ok;
}

class LocalRpcTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    socket_ = plat::LocalRpcSocketPath("test");
  }
  // False covers every kind of failure alike (refused, unknown procedure, no server, time-out), so
  // a test has to arrange that only the one it means can occur.
  bool Call(std::uint32_t procedure, std::string_view args, std::int32_t* result, int timeoutMs = kTimeout) {
    return plat::CallLocalRpc(socket_, kIface, procedure, args, timeoutMs, result);
  }
  // A raw connection to the server, for frames the client would never send.
  int Connect() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The address was zeroed and the copy stops one byte short, so the path stays terminated.
    std::strncpy(a.sun_path, socket_.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Bounds the wait for a reply: a silent server makes recv return -1 after five seconds instead
    // of hanging the test. The caller closes the descriptor.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
  }
  std::string socket_;
};

TEST_F(LocalRpcTest, CallsCarryArgumentsAndTheCallersIdentity) {
  plat::LocalRpcServer server(kIface, [](const plat::RpcCaller&) { return true; }, Echo, {});
  ASSERT_TRUE(server.Listen(socket_));
  std::int32_t r = -1;
  // 70000 does not fit in 16 bits: a length cut to that size would come back as 4464.
  ASSERT_TRUE(Call(0, std::string(70000, 'x'), &r));
  EXPECT_EQ(r, 70000);
  ASSERT_TRUE(Call(1, "", &r));
  // Both ends are this process, so the uid the handler is given must be our own.
  EXPECT_EQ(r, static_cast<std::int32_t>(::getuid()));
  EXPECT_FALSE(Call(7, "", &r));  // unknown procedure
  plat::RpcInterfaceId other = kIface;
  other.major = 2;
  EXPECT_FALSE(plat::CallLocalRpc(socket_, other, 0, "", kTimeout, &r));
}

// The predicate turns away this process's own pid, which is the caller here. The counter proves
// that the handler never ran, which a failed call alone would not show.
TEST_F(LocalRpcTest, RefusedCallerGetsNothingServed) {
  std::atomic<int> served{0};
  plat::LocalRpcServer server(
      kIface, [](const plat::RpcCaller& c) { return c.pid != ::getpid(); },
      [&](const plat::RpcCaller&, std::uint32_t, std::string_view, std::int32_t* r) {
        ++served;
        *r = 1;
        return plat::RpcStatus::Ok;
      },
      {});
  ASSERT_TRUE(server.Listen(socket_));
  std::int32_t r = 0;
  EXPECT_FALSE(Call(0, "", &r));
  EXPECT_EQ(served, 0);
}

// The same server object goes through never started, stopped and listening again on the same path;
// only while it listens may a call succeed.
TEST_F(LocalRpcTest, StoppedServerFailsCallsAtOnceAndCanListenAgain) {
  plat::LocalRpcServer server(kIface, [](const plat::RpcCaller&) { return true; }, Echo, {});
  std::int32_t r = 0;
  EXPECT_FALSE(Call(0, "x", &r));  // never started
  ASSERT_TRUE(server.Listen(socket_));
  server.StopListening();
  EXPECT_FALSE(Call(0, "x", &r));
  ASSERT_TRUE(server.Listen(socket_));
  EXPECT_TRUE(Call(0, "x", &r));
}

// A socket in a folder another user can write may be theirs: nothing is sent to it.
TEST_F(LocalRpcTest, CallsGoOnlyToASocketInAFolderNoOtherUserCanWrite) {
  plat::LocalRpcServer server(kIface, [](const plat::RpcCaller&) { return true; }, Echo, {});
  ASSERT_TRUE(server.Listen(socket_));
  const std::string folder = path("run/rpc");
  std::int32_t r = 0;
  // 01777 is the mode usual for /tmp: the sticky bit does not make up for the folder being
  // writable by others. The server listens throughout, so the later success with 0755 shows that
  // the mode alone caused the refusal.
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  EXPECT_FALSE(Call(0, "x", &r));
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  EXPECT_TRUE(Call(0, "x", &r));
}

// Listen has to tell a live server's socket from a leftover file at the same path: the first is
// refused with ERROR_ALREADY_EXISTS, the second replaced.
TEST_F(LocalRpcTest, SecondServerIsRefusedAndStaleSocketReplaced) {
  plat::LocalRpcServer a(kIface, [](const plat::RpcCaller&) { return true; }, Echo, {});
  plat::LocalRpcServer b(kIface, [](const plat::RpcCaller&) { return true; }, Echo, {});
  ASSERT_TRUE(a.Listen(socket_));
  EXPECT_FALSE(b.Listen(socket_));
  EXPECT_EQ(plat::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  a.StopListening();
  // A socket file left behind by a server that died.
  int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket_.c_str(), sizeof addr.sun_path - 1);
  // bind fails on a path that exists, so its success also shows that StopListening removed a's
  // file. Closing a bound socket leaves its file in place, with nobody behind it.
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(stale);
  ASSERT_TRUE(b.Listen(socket_));
  std::int32_t r = 0;
  EXPECT_TRUE(Call(0, "ab", &r));
}

TEST_F(LocalRpcTest, ServerThatNeverAnswersEndsTheCallAtItsTimeOut) {
  // Listening but never accepting: the connection queues and no reply comes.
  std::filesystem::create_directories(path("run/rpc"));
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket_.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The kernel completes connections up to the backlog without an accept, so the client gets
  // through and then waits for a reply until its 200 ms are over.
  ASSERT_EQ(::listen(fd, 4), 0);
  std::int32_t r = 0;
  EXPECT_FALSE(Call(0, "x", &r, 200));
  ::close(fd);
}

TEST_F(LocalRpcTest, MalformedFramesGetAnErrorAndTheServerGoesOn) {
  plat::LocalRpcServer::Options options;
  // Small limits keep the test quick and put the first case's length far beyond what is allowed.
  options.maxFrameBytes = 4096;
  options.receiveTimeoutMs = 500;
  plat::LocalRpcServer server(
      kIface, [](const plat::RpcCaller&) { return true; }, Echo, options);
  ASSERT_TRUE(server.Listen(socket_));
  struct Case {
    const char* what;
    std::string bytes;
    bool answered;  // a BadFrame reply comes back; otherwise the connection just ends
  };
  // Each case starts with a four-byte length, low byte first: "\x40" announces 64 bytes but 10
  // follow, while "\x20" announces 32 and gets them. The explicit sizes are needed because the
  // literals contain zero bytes, where a plain string conversion would stop.
  const Case cases[] = {
      {"oversized length", std::string("\xff\xff\xff\x7f", 4), true},
      {"shorter than a header", std::string("\x03\x00\x00\x00", 4) + "abc", true},
      {"truncated body", std::string("\x40\x00\x00\x00", 4) + std::string(10, 'g'), false},
      {"half a length", std::string("\x10\x00", 2), false},
      {"garbage header", std::string("\x20\x00\x00\x00", 4) + std::string(32, '\xee'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int fd = Connect();
    ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
    ::shutdown(fd, SHUT_WR);
    char reply[12];
    // Only the sending side was shut, so a reply can still come back. MSG_WAITALL gathers all 12
    // bytes even if they arrive in pieces; 0 means the server closed without answering.
    ssize_t n = ::recv(fd, reply, sizeof reply, MSG_WAITALL);
    if (c.answered) {
      ASSERT_EQ(n, 12);
      EXPECT_NE(reply[4], 0);  // a status other than Ok
    } else {
      EXPECT_EQ(n, 0);
    }
    ::close(fd);
    std::int32_t r = 0;
    // An ordinary call after each bad frame shows that the server is still serving.
    EXPECT_TRUE(Call(0, "abc", &r));
    EXPECT_EQ(r, 3);
  }
}

// Eight callers compete for three places. The handler counts how many calls are inside at once,
// under its own mutex, and `most` keeps the peak.
TEST_F(LocalRpcTest, NoMoreCallsInProgressThanAllowed) {
  std::mutex m;
  std::condition_variable cv;
  int inside = 0, most = 0;
  plat::LocalRpcServer::Options options;
  options.maxCalls = 3;
  plat::LocalRpcServer server(
      kIface, [](const plat::RpcCaller&) { return true; },
      [&](const plat::RpcCaller&, std::uint32_t, std::string_view, std::int32_t* r) {
        std::unique_lock<std::mutex> lock(m);
        most = std::max(most, ++inside);
        // Hold the call until as many as allowed are in, or a little while has passed.
        cv.notify_all();
        // Waiting gives up the mutex, so other calls can enter. The limit of 200 ms is needed
        // because a handler may wake after another has left, find `inside` at 2 and otherwise wait
        // for a third that never comes.
        cv.wait_for(lock, std::chrono::milliseconds(200), [&] { return inside >= 3; });
        --inside;
        *r = 1;
        return plat::RpcStatus::Ok;
      },
      options);
  ASSERT_TRUE(server.Listen(socket_));
  std::vector<std::thread> callers;
  std::atomic<int> ok{0};
  for (int i = 0; i < 8; ++i)
    callers.emplace_back([&] {
      std::int32_t r = 0;
      if (Call(0, "", &r)) ++ok;
    });
  for (auto& t : callers) t.join();
  // All eight succeed, so callers above the limit are delayed, not turned away.
  EXPECT_EQ(ok, 8);
  EXPECT_LE(most, 3);
  // Asks only for some overlap, since whether three calls meet within 200 ms is up to the
  // scheduler.
  EXPECT_GE(most, 2);
}

}  // namespace
