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

TEST_F(TvPagesTest, TypingIntoTheSpeedAndLengthEdits) {
  CSettingsSheet sheet(target, Env());
  struct Case {
    UINT edit;
    const char* typed;
    UINT shownEdit;
    const char* shown;
    UINT spin;
    int spinPos;
  } cases[] = {
      {CSettingPlayDlg::kSpeed2, "1.", CSettingPlayDlg::kSpeed2, "1.", 0, 0},  // still typing
      {CSettingPlayDlg::kSpeed2, "1.25", CSettingPlayDlg::kSpeed2, "1.2", CSettingPlayDlg::kSpeed2Spin, 12},
      {CSettingPlayDlg::kSpeed2, "12", CSettingPlayDlg::kSpeed2, "9.9", 0, 0},
      {CSettingPlayDlg::kSpeed3, "-5", CSettingPlayDlg::kSpeed3, "0.1", CSettingPlayDlg::kSpeed3Spin, 1},
      {CSettingPlayDlg::kSpeed3, "0", CSettingPlayDlg::kSpeed3, "0.1", CSettingPlayDlg::kSpeed3Spin, 1},
      {CSettingPlayDlg::kHours, "0", CSettingPlayDlg::kHours, "0", 0, 0},
      {CSettingPlayDlg::kMinutes, "", CSettingPlayDlg::kMinutes, "1", CSettingPlayDlg::kMinutesSpin, 1},  // never 0:00
      {CSettingPlayDlg::kHours, "5", CSettingPlayDlg::kHours, "1", CSettingPlayDlg::kHoursSpin, 1},
      {CSettingPlayDlg::kMinutes, "-90", CSettingPlayDlg::kMinutes, "0", CSettingPlayDlg::kMinutesSpin, 0},
      {CSettingPlayDlg::kSeek, "0", CSettingPlayDlg::kSeek, "1", CSettingPlayDlg::kSeekSpin, 1},
      {CSettingPlayDlg::kSeek, "99999", CSettingPlayDlg::kSeek, "3600", CSettingPlayDlg::kSeekSpin, 3600},
  };
  std::vector<std::string> shown;
  std::vector<int> spins;
  double speed2 = 0, speed3 = 0;
  int length = 0;
  RunModal(sheet, {[&] {
                     ASSERT_TRUE(sheet.SetActivePage(sheet.PageOf(kPlay)));
                     CPropertyPage* page = sheet.PageOf(kPlay);
                     for (const Case& c : cases) {
                       Type(page, c.edit, c.typed);
                       shown.push_back(TextOf(page, c.shownEdit));
                       spins.push_back(c.spin ? ctl::ControlOf<ctl::Spin>(page->GetDlgItem(c.spin)->m_hWnd)->GetPos() : 0);
                     }
                     page->UpdateData(TRUE);
                     speed2 = sheet.Values().speed2;
                     speed3 = sheet.Values().speed3;
                     length = sheet.Values().v.m_VCRPlayBufferMin;
                     sheet.PressButton(IDCANCEL);
                   }});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(shown[i], cases[i].shown) << "typed " << cases[i].typed;
    if (cases[i].spin) {
      EXPECT_EQ(spins[i], cases[i].spinPos) << "typed " << cases[i].typed;
    }
  }
  EXPECT_DOUBLE_EQ(speed2, 9.9);
  EXPECT_DOUBLE_EQ(speed3, 0.1);
  EXPECT_EQ(length, 60);  // 1:00, never a negative length
}

TEST_F(TvPagesTest, ChannelSetupButtonNeedsMachineRightsAndNoRecording) {
  struct Case {
    bool asUser, recording, enabled;
  } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    if (c.asUser) ::setenv("TARVO_AS_USER", "1", 1);
    else ::unsetenv("TARVO_AS_USER");
    services_->TestMachineKeyWritable();
    target.recording = c.recording;
    CSettingsSheet sheet(target, Env());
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
                     sheet.SetActivePage(sheet.PageOf(kTv));
                     activeAfter = sheet.GetActiveIndex();
                     std::filesystem::create_directories(path("there"));
                     sheet.PageOf(kPlay)->SetDlgItemText(CSettingPlayDlg::kFolder, path("there"));
                     sheet.PressButton(IDOK);
                   }});
  EXPECT_EQ(activeAfter, sheet.GetPageIndex(sheet.PageOf(kPlay)));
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
                     ctl::ControlOf<ctl::Spin>(spin)->SetPos(59);
                     ::SendMessage(page->m_hWnd, WM_VSCROLL, MAKELONG(SB_THUMBPOSITION, 59), reinterpret_cast<LPARAM>(spin));
                     hours = TextOf(page, CSettingPlayDlg::kHours);
                     minutes = TextOf(page, CSettingPlayDlg::kMinutes);
                     applyEnabled = ::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, int(ID_APPLY_NOW)));
                     sheet.PressButton(IDCANCEL);
                   }});
  EXPECT_EQ(hours, "1");
  EXPECT_EQ(minutes, "0");
  EXPECT_TRUE(applyEnabled);
}

}  // namespace
}  // namespace sheet
