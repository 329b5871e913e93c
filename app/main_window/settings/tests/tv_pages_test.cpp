// The TV and playback pages: what typing and spinning leave in the edits and the fields, the
// channel set-up button's state, and the buffer folder check on leaving.
#include "app/main_window/settings/tv_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_window/settings/tests/sheet_fixture.h"
#include "platform/controls/range_controls.h"
#include "platform/registry/registry.h"

namespace sheet {
namespace {

class TvPagesTest : public testing::SheetTest {};

// A field keeps what is typed, key by key (an emptied field once became "1" with the caret
// before it, so 30 gave 301); leaving it shows the value in range, and that is what is kept.
TEST_F(TvPagesTest, TypingIntoTheSpeedLengthAndSeekEdits) {
  CSettingsSheet sheet(target, Env());
  using P = CSettingPlayDlg;
  // The cases run in order on one open page, so hours and minutes build on each other. Empty
  // minutes at 0 hours become 1, because 0:00 is not allowed. Once "5" has set the hours to 1,
  // "-90" gives 0 minutes, since 1:00 is a valid length. The final 45 then makes 1:45. Speed spins
  // count tenths, so 1.2 stands at 12.
  struct Case {
    UINT edit;
    const char* typed;
    const char* shown;  // after leaving the field
    UINT spin;
    int spinPos;
  } cases[] = {
      {P::kSpeed2, "1.", "1", P::kSpeed2Spin, 10},
      {P::kSpeed2, "1.25", "1.2", P::kSpeed2Spin, 12},  // tenths
      {P::kSpeed2, "12", "9.9", P::kSpeed2Spin, 99},
      {P::kSpeed3, "-3", "0.1", P::kSpeed3Spin, 1},  // once 9.9-something
      {P::kSpeed3, "0", "0.1", P::kSpeed3Spin, 1},
      {P::kSeek, "30", "30", P::kSeekSpin, 30},  // once 301
      {P::kSeek, "0", "1", P::kSeekSpin, 1},
      {P::kSeek, "99999", "3600", P::kSeekSpin, 3600},
      {P::kHours, "0", "0", P::kHoursSpin, 0},
      {P::kMinutes, "", "1", P::kMinutesSpin, 1},  // never 0:00
      {P::kMinutes, "-7", "1", P::kMinutesSpin, 1},  // once 59
      {P::kHours, "5", "1", P::kHoursSpin, 1},
      {P::kMinutes, "-90", "0", P::kMinutesSpin, 0},
      {P::kMinutes, "45", "45", P::kMinutesSpin, 45},
  };
  std::vector<std::string> typing, shown;
  std::vector<int> spins;
  double speed2 = 0, speed3 = 0;
  int length = 0, seek = 0;
  RunModal(sheet, {[&] {
                     ASSERT_TRUE(sheet.SetActivePage(sheet.PageOf(kPlay)));
                     CPropertyPage* page = sheet.PageOf(kPlay);
                     for (const Case& c : cases) {
                       std::string whileTyping;
                       // Two readings come from one call: the text while the field still has the
                       // focus, which must be just what was typed, and the text after leaving it,
                       // which is held to its range.
                       shown.push_back(TypeAndLeave(page, c.edit, c.typed, &whileTyping));
                       typing.push_back(whileTyping);
                       spins.push_back(ctl::ControlOf<ctl::Spin>(page->GetDlgItem(c.spin)->m_hWnd)->GetPos());
                     }
                     // Reads the page into the sheet's values. They are copied to locals before
                     // Cancel ends the modal loop, and checked after it.
                     page->UpdateData(TRUE);
                     speed2 = sheet.Values().speed2;
                     speed3 = sheet.Values().speed3;
                     length = sheet.Values().v.m_VCRPlayBufferMin;
                     seek = sheet.Values().v.m_VCRSeekBarSec;
                     sheet.PressButton(IDCANCEL);
                   }});
  // Checked with ASSERT because the loop below indexes all three vectors by case and would run
  // past their ends if the step had stopped early.
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(typing[i], cases[i].typed) << "typed " << cases[i].typed;
    EXPECT_EQ(shown[i], cases[i].shown) << "typed " << cases[i].typed;
    EXPECT_EQ(spins[i], cases[i].spinPos) << "typed " << cases[i].typed;
  }
  // The last entry typed into each field counts: "12" for the second speed, held to 9.9, and "0"
  // for the third, raised to 0.1.
  EXPECT_DOUBLE_EQ(speed2, 9.9);
  EXPECT_DOUBLE_EQ(speed3, 0.1);
  EXPECT_EQ(length, 105);  // 1:45
  EXPECT_EQ(seek, 3600);
}

// Apply reads the field that still has the focus: the value stored is the one typed, in range.
TEST_F(TvPagesTest, ApplyStoresWhatTheFocusedFieldHolds) {
  // Every folder Apply looks at is there.
  for (const char* name : {"m_VCRPlayBufferDir", "m_VCRRecFileDir", "m_Pic_DcfCopyPath"}) {
    std::filesystem::create_directories(path(name));
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, name, path(name)), ERROR_SUCCESS);
  }
  // Built after the folders are in the registry, so that the sheet starts with folders that exist.
  CSettingsSheet sheet(target, Env());
  std::string shown;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kPlay));
                     CPropertyPage* page = sheet.PageOf(kPlay);
                     HWND seek = page->GetDlgItem(CSettingPlayDlg::kSeek)->m_hWnd;
                     ::SetFocus(seek);
                     ::SendMessage(seek, EM_SETSEL, 0, -1);
                     // The text is typed and pumped into the edit, but the focus stays there, so
                     // no leaving of the field has corrected 7000 before Apply is sent.
                     Text("7000");
                     PumpInput();
                     ::SendMessage(sheet.m_hWnd, WM_COMMAND, ID_APPLY_NOW, 0);
                     // Taken before Cancel, while the edit still exists. It shows that Apply also
                     // puts the corrected number back into the field.
                     shown = ::GetWindowTextString(seek);
                     sheet.PressButton(IDCANCEL);
                   }});
  // The sheet was closed with Cancel, so a stored 3600 can only come from Apply. The fallback 0
  // would show that nothing was written.
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_VCRSeekBarSec", 0), 3600u);
  EXPECT_EQ(shown, "3600");
}

TEST_F(TvPagesTest, ChannelSetupButtonNeedsMachineRightsAndNoRecording) {
  struct Case {
    bool asUser, recording, enabled;
  } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    if (c.asUser) ::setenv("TARVO_AS_USER", "1", 1);
    else ::unsetenv("TARVO_AS_USER");
    // Renews the services' answer about machine rights after the environment variable changed.
    // Without it a case would run with the rights of the one before.
    services_->TestMachineKeyWritable();
    target.recording = c.recording;
    // A new sheet for each case, made after rights and recording are set, because the page works
    // out the button's state once, while it is being initialised.
    CSettingsSheet sheet(target, Env());
    // Starts as the opposite of what is expected, so a step that never ran fails the case.
    bool enabled = !c.enabled;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kTv));
                       enabled = EnabledOf(sheet.PageOf(kTv), CSettingTVDlg::kChannelSetup);
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(enabled, c.enabled) << c.asUser << c.recording;
  }
}

TEST_F(TvPagesTest, LeavingThePlaybackPageWithAMissingBufferFolderStaysOnIt) {
  CSettingsSheet sheet(target, Env());
  int activeAfter = -1;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kPlay));
                     sheet.PageOf(kPlay)->SetDlgItemText(CSettingPlayDlg::kFolder, path("missing"));
                     // Changing the page asks the playback page whether it may be left. It refuses
                     // because of the missing folder, so the active index must still be its own.
                     sheet.SetActivePage(sheet.PageOf(kTv));
                     activeAfter = sheet.GetActiveIndex();
                     std::filesystem::create_directories(path("there"));
                     // The folder is corrected so that the playback page lets OK through and the
                     // modal loop can end.
                     sheet.PageOf(kPlay)->SetDlgItemText(CSettingPlayDlg::kFolder, path("there"));
                     sheet.PressButton(IDOK);
                   }});
  EXPECT_EQ(activeAfter, sheet.GetPageIndex(sheet.PageOf(kPlay)));
  // Exactly one notice: the refused page change gave it, and OK with the corrected folder added
  // none.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], MissingFolderText(3013));
}

TEST_F(TvPagesTest, MinutesSpinCarriesAndSlidersMarkThePageModified) {
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_VCRPlayBufferMin", 58), ERROR_SUCCESS);
  CSettingsSheet sheet(target, Env());
  std::string hours, minutes;
  bool applyEnabled = false;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kPlay));
                     CPropertyPage* page = sheet.PageOf(kPlay);
                     HWND spin = page->GetDlgItem(CSettingPlayDlg::kMinutesSpin)->m_hWnd;
                     // The page's scroll handler reads the position from the spin and not from the
                     // message, so the position is set first and the message sent after it.
                     ctl::ControlOf<ctl::Spin>(spin)->SetPos(59);
                     ::SendMessage(page->m_hWnd, WM_VSCROLL, MAKELONG(SB_THUMBPOSITION, 59), reinterpret_cast<LPARAM>(spin));
                     hours = TextOf(page, CSettingPlayDlg::kHours);
                     minutes = TextOf(page, CSettingPlayDlg::kMinutes);
                     applyEnabled = ::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, int(ID_APPLY_NOW)));
                     sheet.PressButton(IDCANCEL);
                   }});
  // The minutes stood at 58 and the spin went to its top, 59. That last place stands for the step
  // into the next hour, so 0:58 becomes 1:00.
  EXPECT_EQ(hours, "1");
  EXPECT_EQ(minutes, "0");
  EXPECT_TRUE(applyEnabled);
}

}  // namespace
}  // namespace sheet
