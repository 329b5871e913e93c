// A start right after the program's own DVD eject is ignored for 30 seconds.
#include <gtest/gtest.h>

#include <clocale>

#include "app/common/app/eject_window.h"
#include "platform/base/time.h"
#include "platform/testing/machine_root_fixture.h"

namespace shell {
namespace {

// The clock is set by hand in these tests, so a time's age is exact to the second and nothing has
// to wait.
class EjectWindowTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    // Cleared before the base teardown, so that the set time does not reach later tests in the
    // same process.
    plat::SetTestClock(std::nullopt);
    MachineRootTest::TearDown();
  }
  static std::string Written(std::int64_t unix) {
    return plat::FormatSystemTime(plat::LocalTimeFromUnix(unix), kEjectTimeFormat);
  }
};

TEST_F(EjectWindowTest, ThirtySecondsAfterTheEject) {
  const std::int64_t now = plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 12, 31, 23, 59, 50));
  plat::SetTestClock(now);
  ASSERT_EQ(plat::UnixNow(), now);
  EXPECT_TRUE(IsWithinEjectWindow(Written(now - 10), plat::UnixNow()));
  EXPECT_TRUE(IsWithinEjectWindow(Written(now - 29), plat::UnixNow()));
  // The limit itself is outside: 29 seconds still counts, 30 does not.
  EXPECT_FALSE(IsWithinEjectWindow(Written(now - 30), plat::UnixNow()));
  EXPECT_FALSE(IsWithinEjectWindow(Written(now - 31), plat::UnixNow()));
  // Across midnight and the year's end.
  plat::AdvanceTestClock(20);
  // The clock now reads 00:00:10 on January 1, 2025 and the text 12/31/2024 23:59:50: 20 seconds
  // apart, though day, month and year differ.
  EXPECT_TRUE(IsWithinEjectWindow(Written(now), plat::UnixNow()));
}

TEST_F(EjectWindowTest, OnlyTheWrittenFormCounts) {
  const std::int64_t now = plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 5, 1, 12, 0, 0));
  plat::SetTestClock(now);
  // Several of these name a moment 5 seconds ago, so their form alone rules them out: another
  // field order, missing zeros, a trailing space.
  for (const char* text : {"", "garbage", "2024/05/01 11:59:55", "05/01/2024 11:59", "5/1/2024 11:59:55",
                           "02/30/2024 11:59:55", "05/01/2024 11:59:55 "})
    EXPECT_FALSE(IsWithinEjectWindow(text, now)) << text;
  // The user's locale has no say in it.
  const char* ja = std::setlocale(LC_ALL, "ja_JP.UTF-8");
  EXPECT_TRUE(IsWithinEjectWindow("05/01/2024 11:59:55", now)) << (ja ? ja : "no ja_JP locale");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace shell
