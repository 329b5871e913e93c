// The home screen, library and picture pages: category lists from a catalogue, the interval
// rule, the link edits' rights and the picture folder check.
#include "app/main_window/settings/fen_lib_pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_window/settings/tests/sheet_fixture.h"
#include "platform/process/library.h"
#include "platform/registry/registry.h"

namespace sheet {
namespace {

TEST(CategoryListTest, NamesStrippedAndSelectionFallsBack) {
  const std::vector<CatalogueTop> catalogue = {
      {"音楽", {{"音楽/ジャズ", 11}, {"", 12}, {"音楽/サンプル音楽", 13}}},
      {"", {{"lost", 20}}},  // a top without a name is skipped
      {"録音", {{"録音/ラジオ", 31}}},
  };
  struct Case {
    const char* current;
    int selected;
  } cases[] = {
      {"ジャズ", 1},        // the stored category
      {"もうない", 2},      // gone: the sample music
      {"なし", 0},          // none stays none
      {"ラジオ", 3},
  };
  for (const Case& c : cases) {
    const CategoryList list = BuildCategoryList(catalogue, c.current, "サンプル音楽");
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].text, "なし");
    EXPECT_EQ(list.items[0].id, -1);
    EXPECT_EQ(list.items[1].text, "ジャズ");
    EXPECT_EQ(list.items[3].id, 31);
    EXPECT_EQ(list.selected, c.selected) << c.current;
  }
  EXPECT_EQ(BuildCategoryList({{"画像", {{"画像/旅行", 5}}}}, "もうない", "スライドショー").selected, 0);
}

class FenLibPagesTest : public testing::SheetTest {
 protected:
  void Machine(const char* name, DWORD value) {
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, name, value), ERROR_SUCCESS);
  }
};

// The interval keeps what is typed (7 once became 71: an emptied field turned 1 at once) and
// shows its range once left.
TEST_F(FenLibPagesTest, IntervalTypingStaysInRange) {
  CSettingsSheet sheet(target, Env());
  std::vector<std::string> typing, shown;
  int stored = 0;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kLibrary));
                     CPropertyPage* page = sheet.PageOf(kLibrary);
                     for (const char* typed : {"500", "0", "7", "45"}) {
                       std::string whileTyping;
                       shown.push_back(TypeAndLeave(page, CSettingLibDlg::kInterval, typed, &whileTyping));
                       typing.push_back(whileTyping);
                     }
                     stored = sheet.Values().v.m_Lib_Interval;
                     sheet.PressButton(IDCANCEL);
                   }});
  EXPECT_EQ(typing, (std::vector<std::string>{"500", "0", "7", "45"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"300", "1", "7", "45"}));
  EXPECT_EQ(stored, 45);
}

TEST_F(FenLibPagesTest, LinkEditsNeedTheMachineKeyAndTheBox) {
  Machine("m_FenSupport", 1);
  Machine("m_FenNews", 1);
  struct Case {
    bool asUser, enabled;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    if (c.asUser) ::setenv("TARVO_AS_USER", "1", 1);
    else ::unsetenv("TARVO_AS_USER");
    services_->TestMachineKeyWritable();
    SheetEnv env = Env();
    env.fenSupported = true;
    CSettingsSheet sheet(target, env);
    bool enabled = !c.enabled, modified = false;
    RunModal(sheet, {[&] {
                       sheet.SetActivePage(sheet.PageOf(kFen));
                       enabled = EnabledOf(sheet.PageOf(kFen), CSettingFenDlg::kLinkIds[2]);
                       modified = sheet.PageOf(kFen)->IsModified();  // shown once: Apply is ready
                       sheet.PressButton(IDCANCEL);
                     }});
    EXPECT_EQ(enabled, c.enabled) << c.asUser;
    EXPECT_TRUE(modified);
  }
}

// The mail account dialog refuses an empty account, then an empty server, each with its
// warning, and stays open; with both it closes and hands the three texts back.
TEST_F(FenLibPagesTest, TheMailDialogNeedsAnAccountAndAServer) {
  CMailAccountDlg dlg;
  std::vector<std::string> warnings;
  std::string caption;
  auto type = [&](UINT id, const char* text) { dlg.SetDlgItemText(id, text); };
  auto ok = [&] { ::PostMessage(dlg.m_hWnd, WM_COMMAND, IDOK, 0); };
  auto warned = [&] {
    const std::string text = kit::testing::BoxText(dlg.m_hWnd);
    if (text.empty()) return false;
    warnings.push_back(text);
    kit::testing::Press(VK_RETURN);
    return true;
  };
  kit::testing::StartSteps({[&] { return dlg.m_hWnd && ::IsWindowVisible(dlg.m_hWnd); },
                            [&] {
                              caption = ::GetWindowTextString(dlg.m_hWnd);
                              type(CMailAccountDlg::kServer, "pop.example.jp");
                              ok();
                              return true;
                            },
                            warned,
                            [&] {
                              type(CMailAccountDlg::kAccount, "taro");
                              type(CMailAccountDlg::kServer, "");
                              ok();
                              return true;
                            },
                            warned,
                            [&] {
                              type(CMailAccountDlg::kServer, "pop.example.jp");
                              type(CMailAccountDlg::kPassword, "secret");
                              ok();
                              return true;
                            }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(caption, "メール設定");
  EXPECT_EQ(warnings, (std::vector<std::string>{CMailAccountDlg::kNoAccountText, CMailAccountDlg::kNoServerText}));
  EXPECT_EQ(dlg.m_Account, "taro");
  EXPECT_EQ(dlg.m_Server, "pop.example.jp");
  EXPECT_EQ(dlg.m_NewPassword, "secret");
}

TEST_F(FenLibPagesTest, LeavingThePicturePageWithAMissingFolderStays) {
  CSettingsSheet sheet(target, Env());
  int active = -1;
  RunModal(sheet, {[&] {
                     sheet.SetActivePage(sheet.PageOf(kPicture));
                     sheet.PageOf(kPicture)->SetDlgItemText(CSettingPicDlg::kFolder, path("missing"));
                     sheet.SetActivePage(sheet.PageOf(kGeneral));
                     active = sheet.GetActiveIndex();
                     sheet.PressButton(IDCANCEL);
                   }});
  EXPECT_EQ(active, sheet.GetPageIndex(sheet.PageOf(kPicture)));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], MissingFolderText(3022));
}

TEST(RealTimePreviewTest, AskedOnceAndTheLibraryFreedAgain) {
  EXPECT_TRUE(RealTimePreviewSupported());
  EXPECT_TRUE(RealTimePreviewSupported());
  // Loaded now for the look only: the first use again, so nothing of the page's stayed loaded.
  HMODULE m = plat::LoadLibrary("TVVelsip.dll");
  ASSERT_NE(m, nullptr);
  auto asked = reinterpret_cast<int (*)()>(plat::GetProcAddress(m, "FakeTVVelsipAsked"));
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked(), 0);  // a fresh load: the page's copy was unloaded with its count
  EXPECT_TRUE(plat::FreeLibrary(m));
  EXPECT_FALSE(plat::FreeLibrary(m));
}

}  // namespace
}  // namespace sheet
