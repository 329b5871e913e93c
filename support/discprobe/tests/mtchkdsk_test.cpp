/*
 * Checks which disc-authoring program the probe reports for a given set of registry keys. Each
 * case creates its keys in the test's machine hive, then calls both exports, whose answers have to
 * agree. A separate test repeats one lookup as an ordinary user.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/mtchkdsk.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

const std::string kApp = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kUninstall =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{C43131EA-D0F7-4E5B-81D8-E1BDD303639F}";
const std::string kInstaller = "SOFTWARE\\Classes\\Installer\\Products\\9347DA1DACBF54347A08A26571BE9AED";

struct Case {
  const char* name;
  std::vector<std::string> keys;  // created under HKEY_LOCAL_MACHINE
  // The number expected from MTCHKDSK_GetDVDAppType, 0 when no program is found.
  int type;
};

class DiscProbeTest : public plat::testing::MachineRootTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DiscProbeTest, AnswersTheFirstProgramFound) {
  for (const std::string& key : GetParam().keys) {
    plat::RegKey k;
    ASSERT_EQ(k.create(HKEY_LOCAL_MACHINE, key), ERROR_SUCCESS) << key;
  }
  EXPECT_EQ(MTCHKDSK_GetDVDAppType(), GetParam().type);
  // The yes-or-no export must say 1 for any type but 0.
  EXPECT_EQ(MTCHKDSK_CheckOutputDVD(), GetParam().type != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, DiscProbeTest,
    ::testing::Values(Case{"none", {}, 0}, Case{"only_mydvd", {kApp + "MyDVD.exe"}, 4},
                      Case{"dvdmf_before_mydvd", {kApp + "MyDVD.exe", kApp + "DVDMF.exe"}, 3},
                      Case{"installer_key_before_wcreator", {kInstaller, kApp + "WCreator.exe"}, 1},
                      Case{"uninstall_key", {kUninstall}, 1}, Case{"wcreator_only", {kApp + "WCreator.exe"}, 2},
                      // A value named like the program is not its key.
                      Case{"unrelated_key", {kApp + "Other.exe"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using DiscProbeUserTest = plat::testing::MachineRootTest;

// An ordinary user reads the machine hive too.
TEST_F(DiscProbeUserTest, ReadsAsOrdinaryUser) {
  plat::RegKey k;
  ASSERT_EQ(k.create(HKEY_LOCAL_MACHINE, kApp + "WCreator.exe"), ERROR_SUCCESS);
  // Closes the handle used for creating the key before the probe opens it as the other user.
  k.reset();
  ::setenv("TARVO_AS_USER", "1", 1);
  EXPECT_EQ(MTCHKDSK_GetDVDAppType(), 2);
  ::unsetenv("TARVO_AS_USER");
}

}  // namespace
