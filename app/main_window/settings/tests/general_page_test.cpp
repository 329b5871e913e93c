// The general page's design list: which libraries appear, their swatches, the list drawing,
// and the page's start over the built designs.
#include "app/main_window/settings/general_page.h"

#include <gtest/gtest.h>

#include "app/main_window/settings/tests/sheet_fixture.h"
#include "platform/controls/button.h"
#include "platform/gfx/dc.h"
#include "platform/process/library.h"
#include "platform/testing/window_fixture.h"

namespace sheet {
namespace {

// Checks the design list twice over: ScanDesigns called directly on library paths, and the general
// page opened inside a real settings sheet. Lib turns a library's name into the path that both
// ways take. The sheet tests write stored values to the registry first, then build the sheet with
// its library list. Their steps run while the sheet is open, copy what they see into locals and
// close it, and the expectations follow once the modal call has returned.
std::string Lib(const char* name) { return plat::FindLibraryFile(name); }

// Five files go in; two designs and two messages come out. The version 1.0 library is dropped
// without a message, the one without a first colour and the one that cannot be loaded each leave
// one, and a missing second colour drops nothing.
TEST(DesignListTest, OnlyLibrariesAnsweringTheirColourAboveVersionOneZeroAppear) {
  const std::vector<std::string> files = {Lib("TarvoRes00.dll"), Lib("SheetFakeDesignV10.dll"),
                                          Lib("SheetFakeDesignNoColor2.dll"), Lib("SheetFakeDesignNoColor.dll"),
                                          "/nowhere/libTarvoRes77.so"};
  // A library that was not found would give an empty path and upset the counts below for the wrong
  // reason. The made-up path is not empty, so it passes here and fails only at loading.
  for (const std::string& f : files) ASSERT_FALSE(f.empty());
  std::vector<std::string> shown;
  const DesignScan scan = ScanDesigns(files, RGB(1, 2, 3), true, [&](const std::string& t) { shown.push_back(t); });
  EXPECT_EQ(scan.filesFound, 5);
  ASSERT_EQ(scan.designs.size(), 2u);
  EXPECT_EQ(scan.designs[0].name, "TarvoRes00.dll");
  EXPECT_EQ(scan.designs[1].name, "SheetFakeDesignNoColor2.dll");
  EXPECT_EQ(scan.designs[1].left, RGB(10, 20, 30));
  EXPECT_EQ(scan.designs[1].right, RGB(1, 2, 3));  // no second colour: the loaded design's background
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "GetTarvoResourceColor関数のアドレス取得に失敗しました.");
  // The two literals join into one string: the path as given, then the message text.
  EXPECT_EQ(shown[1], "/nowhere/libTarvoRes77.so" "がロードできません.");
  // Nothing stays loaded: a fresh load is the first use again, and one free unloads it.
  for (const std::string& f : files) {
    // The made-up path has nothing to load, so the check on leftovers skips it.
    if (f.find("nowhere") != std::string::npos) continue;
    HMODULE m = plat::LoadLibrary(f);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(plat::FreeLibrary(m));
    // Had the scan kept a reference, this second free would succeed as well.
    EXPECT_FALSE(plat::FreeLibrary(m)) << f << " stayed loaded";
  }
  // With the flag false the design is still listed, but both swatches are 0 and the background
  // passed in is not used.
  const DesignScan noView = ScanDesigns({Lib("TarvoRes00.dll")}, RGB(1, 2, 3), false, [](const std::string&) {});
  ASSERT_EQ(noView.designs.size(), 1u);
  EXPECT_EQ(noView.designs[0].left, 0u);
  EXPECT_EQ(noView.designs[0].right, 0u);
}

class GeneralPageTest : public testing::SheetTest {};

TEST_F(GeneralPageTest, SwatchesSelectionAndTheTimeOfDayChoice) {
  // Upper case on purpose: the name must match the file TarvoRes01.dll whatever its case. Item 1
  // is used because a list that merely fell back to its first item would show 0.
  ASSERT_EQ(plat::RegWriteString(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_ResDLLName", "TARVORES01.DLL"),
            ERROR_SUCCESS);
  // Neither name is among the three libraries, so the day list falls back to the one-design list's
  // item, and the night list to the day list's.
  for (const char* name : {"m_Res2DLLName", "m_NightResDLLName"})
    ASSERT_EQ(plat::RegWriteString(HKEY_CURRENT_USER, settings::kUserSettingsKey, name, "TarvoRes99.dll"),
              ERROR_SUCCESS);
  CSettingsSheet sheet(target, Env({Lib("TarvoRes00.dll"), Lib("TarvoRes01.dll"), Lib("TarvoRes02.dll")}));
  std::map<std::string, int> selected;
  bool byTimeEnabled = false;
  COLORREF swatchLeft = 0, swatchRight = 0, expectedLeft = 0;
  RunModal(sheet, {[&] {
    auto* page = static_cast<CSettingGNRLDlg*>(sheet.PageOf(kGeneral));
    // Keyed by the control id as text, so the literal keys in the expectations must equal these
    // ids. A wrong key would read as 0 and fail.
    for (UINT id : {CSettingGNRLDlg::kOneList, CSettingGNRLDlg::kDayList, CSettingGNRLDlg::kNightList})
      selected[std::to_string(id)] = page->List(id).GetCurSel();
    byTimeEnabled = ::IsWindowEnabled(page->GetDlgItem(CSettingGNRLDlg::kByTime)->m_hWnd);
    expectedLeft = page->Scan().designs[1].left;
    // The closed one-design list draws its selected swatch: left half, right half.
    RECT r;
    ::GetWindowRect(page->List(CSettingGNRLDlg::kOneList).m_hWnd, &r);
    // Screen coordinates: 8 pixels in from the left edge at mid height, which lies in the left
    // half of the swatch.
    swatchLeft = ScreenAt(r.left + 8, (r.top + r.bottom) / 2);
    swatchRight = ScreenAt(r.left + (r.right - r.left) / 2 - 4, (r.top + r.bottom) / 2);
    (void)swatchRight;
    sheet.PressButton(IDCANCEL);
  }});
  EXPECT_EQ(selected["1197"], 1);  // the stored name in another case
  EXPECT_EQ(selected["1201"], 1);  // a day name that matches nothing: the one-design list's item
  EXPECT_EQ(selected["1202"], 1);  // a name that matches nothing: the day list's item
  EXPECT_TRUE(byTimeEnabled);
  EXPECT_EQ(swatchLeft, expectedLeft);
}

TEST_F(GeneralPageTest, OneLibraryForcesOneDesign) {
  // The stored 1 must not survive: with a single library the choice is disabled and the value
  // comes back as 0.
  ASSERT_EQ(plat::RegWriteDword(HKEY_CURRENT_USER, settings::kUserSettingsKey, "m_Res2UsedRes2", 1), ERROR_SUCCESS);
  CSettingsSheet sheet(target, Env({Lib("TarvoRes00.dll")}));
  bool byTimeEnabled = true;
  RunModal(sheet, {[&] {
    byTimeEnabled = ::IsWindowEnabled(sheet.PageOf(kGeneral)->GetDlgItem(CSettingGNRLDlg::kByTime)->m_hWnd);
    // Closed with OK, not Cancel, because the value the sheet holds after being accepted is what
    // is checked.
    sheet.PressButton(IDOK);
  }});
  EXPECT_FALSE(byTimeEnabled);
  EXPECT_EQ(sheet.Values().v.m_Res2UsedRes2, 0);
}

}  // namespace
}  // namespace sheet

namespace sheet {
namespace {

// The layout radio lies inside its frame: a click on it reaches it.
TEST_F(GeneralPageTest, AClickOnTheLayoutRadioChangesTheLayout) {
  CSettingsSheet sheet(target, Env({Lib("TarvoRes00.dll")}));
  HWND radio = nullptr;
  int checked = -1;
  // The steps are handed over before DoModal, which does not return until the sheet closes. The
  // first step returns false until the sheet is visible, which holds the later ones back.
  kit::testing::StartSteps({[&] { return sheet.m_hWnd && ::IsWindowVisible(sheet.m_hWnd); },
                            [&] {
                              radio = sheet.PageOf(kGeneral)->GetDlgItem(CSettingGNRLDlg::kVertical)->m_hWnd;
                              RECT r;
                              ::GetWindowRect(radio, &r);
                              // A real click at a screen point, not a message to the radio, so a
                              // window lying over the radio would catch it and the test would
                              // fail.
                              Click(POINT{r.left + 6, (r.top + r.bottom) / 2});
                              return true;
                            },
                            [&] { return true; },
                            [&] {
                              // Read only after an idle step, which leaves the click time to be
                              // handled.
                              checked = ctl::ControlOf<ctl::Button>(radio)->GetCheck();
                              sheet.PressButton(IDCANCEL);
                              return true;
                            }});
  sheet.DoModal();
  EXPECT_EQ(checked, 1);
}

}  // namespace
}  // namespace sheet
