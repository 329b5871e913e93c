#include "platform/power/power.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/machine_root_fixture.h"

namespace {

class PowerTest : public plat::testing::MachineRootTest {};

TEST_F(PowerTest, RecorderByMachineRootSettingTakesEveryRequest) {
  ::unsetenv("TARVO_POWER");
  plat::testing::WriteFile(path("power/record"), "");
  ASSERT_TRUE(plat::power::IsRecording());
  EXPECT_TRUE(plat::power::Request(plat::power::Action::PowerOff));
  EXPECT_TRUE(plat::power::Request(plat::power::Action::Suspend));
  EXPECT_TRUE(plat::power::Request(plat::power::Action::Hibernate));
  plat::power::KeepAwake();
  plat::power::RequestDisplay();
  EXPECT_EQ(plat::testing::ReadFile(plat::power::RecorderFile()),
            "poweroff\nsuspend\nhibernate\nkeep-awake\ndisplay-required\n");
}

TEST_F(PowerTest, RecorderByEnvironment) {
  ::setenv("TARVO_POWER", "record", 1);
  EXPECT_TRUE(plat::power::IsRecording());
  ::setenv("TARVO_POWER", "real", 1);
  EXPECT_FALSE(plat::power::IsRecording());  // nothing is asked of the machine here
  ::unsetenv("TARVO_POWER");
}

}  // namespace
