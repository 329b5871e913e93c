/*
 * Checks the shutdown query against holders in separate processes: a peer owns a window or a
 * mutex, and the answer must be 0 while a counted name is held and 1 otherwise.
 */
#include "include/mtpowoff.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "power/shutdownquery/tests/peer.h"

namespace {

class ShutdownQueryTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
  }
};

TEST_F(ShutdownQueryTest, EachHolderInASecondProcessHoldsTheShutdownBack) {
  // The baseline: without a 1 here, the zeros below would not show that the peer caused them.
  EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 1);
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"EPG loader window", {"window", "MTEPGVBI", "EPG", "0", path("log")}},
      {"wake-up program window", {"window", "MTWAKEUP", "Wakeup", "0", path("log")}},
      {"finalize mutex", {"mutex", "Global\\TARVOEPG_FINALIZE_MUTEX_NAME"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each peer gets its own ready file (ready0, ready1, ready2), since StartPeer would take a
    // leftover one as proof that the new holder is set up.
    HANDLE peer = power_test::StartPeer(c.args, path("ready" + std::to_string(n++)));
    ASSERT_NE(peer, nullptr) << c.what;
    EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 0) << c.what;
    power_test::StopPeer(peer);
    // A holder that died leaves nothing behind that counts.
    EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 1) << c.what;
  }
}

TEST_F(ShutdownQueryTest, OtherNamesDoNotCount) {
  HANDLE a = power_test::StartPeer({"mutex", "TARVOEPG_FINALIZE_MUTEX_NAME"}, path("ready-a"));
  HANDLE b = power_test::StartPeer({"window", "MTEPGVBI2", "EPG", "0", path("log")}, path("ready-b"));
  // Both peers must be up, or the 1 below would prove nothing about near-miss names.
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 1);
  power_test::StopPeer(a);
  power_test::StopPeer(b);
}

}  // namespace
