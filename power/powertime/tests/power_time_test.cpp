/*
 * Checks the request bytes for the supported machine and BIOS types, then the setter's decisions
 * about when to send. The fixture replaces the BIOS query and the device with lambdas that count
 * calls, record requests as hex text and give answers a test can change midway. Settings come from
 * the test's registry, where the fixture puts machine type 6 so that the BIOS type matters. The
 * last test takes the exported function and a device file instead.
 */
#include "power/powertime/power_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "include/pwtimset.h"
#include "platform/base/time.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using pwtimset::PowerTime;
using pwtimset::PowerTimeSetter;
using pwtimset::Request;

std::string Hex(const Request& r) {
  std::string s;
  // The longest piece is eight digits, a space and the terminator, ten characters in all.
  char b[12];
  std::snprintf(b, sizeof b, "%08X ", unsigned(r.code));
  s += b;
  for (auto c : r.bytes) {
    std::snprintf(b, sizeof b, "%02X", c);
    s += b;
  }
  return s;
}

// Packs what Set unpacks. The fields are not masked, but month 13 still fits its eight bits, so a
// test can pass it.
constexpr std::uint32_t Date(int y, int m, int d) {
  return std::uint32_t(y) | std::uint32_t(m) << 16 | std::uint32_t(d) << 24;
}
constexpr std::uint32_t Time(int h, int m) { return std::uint32_t(h) | std::uint32_t(m) << 8; }

TEST(PowerTimeRequest, BcdHelper) {
  EXPECT_EQ(pwtimset::ToBcd(0), 0x00);
  EXPECT_EQ(pwtimset::ToBcd(9), 0x09);
  EXPECT_EQ(pwtimset::ToBcd(45), 0x45);
  EXPECT_EQ(pwtimset::ToBcd(59), 0x59);
  EXPECT_EQ(pwtimset::ToBcd(2005), 0x0C85);  // the driver's year form, not 0x2005
}

// 2005-03-09 07:45, enabled: the bytes of every machine type and BIOS type.
TEST(PowerTimeRequest, BytesForEveryMachineAndBiosType) {
  // Enable as four bytes, the year 0x07D5 low byte first, then 3, 9, 7 and 45 (0x2D) and two zero
  // bytes.
  const std::string kTimeBytes = "01000000D5070309072D0000";
  // The same moment in the alarm form: the year goes as 85 0C and the other values as BCD, so
  // minute 45 reads 45 here.
  const std::string kAlarmTime = "01000000850C03090745";
  struct Case {
    int machine, bios;
    std::string hex;
  };
  // In the alarm rows the time is followed by the flag, 70 71, the register bytes and the control
  // word low byte first, so 0x02FD ends a row as FD02.
  const Case cases[] = {
      {1, 0,
       "0022E038 " + kAlarmTime +
           "00707155006263"
           "45FD02"},
      {2, 0,
       "0022E038 " + kAlarmTime +
           "00707167005556"
           "57FD02"},
      {3, 0,
       "0022E038 " + kAlarmTime +
           "0070714F006263"
           "45F304"},
      {4, 0,
       "0022E038 " + kAlarmTime +
           "0070714F006263"
           "64E708"},
      {5, 0,
       "0022E038 " + kAlarmTime +
           "0170714F6A6263"
           "64E710"},
      {6, 1, "0022E034 " + kTimeBytes},
      {6, 3, "0022E034 " + kTimeBytes},
      {6, 2, "0022E030 " + kTimeBytes},
      {6, 5,
       "0022E038 " + kAlarmTime +
           "00707155006263"
           "45FD02"},
      {6, 6,
       "0022E038 " + kAlarmTime +
           "0170714F6A6263"
           "64E710"},
      {6, 8, "0022E020 " + kTimeBytes},
      {6, 10, "0022E020 " + kTimeBytes},
      {6, 9, "0022E028 " + kTimeBytes},
      {6, 11, "0022E028 " + kTimeBytes},
      {6, 13, "0022E050 " + kTimeBytes},
      {6, 15, "0022E054 " + kTimeBytes},
      {6, 16, "0022E054 " + kTimeBytes},
      {6, 20, "0022E054 " + kTimeBytes},
      {6, 22, "0022E054 " + kTimeBytes},
      {6, 23, "0022E054 " + kTimeBytes},
      {6, 17, "0022E05C " + kTimeBytes},
      {6, 24, "0022E05C " + kTimeBytes},
      {6, 19, "0022E060 " + kTimeBytes},
      {6, 21, "0022E060 " + kTimeBytes},
      {6, 25, "0022E060 " + kTimeBytes},
  };
  for (const Case& c : cases) {
    Request r;
    ASSERT_TRUE(pwtimset::BuildRequest(c.machine, c.bios, PowerTime{1, 2005, 3, 9, 7, 45}, &r))
        << c.machine << "/" << c.bios;
    EXPECT_EQ(Hex(r), c.hex) << c.machine << "/" << c.bios;
  }
  // The gaps between the known BIOS types, the values just past both ends, and the -1 a setter
  // holds before it has asked.
  for (int bios : {0, 4, 7, 12, 14, 18, 26, -1}) {
    Request r;
    EXPECT_FALSE(pwtimset::BuildRequest(6, bios, PowerTime{1, 2005, 3, 9, 7, 45}, &r)) << bios;
  }
  // BIOS type 1 is valid for machine type 6, so only the machine type can cause the refusal.
  for (int machine : {0, 7}) {
    Request r;
    EXPECT_FALSE(pwtimset::BuildRequest(machine, 1, PowerTime{1, 2005, 3, 9, 7, 45}, &r)) << machine;
  }
}

class PowerTimeSetterTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    plat::RegWriteDword(HKEY_LOCAL_MACHINE, pwtimset::kSettingsKey, "MachineType", 6);
  }
  // The setter holds a mutex and cannot be moved; returning it directly builds it in the caller's
  // variable. Its lambdas keep this fixture's pointer, so it must not outlive the test, and
  // changed members count from its next call on.
  PowerTimeSetter Setter() {
    return PowerTimeSetter(
        [this] {
          ++biosAsked;
          return bios;
        },
        [this](const Request& r) {
          sent.push_back(Hex(r));
          return deviceAccepts;
        });
  }
  int bios = 8;
  int biosAsked = 0;
  bool deviceAccepts = true;
  std::vector<std::string> sent;
};

TEST_F(PowerTimeSetterTest, RememberedValuesAndRetriesAfterFailures) {
  PowerTimeSetter setter = Setter();
  // The first clearing call reaches the device; a second does not.
  EXPECT_EQ(setter.Set(0, Date(2005, 3, 9), Time(7, 45)), 0u);
  EXPECT_EQ(setter.Set(0, Date(2005, 3, 9), Time(7, 45)), 0u);
  EXPECT_EQ(sent.size(), 1u);
  // A repeated set is sent once.
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 9), Time(7, 45)), 0u);
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 9), Time(7, 45)), 0u);
  EXPECT_EQ(sent.size(), 2u);
  // One BIOS query served both requests.
  EXPECT_EQ(biosAsked, 1);
  // A refused request is tried again by the same call.
  deviceAccepts = false;
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 10), Time(7, 45)), 1u);
  deviceAccepts = true;
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 10), Time(7, 45)), 0u);
  // The sender records before it answers, so the refused request counts too: two earlier ones, the
  // refusal and the retry.
  EXPECT_EQ(sent.size(), 4u);
  // Without "MachineType" nothing is remembered either.
  HKEY key = nullptr;
  ASSERT_EQ(plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, pwtimset::kSettingsKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  plat::RegDeleteValue(key, "MachineType");
  plat::RegCloseKey(key);
  // This fails before a request is built. The values are not remembered, so the same call below is
  // sent once the type is back.
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 11), Time(7, 45)), 0x90000u);
  plat::RegWriteDword(HKEY_LOCAL_MACHINE, pwtimset::kSettingsKey, "MachineType", 1);
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 11), Time(7, 45)), 0u);
  EXPECT_EQ(sent.size(), 5u);
}

TEST_F(PowerTimeSetterTest, ArgumentsAndTypesRefused) {
  PowerTimeSetter setter = Setter();
  // Hour 24 and minute 60 fail the range check; month 13, 29 February 2005 and day 0 fail the date
  // check. All of these return before the BIOS is asked, so the count of 1 at the end belongs to
  // the call with type 4.
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 9), Time(24, 0)), 0x10000u);
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 9), Time(12, 60)), 0x10000u);
  EXPECT_EQ(setter.Set(1, Date(2005, 13, 9), Time(12, 0)), 0x10000u);
  EXPECT_EQ(setter.Set(1, Date(2005, 2, 29), Time(12, 0)), 0x10000u);
  EXPECT_EQ(setter.Set(1, Date(2005, 3, 0), Time(12, 0)), 0x10000u);
  bios = 4;
  // 2004 is a leap year, so the date passes and the refusal comes from BIOS type 4, which has no
  // request.
  EXPECT_EQ(setter.Set(1, Date(2004, 2, 29), Time(12, 0)), 0x10000u);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(biosAsked, 1);
}

TEST_F(PowerTimeSetterTest, TestOperationProgramsMinutesAheadAndLogs) {
  plat::RegWriteDword(HKEY_LOCAL_MACHINE, pwtimset::kSettingsKey, "MachineTest", 3);
  // Three minutes after 10:58:30 is 11:01, past the hour; the request has no field for the
  // seconds.
  plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2008, 12, 31, 10, 58, 30)));
  PowerTimeSetter setter = Setter();
  EXPECT_EQ(setter.Set(0, 0, 0), 0u);
  // Put back before the assertions, since a failed ASSERT would leave the test with the clock
  // still fixed.
  plat::SetTestClock(std::nullopt);
  ASSERT_EQ(sent.size(), 1u);
  // Enable is 1 although the call passed 0. D807 is 2008, and 0C 1F 0B 01 stand for month 12, day
  // 31 and 11:01.
  EXPECT_EQ(sent[0], "0022E020 01000000D8070C1F0B010000");
  const char* names[] = {"MachineTestLog_1_Year", "MachineTestLog_2_Month", "MachineTestLog_3_Day",
                         "MachineTestLog_4_Hour", "MachineTestLog_5_Menute"};
  const DWORD expected[] = {2008, 12, 31, 11, 1};
  for (int i = 0; i < 5; ++i) {
    DWORD v = 0;
    EXPECT_TRUE(plat::RegReadDword(HKEY_LOCAL_MACHINE, pwtimset::kSettingsKey, names[i], &v));
    EXPECT_EQ(v, expected[i]) << names[i];
  }
}

// The export, through the stand-in device: machine type 5 and the recorded request.
TEST_F(PowerTimeSetterTest, ExportReachesTheDevice) {
  plat::RegWriteDword(HKEY_LOCAL_MACHINE, pwtimset::kSettingsKey, "MachineType", 5);
  EXPECT_EQ(SetHardPowerTime(1, Date(2010, 12, 31), Time(23, 59)), 1u);  // no device yet
  plat::testing::WriteFile(path("devices/TarvoMIO"), "record\n");
  EXPECT_EQ(SetHardPowerTime(1, Date(2010, 12, 31), Time(23, 59)), 0u);
  // Answered from the remembered values, so the log below has no second line for it.
  EXPECT_EQ(SetHardPowerTime(1, Date(2010, 12, 31), Time(23, 59)), 0u);
  plat::testing::WriteFile(path("devices/TarvoMIO"), "refuse\n");
  EXPECT_EQ(SetHardPowerTime(0, Date(2010, 12, 31), Time(23, 59)), 1u);
  // The refused clearing is logged as well, with enable 0. The year 2010 gives 201 * 16 + 0 =
  // 0x0C90, sent as 90 0C.
  EXPECT_EQ(plat::testing::ReadFile(path("devices/TarvoMIO.log")),
            "0022E038 01000000900C12312359"
            "0170714F6A626364E710\n"
            "0022E038 00000000900C12312359"
            "0170714F6A626364E710\n");
}

}  // namespace
