// The finalize mutex as the shutdown query sees it from another process: held by a peer, the
// shutdown is held back and this process keeps no handle; with the peer killed it is free.
// Taken twice, the handle kept first is not lost: one release frees the name.
#include "app/screens/video/view/finalize_mutex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "include/mtpowoff.h"
#include "platform/process/process.h"
#include "platform/sync/mutex.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/wait_until.h"

namespace {

class FinalizeMutexTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
  }
  // A peer taking the mutex; answers its word ("held" or "taken") through `word`.
  HANDLE StartPeer(const std::string& ready, std::string* word) {
    HANDLE peer = plat::StartProcess({std::string(std::getenv("TARVO_BUILD_DIR")) + "/tests/finalize_peer", ready});
    if (!peer || !plat::testing::WaitUntil([&] { return ::access(ready.c_str(), F_OK) == 0; })) return nullptr;
    std::ifstream(ready) >> *word;
    return peer;
  }
  static void Kill(HANDLE peer) {
    plat::TerminateProcess(peer, 9);
    plat::WaitForSingleObject(peer, INFINITE);
    plat::CloseHandle(peer);
  }
};

TEST_F(FinalizeMutexTest, APeersHoldIsSeenAndVanishesWhenThePeerIsKilled) {
  std::string word;
  HANDLE holder = StartPeer(path("holder"), &word);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(word, "held");
  EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 0);
  video::FinalizeMutex mine;
  EXPECT_FALSE(mine.Acquire());  // the peer's: nothing kept here
  EXPECT_FALSE(mine.IsHeld());

  Kill(holder);
  EXPECT_FALSE(plat::MutexExists(video::kFinalizeMutexName));
  EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 1);

  // Now this process holds it, and a peer finds it taken.
  EXPECT_TRUE(mine.Acquire());
  HANDLE tester = StartPeer(path("tester"), &word);
  ASSERT_NE(tester, nullptr);
  EXPECT_EQ(word, "taken");
  Kill(tester);
  EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 0);
  mine.Release();
  EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 1);
}

TEST_F(FinalizeMutexTest, TakenTwiceTheKeptHandleIsReleasedByOneRelease) {
  video::FinalizeMutex mutex;
  ASSERT_TRUE(mutex.Acquire());  // a direct DVD recording starts
  EXPECT_TRUE(mutex.Acquire());  // the finalize at its end
  EXPECT_TRUE(mutex.IsHeld());
  mutex.Release();
  EXPECT_FALSE(plat::MutexExists(video::kFinalizeMutexName));
  EXPECT_EQ(MTPOWOFF_IsPendingShutdown(), 1);
}

}  // namespace
