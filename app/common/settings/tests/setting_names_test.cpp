// The names table: its size, the fixed entries and the positions callers rely on.
#include <gtest/gtest.h>

#include <cstring>

#include "app/common/settings/setting_names.h"

namespace settings {
namespace {

// Checks the names table by index: a few sampled positions must hold their exact text, and nine
// known pairs must share a text while no other two entries do. An entry inserted or removed in the
// middle moves later positions and fails here.
TEST(SettingNamesTest, FixedEntriesAndPositions) {
  struct Case {
    int position;
    const char* text;
  } cases[] = {
      {sn::Section, "Settings"},
      {sn::MachineKey, "Software\\MORVANE\\Tarvo Wendlemarch\\Settings"},
      {sn::AutostartKey, "Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {sn::RichEditLibrary, "RICHED32.DLL"},
      {4, "m_KeyWord"},
      {31, "m_ColumnWidth%d"},
      {32, "MGI PURE DIVA"},
      {33, "MGIPUREDIVA.EXE"},
      {46, "m_VCRRecFileDrv3"},
      {159, "m_ResvColWidth%d"},
      {192, "m_ContentDelete"},
  };
  for (const Case& c : cases) EXPECT_STREQ(SettingNames[c.position], c.text) << c.position;
}

TEST(SettingNamesTest, NineNamesStandTwiceAsOneText) {
  const int pairs[][2] = {{5, 105},   {6, 86},    {21, 48},   {22, 54},  {27, 67},
                          {127, 169}, {128, 170}, {129, 171}, {130, 172}};
  // Compares the two char pointers, not their characters, so equal copies are not enough: both
  // positions must point at one text.
  for (const auto& p : pairs) EXPECT_EQ(SettingNames[p[0]], SettingNames[p[1]]) << p[0];
  // No other name stands twice.
  int duplicates = 0;
  // Counts pairs with i < j, so a name standing three times would add three, not one.
  for (int i = 0; i < kSettingNameCount; ++i)
    for (int j = i + 1; j < kSettingNameCount; ++j)
      if (std::strcmp(SettingNames[i], SettingNames[j]) == 0) ++duplicates;
  EXPECT_EQ(duplicates, 9);
}

}  // namespace
}  // namespace settings
