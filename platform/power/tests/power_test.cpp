#include "platform/power/power.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/power/system_events.h"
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

// In a container or on a minimal desktop there is no system bus: the program says so once,
// in its own words, and runs no helper that would complain at every request.
TEST_F(PowerTest, WithoutASystemBusTheProgramSaysOnceThatPowerEventsAreNotAvailable) {
  ::unsetenv("TARVO_POWER");
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + path("no-bus")).c_str(), 1);
  plat::power::ForgetNoBusNotice();
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    plat::power::RequestDisplay();
    plat::power::KeepAwake();
  }
  EXPECT_FALSE(plat::power::Request(plat::power::Action::Suspend));
  EXPECT_EQ(plat::power::SystemEvents::Start(nullptr), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  std::size_t count = 0;
  for (std::size_t at = said.find("power and session events"); at != std::string::npos;
       at = said.find("power and session events", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << said;
  EXPECT_EQ(said.find("Failed to connect"), std::string::npos) << said;
}

// An ordinary user may do what logind lets it do without a password; an administrator may
// whatever logind says.
TEST_F(PowerTest, MayRequestWhatLogindAllowsAnOrdinaryUser) {
  ::unsetenv("TARVO_POWER");
  plat::testing::WriteFile(path("power/record"), "");
  struct Case {
    const char* answer;  // null: logind cannot be asked
    bool may;
  };
  const Case cases[] = {{"yes", true}, {"no", false}, {"challenge", false}, {"na", false}, {nullptr, false}};
  using plat::power::Action;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "no logind");
    std::filesystem::remove(path("power/logind"));
    if (c.answer) plat::testing::WriteFile(path("power/logind"), std::string(c.answer) + "\n");
    ::setenv("TARVO_AS_USER", "1", 1);
    for (Action a : {Action::PowerOff, Action::Suspend, Action::Hibernate})
      EXPECT_EQ(plat::power::MayRequest(a), c.may);
    ::unsetenv("TARVO_AS_USER");
    plat::testing::WriteFile(path("admin-group"), ::getgrgid(::getegid())->gr_name);
    EXPECT_TRUE(plat::power::MayRequest(Action::PowerOff));
    std::filesystem::remove(path("admin-group"));
  }
  EXPECT_EQ(plat::testing::ReadFile(plat::power::RecorderFile()), "");
}

TEST_F(PowerTest, RecorderByEnvironment) {
  ::setenv("TARVO_POWER", "record", 1);
  EXPECT_TRUE(plat::power::IsRecording());
  ::setenv("TARVO_POWER", "real", 1);
  EXPECT_FALSE(plat::power::IsRecording());  // nothing is asked of the machine here
  ::unsetenv("TARVO_POWER");
}

}  // namespace
