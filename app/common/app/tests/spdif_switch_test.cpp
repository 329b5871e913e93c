// The outside player's S/PDIF value: switched at start by engine kind and value, put back at
// the end byte for byte.
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "app/common/app/spdif_switch.h"
#include "app/common/settings/settings_readers.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class SpdifSwitchTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    // This test's user administers the machine, as the program's start does.
    plat::testing::WriteFile(path("admin-group"), std::string(getgrgid(getgid())->gr_name) + "\n");
  }
  // The player's value as stored: type and bytes, or nothing.
  static std::optional<std::pair<DWORD, std::vector<BYTE>>> Stored() {
    plat::RegKey key;
    if (key.open(HKEY_LOCAL_MACHINE, shell::kSpdifPlayerKey) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0;
    std::vector<BYTE> data(16);
    DWORD size = static_cast<DWORD>(data.size());
    if (plat::RegQueryValueEx(key.get(), shell::kSpdifPlayerValue, &type, data.data(), &size) != ERROR_SUCCESS)
      return std::nullopt;
    data.resize(size);
    return std::make_pair(type, data);
  }
  static void Store(DWORD type, const std::string& bytes) {
    plat::RegKey key;
    ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, shell::kSpdifPlayerKey), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegSetValueEx(key.get(), shell::kSpdifPlayerValue, type, bytes.data(), DWORD(bytes.size())),
              ERROR_SUCCESS);
  }
  static std::vector<BYTE> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(SpdifSwitchTest, SwitchedWithItsZeroAndPutBackAsItWas) {
  struct Case {
    int engine;
    std::optional<std::string> before;  // REG_SZ bytes as the player left them
    bool switched;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {shell::kNoDvdPane, "2\0"s, true},
      {0, "3\0"s, true},                   // restored to "3", not "2"
      {shell::kNoDvdPane, "1"s, true},     // unterminated stays unterminated
      {shell::kNoDvdPane, "0\0"s, false},  // off: left alone
      {0, std::nullopt, false},            // no player
      {0, "12345"s, false},                // does not fit 4 bytes
      {1, "2\0"s, false},                  // another engine: not the player's
  };
  for (const Case& c : cases) {
    plat::RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\MGI");
    if (c.before) Store(REG_SZ, *c.before);
    const shell::SpdifState s = shell::SwitchSpdifAtStart(c.engine);
    EXPECT_EQ(s.switched, c.switched ? 1 : 0) << c.engine << " " << c.before.value_or("-");
    if (c.switched) {
      EXPECT_EQ(s.known, 1);
      EXPECT_EQ(s.value, 1);
      EXPECT_EQ(Stored(), std::make_pair(DWORD(REG_SZ), Bytes("1\0"s)));
    }
    ASSERT_TRUE(shell::RestoreSpdifAtExit(s));
    if (c.before) EXPECT_EQ(Stored(), std::make_pair(DWORD(REG_SZ), Bytes(*c.before))) << c.before.value_or("-");
    else EXPECT_FALSE(Stored());
  }
}

TEST_F(SpdifSwitchTest, OtherEngineTakesTheMachineValue) {
  EXPECT_EQ(shell::SwitchSpdifAtStart(2).known, 0);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_SPDIFSupport", 3), ERROR_SUCCESS);
  const shell::SpdifState s = shell::SwitchSpdifAtStart(2);
  EXPECT_EQ(s.known, 1);
  EXPECT_EQ(s.value, 3);
  EXPECT_EQ(s.switched, 0);
}

TEST_F(SpdifSwitchTest, RestoreFailsWhenThePlayerKeyIsGone) {
  using namespace std::string_literals;
  Store(REG_SZ, "2\0"s);
  const shell::SpdifState s = shell::SwitchSpdifAtStart(0);
  ASSERT_EQ(s.switched, 1);
  plat::RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\MGI");
  EXPECT_FALSE(shell::RestoreSpdifAtExit(s));
}

}  // namespace
