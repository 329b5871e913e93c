/*
 * Checks TcpSocket against a real listener on the loopback address, with Peer in the server's
 * part. Both ends mostly run on one thread, because the kernel holds connections and sent bytes
 * until the other side asks for them. Connected sets up a joined pair before each of its tests;
 * only the abort case needs a second thread.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/net/tcp_socket.h"

namespace {

using plat::NetResult;
using plat::TcpSocket;

// A listening socket on 127.0.0.1 and the one connection the test's client makes to it.
class Peer {
 public:
  Peer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 4);
    // The port was left at 0, so the kernel chose a free one; getsockname reads it back for the
    // client.
    socklen_t size = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
  }
  ~Peer() {
    if (conn_ >= 0) ::close(conn_);
    if (listener_ >= 0) ::close(listener_);
  }
  int port() const { return port_; }
  void Accept() { conn_ = ::accept(listener_, nullptr, nullptr); }
  void Send(const std::string& s) { ASSERT_EQ(::send(conn_, s.data(), s.size(), 0), (ssize_t)s.size()); }
  void Hangup() {
    ::close(conn_);
    // Marks the descriptor as gone, so the destructor does not close it again.
    conn_ = -1;
  }
  void CloseListener() {
    ::close(listener_);
    listener_ = -1;
  }

 private:
  int listener_ = -1;
  int conn_ = -1;
  int port_ = 0;
};

struct Connected : ::testing::Test {
  void SetUp() override {
    // Connect can finish before Accept is called, because the connection waits in the listener's
    // backlog.
    ASSERT_EQ(socket.Connect("127.0.0.1", peer.port(), 5000), NetResult::Ok);
    peer.Accept();
  }
  Peer peer;
  TcpSocket socket;
};

TEST_F(Connected, ReadUntilKeepsWhatFollowsTheTerminatorForTheNextRead) {
  peer.Send("+OK one\r\n+OK tw");
  std::string line;
  ASSERT_EQ(socket.ReadUntil(line, "\r\n", 1024, 5000), NetResult::Ok);
  EXPECT_EQ(line, "+OK one\r\n");
  // Completes the "+OK tw" that the first read received too early and put aside.
  peer.Send("o\r\nrest");
  line.clear();
  ASSERT_EQ(socket.ReadUntil(line, "\r\n", 1024, 5000), NetResult::Ok);
  EXPECT_EQ(line, "+OK two\r\n");
  char buffer[16];
  std::size_t n = 0;
  ASSERT_EQ(socket.Receive(buffer, sizeof buffer, n, 5000), NetResult::Ok);
  EXPECT_EQ(std::string(buffer, n), "rest");
}

TEST_F(Connected, ReadUntilFindsATerminatorThatStartsInTheTextAlreadyHeld) {
  // The multi-line end "\r\n.\r\n" may begin with the status line's own line end.
  peer.Send(".\r\n");
  // Five bytes are held and the overlap is 4, so the search starts at index 1 and finds the
  // terminator at index 3.
  std::string text = "+OK\r\n";
  ASSERT_EQ(socket.ReadUntil(text, "\r\n.\r\n", 1024, 5000), NetResult::Ok);
  EXPECT_EQ(text, "+OK\r\n.\r\n");
}

TEST_F(Connected, ReadUntilStopsAtTheByteLimit) {
  peer.Send(std::string(100, 'x'));
  std::string text;
  // Receive is never offered more room than the limit leaves, so at most 64 of the 100 bytes are
  // taken from the socket.
  EXPECT_EQ(socket.ReadUntil(text, "\r\n", 64, 5000), NetResult::TooLong);
  EXPECT_EQ(text.size(), 64u);
}

TEST_F(Connected, SilencePeerCloseAndAbortEndAWait) {
  std::string text;
  EXPECT_EQ(socket.ReadUntil(text, "\r\n", 1024, 50), NetResult::TimedOut);

  std::thread stopper([&] { socket.Abort(); });
  // Abort may come before or during this wait; both must give Failed. The long time-out means that
  // only the abort can end it soon.
  EXPECT_EQ(socket.ReadUntil(text, "\r\n", 1024, 600000), NetResult::Failed);
  stopper.join();
  EXPECT_EQ(socket.SendAll("QUIT\r\n", 1000), NetResult::Failed);
}

TEST_F(Connected, PeerHangupIsClosedNotSuccess) {
  peer.Send("+OK partial");
  peer.Hangup();
  std::string text;
  // What came before the hang-up is delivered first, and stays in `text` although the call fails.
  EXPECT_EQ(socket.ReadUntil(text, "\r\n", 1024, 5000), NetResult::Closed);
  EXPECT_EQ(text, "+OK partial");
}

TEST(TcpSocket, ConnectFailsWithoutAListener) {
  Peer peer;
  int port = peer.port();
  // The port was in use a moment ago and now has no listener, so the connection is refused and not
  // left to time out.
  peer.CloseListener();
  TcpSocket socket;
  EXPECT_EQ(socket.Connect("127.0.0.1", port, 5000), NetResult::Failed);
  EXPECT_FALSE(socket.IsOpen());
}

}  // namespace
