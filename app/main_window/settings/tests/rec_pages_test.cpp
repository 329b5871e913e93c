// The recording and quality pages: expiry days, the level's range by audio chip, the limited
// high-quality rate and the folder and drive check on leaving.
#include "app/main_window/settings/rec_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_window/settings/tests/sheet_fixture.h"
#include "platform/registry/registry.h"

namespace sheet {
namespace {

// Drives the recording and quality pages through a real sheet, with their starting values taken
// from the registry. Machine writes a number under the machine key, and it has to run before the
// sheet is built. Each test then opens the sheet modally, switches to the page, acts on its
// controls and copies the results into locals before closing. Checks follow after the modal run,
// on those locals, the sheet's values, the notices or the registry.
class RecPagesTest : public testing::SheetTest {
 protected:
  void Machine(const char* name, DWORD value) {
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, name, value), ERROR_SUCCESS);
  }
};

// Each field keeps what is typed and shows its range once left (the warning's minutes once
// turned 10 into 59, read key by key).
TEST_F(RecPagesTest, ExpiryDaysLevelAndWarningFollowTheirRules) {
  struct Case {
    bool chip;
    const char* level;
    // The four cases trace the level's limits: with the chip -200 stops at -115 and 12 at 11;
    // without it -200 stops at -35, while 12 is still allowed.
    const char* levelShown;
  } cases[] = {{true, "-200", "-115"}, {true, "12", "11"}, {false, "-200", "-35"}, {false, "12", "12"}};
  for (const Case& c : cases) {
    target = {};
    // The audio chip is the target's; the page asks it through the sheet.
    struct ChipTarget : testing::FakeTarget {
      bool chip = true;
      // Replaces the base class's answer, so the audioChip field plays no part in this test.
      bool HasAudioChip() const override { return chip; }
    } chipTarget;
    chipTarget.chip = c.chip;
    // The target is declared before the sheet and so outlives it.
    CSettingsSheet sheet(chipTarget, Env());
    std::string levelTyping, levelShown, daysFirst, daysHigh, daysLow, minutesTyping, minutesShown, hoursShown;
    bool daysEnabled = false;
    int warning = 0;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kRec));
                       CPropertyPage* page = sheet.PageOf(kRec);
                       // Yields two readings: the text while still typing, through the last
                       // argument, and the text after the field is left, as the result. The limits
                       // may show only in the second.
                       levelShown = TypeAndLeave(page, CSettingRecDlg::kLevel, c.level, &levelTyping);
                       ClickCheck(page, CSettingRecDlg::kExpiry);
                       // Read straight after the tick and before anything is typed, so this is the
                       // page's own proposal.
                       daysFirst = TextOf(page, CSettingRecDlg::kDays);
                       daysEnabled = EnabledOf(page, CSettingRecDlg::kDays);
                       daysHigh = TypeAndLeave(page, CSettingRecDlg::kDays, "1200");
                       daysLow = TypeAndLeave(page, CSettingRecDlg::kDays, "0");
                       minutesShown = TypeAndLeave(page, CSettingRecDlg::kWarnMinutes, "10", &minutesTyping);
                       // Hours are typed after the minutes: 7 is cut to 2, and the 10 minutes
                       // entered before must survive it.
                       hoursShown = TypeAndLeave(page, CSettingRecDlg::kWarnHours, "7");
                       // UpdateData(TRUE) moves the controls' contents into the page's data, so it
                       // comes before the warning is read: 2 * 60 + 10 = 130.
                       page->UpdateData(TRUE);
                       warning = sheet.Values().v.m_VCRRecWarnMin;
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(levelTyping, c.level);
    EXPECT_EQ(levelShown, c.levelShown) << c.chip << " " << c.level;
    EXPECT_EQ(daysFirst, "7");  // the first time on proposes a week
    EXPECT_TRUE(daysEnabled);
    EXPECT_EQ(daysHigh, "999");
    EXPECT_EQ(daysLow, "1");
    EXPECT_EQ(minutesTyping, "10");
    EXPECT_EQ(minutesShown, "10");
    EXPECT_EQ(hoursShown, "2");
    EXPECT_EQ(warning, 130);  // 2:10
  }
}

// The expiry shown is the machine's, which the automatic reservations use; a per-user value
// is not taken for it.
TEST_F(RecPagesTest, TheExpiryIsTheMachinesValue) {
  // A decoy: if the page read the user's key, the days would show 9 instead of the machine's
  // value.
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_AutoReserveDelete", 9), ERROR_SUCCESS);
  struct Case {
    // A machine value of 0 means no expiry, shown as an unticked box and an empty field, not as
    // "0".
    DWORD machine;
    bool on;
    const char* days;
  } cases[] = {{0, false, ""}, {14, true, "14"}};
  for (const Case& c : cases) {
    Machine("m_AutoReserveDelete", c.machine);
    CSettingsSheet sheet(target, Env());
    // Starts as the opposite of what is expected, so a step that never ran cannot pass.
    bool on = !c.on;
    std::string days;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kRec));
                       on = sheet.PageOf(kRec)->IsDlgButtonChecked(CSettingRecDlg::kExpiry) != 0;
                       days = TextOf(sheet.PageOf(kRec), CSettingRecDlg::kDays);
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(on, c.on) << c.machine;
    EXPECT_EQ(days, c.days) << c.machine;
  }
}

// Starts from 14 days so that the click turns the expiry off. The zero has to reach the registry,
// not just the page.
TEST_F(RecPagesTest, TurningTheExpiryOffStoresZeroDays) {
  Machine("m_AutoReserveDelete", 14);
  std::filesystem::create_directories(path("rec"));
  Machine("m_DVDRAMSupport", 0);
  // The folder exists, so the folder check has no cause to hold the page when OK is pressed.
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
  // The test saves explicitly after the sheet has closed; the registry and the target are checked
  // only after this.
  sheet.SaveSettings();
  EXPECT_EQ(daysShown, "14");
  // The fallback of 99 tells a stored 0 from a value that is missing.
  EXPECT_EQ(settings::GetRegDword(settings::kMachineKey, nullptr, "m_AutoReserveDelete", 99), 0u);
  EXPECT_TRUE(target.Has("refreshContent"));
}

// Only the second folder and the user's rights vary, since the first folder exists throughout. An
// empty second folder is accepted without a notice, and so is an existing one.
TEST_F(RecPagesTest, AMissingFolderOrDriveKeepsThePage) {
  std::filesystem::create_directories(path("rec"));
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_VCRRecFileDir", path("rec")), ERROR_SUCCESS);
  Machine("m_DVDRAMSupport", 0);
  struct Case {
    std::string second;
    bool asUser, told, stays;
  } cases[] = {{"", false, false, false},
               {path("rec"), false, false, false},
               {path("nowhere"), false, true, true},
               // The machine's folder a user cannot change: said, but it does not hold the page.
               {path("nowhere"), true, true, false}};
  for (const Case& c : cases) {
    if (c.asUser) ::setenv("TARVO_AS_USER", "1", 1);
    else ::unsetenv("TARVO_AS_USER");
    // The right to write the machine key is tested again after the variable changes and before the
    // sheet is built, so that each case runs with its own rights.
    services_->TestMachineKeyWritable();
    // The notices belong to the fixture and would otherwise pile up from case to case.
    notices.clear();
    CSettingsSheet sheet(target, Env());
    int active = -1;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kRec));
                       sheet.PageOf(kRec)->SetDlgItemText(CSettingRecDlg::kFolder2, c.second);
                       // Asking for another page sets off the check on leaving. If it holds the
                       // page, the active index read next is still the recording page's.
                       sheet.SetActivePage(sheet.PageOf(kQuality));
                       active = sheet.GetActiveIndex();
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(active == sheet.GetPageIndex(sheet.PageOf(kRec)), c.stays) << c.second << c.asUser;
    // The whole list is compared, so a second notice for the same folder would fail as well.
    EXPECT_EQ(notices, c.told ? std::vector<std::string>{MissingFolderText(3012)} : std::vector<std::string>{})
        << c.second << c.asUser;
  }
}

TEST_F(RecPagesTest, ALimitedModelKeepsTheHighQualityRateAtItsFirstItem) {
  Machine("m_MaxBitrate", 6);
  // The user's stored choice is item 1, so a selection of 0 shows that the limit overrides it and
  // is not just the default.
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_TrqHHBitrate", 1), ERROR_SUCCESS);
  CSettingsSheet sheet(target, Env());
  // Both locals start at values the expectations reject, so a step that never ran is noticed.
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
