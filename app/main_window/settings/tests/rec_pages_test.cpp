// The recording and quality pages: expiry days, the level's range by audio chip, the limited
// high-quality rate and the folder and drive check on leaving.
#include "app/main_window/settings/rec_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_window/settings/tests/sheet_fixture.h"
#include "platform/registry/registry.h"

namespace sheet {
namespace {

class RecPagesTest : public testing::SheetTest {
 protected:
  void Machine(const char* name, DWORD value) {
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, name, value), ERROR_SUCCESS);
  }
};

TEST_F(RecPagesTest, ExpiryDaysAndLevelFollowTheirRules) {
  struct Case {
    bool chip;
    const char* level;
    const char* levelShown;
  } cases[] = {{true, "-200", "-115"}, {true, "12", "11"}, {false, "-200", "-35"}, {false, "12", "12"}};
  for (const Case& c : cases) {
    target = {};
    // The audio chip is the target's; the page asks it through the sheet.
    struct ChipTarget : testing::FakeTarget {
      bool chip = true;
      bool HasAudioChip() const override { return chip; }
    } chipTarget;
    chipTarget.chip = c.chip;
    CSettingsSheet sheet(chipTarget, Env());
    std::string levelShown, daysFirst, daysHigh, daysLow;
    bool daysEnabled = false;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kRec));
                       CPropertyPage* page = sheet.PageOf(kRec);
                       Type(page, CSettingRecDlg::kLevel, c.level);
                       levelShown = TextOf(page, CSettingRecDlg::kLevel);
                       ClickCheck(page, CSettingRecDlg::kExpiry);
                       daysFirst = TextOf(page, CSettingRecDlg::kDays);
                       daysEnabled = EnabledOf(page, CSettingRecDlg::kDays);
                       Type(page, CSettingRecDlg::kDays, "1200");
                       daysHigh = TextOf(page, CSettingRecDlg::kDays);
                       Type(page, CSettingRecDlg::kDays, "0");
                       daysLow = TextOf(page, CSettingRecDlg::kDays);
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(levelShown, c.levelShown) << c.chip << " " << c.level;
    EXPECT_EQ(daysFirst, "7");  // the first time on proposes a week
    EXPECT_TRUE(daysEnabled);
    EXPECT_EQ(daysHigh, "999");
    EXPECT_EQ(daysLow, "1");
  }
}

TEST_F(RecPagesTest, TurningTheExpiryOffStoresZeroDays) {
  Machine("m_AutoReserveDelete", 14);
  std::filesystem::create_directories(path("rec"));
  Machine("m_DVDRAMSupport", 0);
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_VCRRecFileDir", path("rec")), ERROR_SUCCESS);
  CSettingsSheet sheet(target, Env());
  std::string daysShown;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kRec));
                     CPropertyPage* page = sheet.PageOf(kRec);
                     daysShown = TextOf(page, CSettingRecDlg::kDays);
                     ClickCheck(page, CSettingRecDlg::kExpiry);
                     sheet.PressButton(IDOK);
                   }});
  sheet.SaveSettings();
  EXPECT_EQ(daysShown, "14");
  EXPECT_EQ(settings::GetRegDword(settings::kMachineKey, nullptr, "m_AutoReserveDelete", 99), 0u);
  EXPECT_TRUE(target.Has("refreshContent"));
}

TEST_F(RecPagesTest, AMissingFolderOrDriveKeepsThePage) {
  std::filesystem::create_directories(path("rec"));
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_VCRRecFileDir", path("rec")), ERROR_SUCCESS);
  Machine("m_DVDRAMSupport", 0);
  struct Case {
    std::string second;
    bool stays;
  } cases[] = {{"", false}, {path("rec"), false}, {path("nowhere"), true}};
  for (const Case& c : cases) {
    notices.clear();
    CSettingsSheet sheet(target, Env());
    int active = -1;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kRec));
                       sheet.PageOf(kRec)->SetDlgItemText(CSettingRecDlg::kFolder2, c.second);
                       sheet.SetActivePage(sheet.PageOf(kQuality));
                       active = sheet.GetActiveIndex();
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(active == sheet.GetPageIndex(sheet.PageOf(kRec)), c.stays) << c.second;
    EXPECT_EQ(notices.size(), c.stays ? 1u : 0u) << c.second;
  }
}

TEST_F(RecPagesTest, ALimitedModelKeepsTheHighQualityRateAtItsFirstItem) {
  Machine("m_MaxBitrate", 6);
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_TrqHHBitrate", 1), ERROR_SUCCESS);
  CSettingsSheet sheet(target, Env());
  int selected = -1;
  bool enabled = true;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kQuality));
                     selected = SelectionOf(sheet.PageOf(kQuality), CSettingTrqDlg::kHigh);
                     enabled = EnabledOf(sheet.PageOf(kQuality), CSettingTrqDlg::kHigh);
                     sheet.PressButton(IDCANCEL);
                   }});
  EXPECT_EQ(selected, 0);
  EXPECT_FALSE(enabled);
}

}  // namespace
}  // namespace sheet
