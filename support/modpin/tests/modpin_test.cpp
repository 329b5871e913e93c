#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "include/modpin.h"
#include "platform/base/win_error.h"
#include "platform/process/process.h"
#include "platform/sync/mutex.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/wait_until.h"

namespace {

class ModPinTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    for (HANDLE p : started_) {
      plat::TerminateProcess(p, 1);
      plat::WaitForSingleObject(p, INFINITE);
      plat::CloseHandle(p);
    }
    MachineRootTest::TearDown();
  }

  // Starts the holder program in `mode` for `session` and waits (bounded) for its answer
  // to one take of the token: "1" taken, "0" refused.
  std::string RunHolder(const char* mode, const char* session, HANDLE* process = nullptr) {
    const std::string marker = path(std::string("answer-") + std::to_string(++runs_));
    HANDLE p = plat::StartProcess({BuildDir() + "/tests/modpin_holder", mode, session, marker});
    EXPECT_NE(p, nullptr);
    if (!p) return "";
    started_.push_back(p);
    if (process) *process = p;
    plat::testing::WaitUntil([&] { return std::filesystem::exists(marker); });
    return plat::testing::ReadFile(marker);
  }

  void Kill(HANDLE p) {
    ASSERT_TRUE(plat::TerminateProcess(p, 9));
    ASSERT_EQ(plat::WaitForSingleObject(p, INFINITE), WAIT_OBJECT_0);
  }

 private:
  std::vector<HANDLE> started_;
  int runs_ = 0;
};

TEST_F(ModPinTest, OneProcessTakesGivesBackAndTakesAgain) {
  struct Step {
    const char* what;
    bool lock;  // FCLock, else FCUnlock of the held token
    BOOL answer;
  };
  const Step steps[] = {
      {"first take", true, TRUE},       {"second take while held", true, FALSE},
      {"give back", false, TRUE},       {"take after giving back", true, TRUE},
      {"give back again", false, TRUE},
  };
  HANDLE held = nullptr;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.lock) {
      HANDLE token = reinterpret_cast<HANDLE>(0x1);  // a refused take leaves it as it is
      EXPECT_EQ(FCLock(&token), s.answer);
      if (s.answer) {
        EXPECT_TRUE(plat::MutexExists("FLOWCORE"));
        held = token;
      } else {
        EXPECT_EQ(token, reinterpret_cast<HANDLE>(0x1));
        EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
      }
    } else {
      EXPECT_EQ(FCUnlock(held), s.answer);
      EXPECT_FALSE(plat::MutexExists("FLOWCORE"));
    }
  }
  EXPECT_FALSE(FCUnlock(held)) << "a handle given back is no longer open";
  EXPECT_FALSE(FCLock(nullptr));
}

// When the mutex cannot be made (here its lock folder is a file) no token exists, and the
// take must fail instead of handing out a null token.
TEST_F(ModPinTest, FailedCreationIsRefused) {
  std::filesystem::remove_all(path("run/locks"));
  std::filesystem::create_directories(path("run"));
  plat::testing::WriteFile(path("run/locks"), "not a folder");
  HANDLE token = nullptr;
  EXPECT_FALSE(FCLock(&token));
  EXPECT_EQ(token, nullptr);
  EXPECT_NE(plat::GetLastError(), DWORD(ERROR_SUCCESS));
}

TEST_F(ModPinTest, HolderProcessKeepsTheTokenUntilKilled) {
  HANDLE holder = nullptr;
  ASSERT_EQ(RunHolder("hold", "1", &holder), "1");
  HANDLE token = nullptr;
  EXPECT_FALSE(FCLock(&token)) << "held by the other process";
  EXPECT_EQ(RunHolder("try", "1"), "0") << "a third process is refused too";
  Kill(holder);
  ASSERT_TRUE(FCLock(&token)) << "the holder's death frees the token";
  EXPECT_EQ(RunHolder("try", "1"), "0") << "now this process holds it";
  EXPECT_TRUE(FCUnlock(token));
}

TEST_F(ModPinTest, HolderEndingWithoutGivingBackFreesTheToken) {
  ASSERT_EQ(RunHolder("exit", "1"), "1");
  // The holder has ended (its answer is written before it exits); wait for the exit itself.
  plat::testing::WaitUntil([] { return !plat::MutexExists("FLOWCORE"); });
  HANDLE token = nullptr;
  EXPECT_TRUE(FCLock(&token));
  EXPECT_TRUE(FCUnlock(token));
}

// The token has no "Global\" prefix: another session has its own.
TEST_F(ModPinTest, TokenIsPerSession) {
  HANDLE token = nullptr;
  ASSERT_TRUE(FCLock(&token));  // this process is in session 1
  EXPECT_EQ(RunHolder("try", "1"), "0");
  EXPECT_EQ(RunHolder("try", "2"), "1");
  EXPECT_TRUE(FCUnlock(token));
}

}  // namespace
