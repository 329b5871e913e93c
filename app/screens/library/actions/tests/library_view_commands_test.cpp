// The commands on a real library view: the menu a right click opens over a recording, the
// delete button with its dialog, and a recording that cannot be filed being reported.
#include "app/screens/library/actions/library_view_commands.h"

#include <gtest/gtest.h>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "app/common/settings/settings_readers.h"
#include "app/common/kit/popups/name_edit_dlg.h"
#include "app/screens/library/actions/library_dialogs.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "platform/framework/dialog.h"
#include "platform/fs/files.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/window_fixture.h"

namespace libactions {
namespace {

class ViewCommandsTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    CLibraryView::SetErrorSink([this](const std::string& t) { errors_.push_back(t); });
    ASSERT_TRUE(settings::SetRegString(settings::kMachineKey, "m_APFullName", "C:\\Program\\TarvoFenView.exe"));
    plat::fs::CreateDirectories("C:\\Program");
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, 0, nullptr);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CLibraryView);
    view_ = static_cast<CLibraryView*>(fw::CreateView(&context, CWnd::FromHandle(parent_), 0xE901, CRect(0, 0, 1024, 700)));
    ASSERT_NE(view_, nullptr);
    auto commands = std::make_unique<CLibraryCommands>(*view_);
    commands_ = commands.get();
    view_->SetCommandSink(std::move(commands));
    view_->ShowWindow(SW_SHOW);
    view_->Reload();
    Pump();
  }
  void TearDown() override {
    plat::ui::SetScreenDriven(false);
    if (view_) view_->DestroyWindow();
    DestroyWindow(parent_);
    Pump();
    CLibraryView::SetErrorSink(nullptr);
    WindowTest::TearDown();
  }
  catalogue::CNewContentRequest Recording(const std::string& folder, const std::string& title) {
    plat::fs::CreateDirectories(folder);
    catalogue::CNewContentRequest r;
    r.title = title;
    r.files = {folder + "\\" + title + ".mpg"};
    plat::fs::WriteFileAtomic(r.files[0], std::string(4096, 'x'));
    r.start = catalogue::CatalogDate::FromParts(2026, 12, 17, 20, 0, 0);
    r.end = catalogue::CatalogDate::FromParts(2026, 12, 17, 20, 30, 0);
    r.expiryDays = 7;
    return r;
  }
  CLibraryContentsWnd* Loaded() {
    CLibraryContentsWnd* w = view_->GetContentsWnd();
    while (w->IsLoading()) w->LoadStep();
    return w;
  }
  HWND parent_ = nullptr;
  CLibraryView* view_ = nullptr;
  CLibraryCommands* commands_ = nullptr;
  std::vector<std::string> errors_;
};

TEST_F(ViewCommandsTest, ARightClickOnARecordingOffersItsCommandsAndTheDeleteButtonAsks) {
  auto request = Recording("C:\\Rec", "ニュース");
  view_->RegistoryNewContent(&request);
  CLibraryContentsWnd* contents = Loaded();
  ASSERT_EQ(contents->GetCount(), 1);
  const std::int32_t key = contents->GetEntry(0)->key;

  plat::ui::SetScreenDriven(true);
  kit::testing::StartSteps({[] {
    kit::testing::Press(VK_ESCAPE);  // closes the menu
    return true;
  }});
  Click(Centre(contents->Item(0)->m_hWnd), WM_RBUTTONDOWN);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !commands_->LastMenu().empty(); }, [] { Pump(); }));
  std::vector<UINT> ids;
  for (const MenuEntry& e : commands_->LastMenu()) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<UINT>{6010, 6001, 6002, 6016, 6013, 6012}));
  EXPECT_EQ(commands_->SelectedKey(), key);

  // The delete button on the selected item: the dialog, the files chosen, the file gone.
  contents->SelectIndex(0);
  std::string caption;
  kit::testing::StartSteps({[&] {
                              HWND d = GetActiveWindow();
                              caption = GetWindowTextString(d);
                              Click(Centre(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles)));
                              return true;
                            },
                            [&] {
                              HWND d = GetActiveWindow();
                              if (SendMessage(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles), BM_GETCHECK, 0, 0) != BST_CHECKED)
                                return false;
                              PostMessage(d, WM_COMMAND, IDOK, 0);
                              return true;
                            }});
  view_->SendMessage(WM_COMMAND, 15, 0);
  EXPECT_EQ(caption, "ファイル削除");
  EXPECT_EQ(contents->GetCount(), 0);
  EXPECT_FALSE(plat::fs::Exists("C:\\Rec\\ニュース.mpg"));
  EXPECT_TRUE(view_->GetCatalog()->Contents().empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ViewCommandsTest, ARecordingThatCannotBeFiledIsReported) {
  auto request = Recording("C:\\Rec\nLine", "ドラマ");  // a folder name the catalogue file cannot hold
  errors_.clear();
  view_->RegistoryNewContent(&request);
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.back().find("ライブラリに登録できませんでした"), std::string::npos) << errors_.back();
  EXPECT_TRUE(plat::fs::Exists(request.files[0]));  // the recording stays where it is
}

// The list page beside the video: its delete, details and disc buttons reach these commands,
// and the commands that change the shown contents keep its rows in step.
TEST_F(ViewCommandsTest, TheListPageRunsTheCommandsAndFollowsTheirChanges) {
  for (const char* title : {"ニュース", "ドラマ", "映画"}) {
    auto request = Recording("C:\\Rec", title);
    view_->RegistoryNewContent(&request);
  }
  CLibraryContentsWnd* contents = Loaded();
  ASSERT_EQ(contents->GetCount(), 3);
  auto keyOf = [&](const std::string& title) {
    for (int i = 0; i < contents->GetCount(); ++i)
      if (contents->GetEntry(i)->title == title) return contents->GetEntry(i)->key;
    return -1;
  };
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, true);
  ASSERT_TRUE(page.Create());
  page.ShowWindow(SW_SHOW);
  Pump();
  ASSERT_EQ(view_->ListPage(), &page);
  ASSERT_EQ(page.RowTitles().size(), 3u);
  auto sortedRows = [&] {
    auto rows = page.RowTitles();
    std::sort(rows.begin(), rows.end());
    return rows;
  };

  // Details: the dialog shows the row's texts.
  page.SelectEntry(keyOf("ドラマ"));
  std::string shownTitle;
  kit::testing::StartSteps({[&] {
    HWND d = GetActiveWindow();
    if (!GetDlgItem(d, CLibraryDetailDlg::kTitle)) return false;
    shownTitle = GetWindowTextString(GetDlgItem(d, CLibraryDetailDlg::kTitle));
    PostMessage(d, WM_COMMAND, IDOK, 0);
    return true;
  }});
  page.SendMessage(WM_COMMAND, CLibraryListDlg::kIdDetails, 0);
  EXPECT_EQ(shownTitle, "ドラマ");

  // Delete from the page: asked, the files go, the grid and the page lose the content.
  kit::testing::StartSteps({[&] {
                              HWND d = GetActiveWindow();
                              if (!GetDlgItem(d, CLibraryDeleteDlg::kWithFiles)) return false;
                              Click(Centre(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles)));
                              return true;
                            },
                            [&] {
                              HWND d = GetActiveWindow();
                              if (SendMessage(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles), BM_GETCHECK, 0, 0) != BST_CHECKED)
                                return false;
                              PostMessage(d, WM_COMMAND, IDOK, 0);
                              return true;
                            }});
  page.SendMessage(WM_COMMAND, CLibraryListDlg::kIdDelete, 0);
  EXPECT_FALSE(plat::fs::Exists("C:\\Rec\\ドラマ.mpg"));
  EXPECT_EQ(keyOf("ドラマ"), -1);
  EXPECT_EQ(sortedRows(), (std::vector<std::string>{"ニュース", "映画"}));

  // Delete from the view's button: the page's row goes too.
  contents->SelectById(keyOf("映画"));
  kit::testing::StartSteps({[&] {
    HWND d = GetActiveWindow();
    if (!GetDlgItem(d, CLibraryDeleteDlg::kWithFiles)) return false;
    PostMessage(d, WM_COMMAND, IDOK, 0);
    return true;
  }});
  view_->SendMessage(WM_COMMAND, 15, 0);
  EXPECT_EQ(sortedRows(), (std::vector<std::string>{"ニュース"}));

  // Rename from the menu: the page shows the new title.
  plat::ui::SetScreenDriven(true);
  kit::testing::StartSteps({[] {
    kit::testing::Press(VK_ESCAPE);
    return true;
  }});
  Click(Centre(contents->Item(0)->m_hWnd), WM_RBUTTONDOWN);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !commands_->LastMenu().empty(); }, [] { Pump(); }));
  kit::testing::StartSteps({[&] {
    HWND d = GetActiveWindow();
    HWND edit = GetDlgItem(d, CNameEditDlg::IDC_NAME_EDIT);
    if (!edit) return false;
    SetWindowText(edit, "特番");
    PostMessage(d, WM_COMMAND, IDOK, 0);
    return true;
  }});
  commands_->OnLibraryCommand(kCmdRenameContent);
  EXPECT_EQ(page.RowTitles(), (std::vector<std::string>{"特番"}));
  EXPECT_TRUE(errors_.empty());
  page.DestroyWindow();
}

}  // namespace
}  // namespace libactions
