// The guide and DVD pages: the audio output codes, the guide's display attributes, and the
// parental level kept behind the engine's password.
#include "app/main_window/settings/epg_dvd_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_window/settings/tests/sheet_fixture.h"
#include "platform/registry/registry.h"

namespace sheet {
namespace {

// Goes from stored code to shown choice and back. The unknown codes 3 and -4 come back as 1, so
// saving replaces them with stereo.
TEST(DvdAudioTest, CodesAndChoices) {
  struct Case {
    int stored;
    AudioOutput shown;
    int saved;
  } cases[] = {
      {1, {kStereo, 0}, 1},      {2, {kSurround, 0}, 2},         {5, {kSpdif, 0}, 5},
      {8, {kHeadphone, 1}, 8},   {16, {kVirtualSpeaker, 2}, 16}, {3, {kStereo, 0}, 1},  // unknown loads as stereo
      {-4, {kStereo, 0}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AudioOutputOf(c.stored), c.shown) << c.stored;
    EXPECT_EQ(AudioCodeOf(AudioOutputOf(c.stored)), c.saved) << c.stored;
  }
  // Gives the same code as sub-choice 2, the last one in the speaker list.
  EXPECT_EQ(AudioCodeOf({kVirtualSpeaker, 7}), 16);  // a sub-choice out of range stays in the code's range
}

TEST(GuideAttribTest, ColouringAndGenresInTheirBits) {
  EXPECT_EQ(DisplayAttribOf(0, GuideGenres{}, 248), 248);
  // The genre bits are written anew, not added to the old ones: 248 is 0xF8, and with the first
  // and last genre off 0x70 remains, next to colouring 2.
  EXPECT_EQ(DisplayAttribOf(2, GuideGenres{0, 1, 1, 1, 0}, 248), 2 | 0x70);
  // A default GuideGenres has all five genres on, hence 0xF8 although the old value had none of
  // them.
  EXPECT_EQ(DisplayAttribOf(1, GuideGenres{}, 4), 1 | 4 | 0xF8);  // bit 2 is kept
  const GuideGenres g = GenresOf(0x88);
  EXPECT_EQ(g.drama, 1);
  EXPECT_EQ(g.news, 1);
  EXPECT_EQ(g.films, 0);
}

class DvdPageTest : public testing::SheetTest {
 protected:
  // Plays the engine that keeps the password: the first function compares a typed text, the second
  // tells whether a password is set. Both hold this, so the target has to outlive the sheet that
  // uses them.
  struct PasswordTarget : testing::FakeTarget {
    std::string password = "1234";
    discs::ParentalPasswordAccess ParentalPassword() override {
      return {[this](const std::string& typed) { return typed == password ? 1 : 0; },
              [this] { return password.empty() ? 0 : 1; }, nullptr};
    }
  };
};

TEST_F(DvdPageTest, AChangedLevelNeedsTheEnginesPassword) {
  // Each row starts at level 5 and picks kRatingG + 2, which is level 2. A refused change must
  // leave 5 in place. In the last row the IDCANCEL answer has no effect, as nobody is asked when
  // no password is set.
  struct Case {
    const char* what;
    int answer;
    const char* typed;
    const char* engine;
    int levelAfter;
    const char* warning;
  } cases[] = {
      {"right password", IDOK, "1234", "1234", 2, nullptr},
      {"wrong password", IDOK, "9999", "1234", 5, CSettingDVDDlg::kWrongPassword},
      {"cancelled", IDCANCEL, "", "1234", 5, CSettingDVDDlg::kNotSaved},
      {"no password set", IDCANCEL, "", "", 2, nullptr},
  };
  for (const Case& c : cases) {
    PasswordTarget t;
    t.password = c.engine;
    notices.clear();
    SheetEnv env = Env();
    env.tvSupported = false;  // no recording folders to find
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_DVDRating", 5), ERROR_SUCCESS);
    // The picture folder has to exist, or a notice about it could join the password warning that
    // is counted below.
    std::filesystem::create_directories(path("pictures"));
    ASSERT_EQ(plat::RegWriteString(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_Pic_DcfCopyPath", path("pictures")),
              ERROR_SUCCESS);
    int asked = 0;
    env.askPassword = [&](std::string& typed) {
      ++asked;
      typed = c.typed;
      return c.answer;
    };
    CSettingsSheet sheet(t, env);
    int level = -1;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kDvd));
                       CPropertyPage* page = sheet.PageOf(kDvd);
                       // U shows the starting level 5. It is cleared by hand so that one rating is
                       // checked when the page is read.
                       ctl::ControlOf<ctl::Button>(page->GetDlgItem(CSettingDVDDlg::kRatingU)->m_hWnd)->SetCheck(0);
                       ClickCheck(page, CSettingDVDDlg::kRatingG + 2);
                       ::SendMessage(sheet.m_hWnd, WM_COMMAND, ID_APPLY_NOW, 0);
                       // Read after Apply and before Cancel, so the level seen here and in the
                       // registry comes from Apply alone.
                       level = sheet.Values().v.m_DVDRating;
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(level, c.levelAfter) << c.what;
    EXPECT_EQ(settings::GetRegDword(settings::kMachineKey, nullptr, "m_DVDRating", 5), DWORD(c.levelAfter)) << c.what;
    // One question per change, even when the answer is wrong or cancelled.
    EXPECT_EQ(asked, *c.engine ? 1 : 0) << c.what;
    if (c.warning) {
      ASSERT_EQ(notices.size(), 1u) << c.what;
      EXPECT_EQ(notices[0], c.warning);
    } else {
      EXPECT_TRUE(notices.empty()) << c.what;
    }
  }
}

// Loads code 8, the second headphone entry (index 1), then switches to the third speaker entry
// (index 2), whose code is 16.
TEST_F(DvdPageTest, HeadphoneChoiceAndItsVariantAreSaved) {
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_DVDAudio", 8), ERROR_SUCCESS);
  PasswordTarget t;
  struct CapsTarget : PasswordTarget {
    int GetDvdAudioCapabilities() const override { return 0x2 | 0x4 | 0x70 | 0x1C00; }
  } caps;
  CSettingsSheet sheet(caps, Env());
  int headphoneSel = -1;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kDvd));
                     CPropertyPage* page = sheet.PageOf(kDvd);
                     headphoneSel = SelectionOf(page, CSettingDVDDlg::kHeadphoneList);
                     ctl::ControlOf<ctl::Button>(page->GetDlgItem(CSettingDVDDlg::kHeadphoneRadio)->m_hWnd)->SetCheck(0);
                     ClickCheck(page, CSettingDVDDlg::kSpeakerRadio);
                     ctl::ControlOf<ctl::ComboBox>(page->GetDlgItem(CSettingDVDDlg::kSpeakerList)->m_hWnd)->SetCurSel(2);
                     sheet.PressButton(IDOK);
                   }});
  // Does the opener's part, which is to save after OK.
  sheet.SaveSettings();
  EXPECT_EQ(headphoneSel, 1);
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_DVDAudio", 0), 16u);
  // The running program must be told the new code too, not just the registry.
  EXPECT_TRUE(caps.Has("dvdAudio 16"));
}

}  // namespace
}  // namespace sheet
