// The commands on a real library view: the menu a right click opens over a recording, the
// delete button with its dialog, and a recording that cannot be filed being reported.
#include "app/screens/library/actions/library_view_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "app/common/kit/popups/tests/dialog_steps.h"
#include "app/common/settings/settings_readers.h"
#include "app/common/kit/popups/name_edit_dlg.h"
#include "app/screens/library/actions/library_dialogs.h"
#include "app/screens/library/actions/picture_turn.h"
#include "app/screens/library/views/link_windows.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "app/screens/library/views/tests/play_sink.h"
#include "app/screens/library/views/list_page/tests/fake_library_list_host.h"
#include "platform/base/text.h"
#include "platform/framework/dialog.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/gfx/dc.h"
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
    BeforeView();
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, 0, nullptr);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CLibraryView);
    view_ = static_cast<CLibraryView*>(fw::CreateView(&context, CWnd::FromHandle(parent_), 0xE901, CRect(0, 0, 1024, 700)));
    ASSERT_NE(view_, nullptr);
    auto commands = std::make_unique<CLibraryCommands>(*view_, output_);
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
  // Until the view's timer has copied the shown grid into the list page.
  void WaitForPage() {
    Pump();
    ASSERT_TRUE(plat::testing::WaitUntil([this] { return view_->FillCursor() < 0; }, [] { Pump(); }));
  }
  // Answers the delete dialog that opens next: the files too, then OK; its caption noted.
  static void DeleteWithFiles(std::string* caption = nullptr) {
    kit::testing::StartSteps({[caption] {
                                HWND d = GetActiveWindow();
                                if (!GetDlgItem(d, CLibraryDeleteDlg::kWithFiles)) return false;
                                if (caption) *caption = GetWindowTextString(d);
                                Click(Centre(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles)));
                                return true;
                              },
                              [] {
                                HWND d = GetActiveWindow();
                                if (SendMessage(GetDlgItem(d, CLibraryDeleteDlg::kWithFiles), BM_GETCHECK, 0, 0) !=
                                    BST_CHECKED)
                                  return false;
                                PostMessage(d, WM_COMMAND, IDOK, 0);
                                return true;
                              }});
  }
  // What a fixture sets up before the view is made.
  virtual void BeforeView() {}
  // Answers the name dialog that opens next with `name` and OK.
  static std::function<bool()> AnswerName(std::string name) {
    return [name] {
      HWND d = GetActiveWindow();
      HWND edit = GetDlgItem(d, CNameEditDlg::IDC_NAME_EDIT);
      if (!edit) return false;
      SetWindowText(edit, name.c_str());
      PostMessage(d, WM_COMMAND, IDOK, 0);
      return true;
    };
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
  // Finished recordings of these titles filed in "C:\Rec" and shown.
  CLibraryContentsWnd* FileRecordings(std::initializer_list<const char*> titles) {
    for (const char* title : titles) {
      auto request = Recording("C:\\Rec", title);
      view_->RegistoryNewContent(&request);
    }
    CLibraryContentsWnd* contents = Loaded();
    EXPECT_EQ(contents->GetCount(), int(titles.size()));
    return contents;
  }
  // Shows the category `folder` of genre `genre` (its catalogue `catalog`, or the genre's own
  // when null): its contents, loaded.
  CLibraryContentsWnd* ShowCategory(int genre, catalogue::CLibraryCatalog* catalog, std::int32_t folder) {
    EXPECT_TRUE(view_->SelectGenre(genre));
    CLibraryCategoryWnd* category = view_->GetCategoryWnd();
    category->FillFromCatalogue(catalog ? catalog : view_->GetCatalog(), TRUE);
    category->SelectItem(folder);
    view_->SendMessage(WM_LIBRARY_CATEGORY, 0, 0);
    return Loaded();
  }
  // Opens the menu over the first item (closed again at once): the commands act on it.
  void MenuOverFirstItem() {
    plat::ui::SetScreenDriven(true);
    kit::testing::StartSteps({[] {
      kit::testing::Press(VK_ESCAPE);
      return true;
    }});
    Click(Centre(view_->GetContentsWnd()->Item(0)->m_hWnd), WM_RBUTTONDOWN);
    ASSERT_TRUE(plat::testing::WaitUntil([&] { return !commands_->LastMenu().empty(); }, [] { Pump(); }));
    plat::ui::SetScreenDriven(false);
  }
  HWND parent_ = nullptr;
  libview::testing::FakeLibraryListHost output_;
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
  // With the video view offering its TV output, the menu offers the external output too.
  output_.tvOut = true;
  plat::ui::SetScreenDriven(true);
  kit::testing::StartSteps({[] {
    kit::testing::Press(VK_ESCAPE);
    return true;
  }});
  Click(Centre(contents->Item(0)->m_hWnd), WM_RBUTTONDOWN);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return commands_->LastMenu().size() == ids.size() + 1; }, [] { Pump(); }));
  plat::ui::SetScreenDriven(false);
  ids.clear();
  for (const MenuEntry& e : commands_->LastMenu()) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<UINT>{6010, 6001, 6002, 6016, 6013, 6012, 6003}));

  // The delete button on the selected item: the dialog, the files chosen, the file gone.
  contents->SelectIndex(0);
  std::string caption;
  DeleteWithFiles(&caption);
  view_->SendMessage(WM_COMMAND, 15, 0);
  EXPECT_EQ(caption, "ファイル削除");
  EXPECT_EQ(contents->GetCount(), 0);
  EXPECT_FALSE(plat::fs::Exists("C:\\Rec\\ニュース.mpg"));
  EXPECT_TRUE(view_->GetCatalog()->Contents().empty());
  EXPECT_TRUE(errors_.empty());
}

// Deleting with files when the catalogue cannot be saved (another program saved it since):
// said, and nothing deleted, so the saved catalogue never names files that are gone.
TEST_F(ViewCommandsTest, ADeletionThatCannotBeSavedSaysSoAndKeepsTheFiles) {
  auto request = Recording("C:\\Rec", "ニュース");
  view_->RegistoryNewContent(&request);
  CLibraryContentsWnd* contents = Loaded();
  ASSERT_EQ(contents->GetCount(), 1);
  catalogue::CLibraryCatalog* catalog = view_->GetCatalog();
  const std::string saved = *plat::fs::ReadFile(catalog->Path());
  ASSERT_TRUE(plat::fs::WriteFileAtomic(catalog->Path(), saved + "\n"));  // another program's save
  contents->SelectIndex(0);
  DeleteWithFiles();
  view_->SendMessage(WM_COMMAND, 15, 0);
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ(errors_.back(), kNotRemoved);
  EXPECT_TRUE(plat::fs::Exists(request.files[0]));
  EXPECT_EQ(contents->GetCount(), 1);
  ASSERT_EQ(catalog->Contents().size(), 1u);
  EXPECT_EQ(catalog->GetContentFiles(catalog->Contents()[0].key).size(), 1u);
}

// A turn that fails (the file is no picture) says so and changes nothing.
TEST_F(ViewCommandsTest, AFailedTurnSaysSo) {
  catalogue::CLibraryCatalog* images = view_->GetCatalog(3);
  ASSERT_NE(images, nullptr);
  plat::fs::CreateDirectories("C:\\Pics");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Pics\\broken.jpg", "not a picture"));
  const std::int32_t folder = images->AddFolder("C:\\Pics", "ローカルディスク", "Pics");
  catalogue::CCatalogContent content;
  content.title = "broken";
  content.fileName = "broken.jpg";
  content.fileCount = 1;
  ASSERT_GE(images->RegisterContent({"C:\\Pics\\broken.jpg"}, content, {}, folder), 0);
  CLibraryContentsWnd* contents = ShowCategory(3, images, folder);
  ASSERT_EQ(contents->GetCount(), 1);
  contents->SelectIndex(0);
  errors_.clear();
  view_->SendMessage(WM_COMMAND, 18, 0);  // 右回転
  EXPECT_EQ(errors_, std::vector<std::string>{kTurnFailed});
  EXPECT_EQ(*plat::fs::ReadFile("C:\\Pics\\broken.jpg"), "not a picture");
  EXPECT_EQ(plat::fs::FindFiles("C:\\Pics\\*").size(), 1u);
}

// "外部出力" plays the recording to the TV output, and only there: it is not opened in the
// library first.
TEST_F(ViewCommandsTest, TheExternalOutputOpensTheRecordingOnce) {
  CLibraryContentsWnd* contents = FileRecordings({"ニュース", "ドラマ"});
  ASSERT_EQ(contents->GetCount(), 2);
  contents->SelectIndex(1);
  libview::testing::PlaySink sink;
  view_->Connect(sink.m_hWnd, 0);
  sink.got.clear();  // the shown genre's code
  MenuOverFirstItem();
  commands_->OnLibraryCommand(kCmdExternalOutput);
  Pump();
  EXPECT_EQ(sink.Codes(), std::vector<int>{catalogue::kPlayTvOut});
  ASSERT_FALSE(sink.got.empty());
  EXPECT_EQ(std::get<1>(sink.got[0]), contents->GetEntry(0)->path);
  EXPECT_EQ(contents->GetSelectedIndex(), 0);
}

// "DVD-VR変換" hands the recording's file and title to the video side once, the view busy
// meanwhile (an open then returns at once); a recording whose file record is gone is said.
TEST_F(ViewCommandsTest, ARecordingGoesToTheConversionWithItsTitle) {
  CLibraryContentsWnd* contents = FileRecordings({"ニュース", "ドラマ"});
  ASSERT_EQ(contents->GetCount(), 2);
  contents->SelectIndex(1);
  libview::testing::PlaySink sink;
  int openedMeanwhile = -1;
  sink.during = [&](int) { openedMeanwhile = view_->PlayContent(0); };
  view_->Connect(sink.m_hWnd, 0);
  sink.got.clear();  // the shown genre's code
  MenuOverFirstItem();
  const catalogue::CLibraryContentInfo first = *contents->GetEntry(0);
  commands_->OnLibraryCommand(kCmdConvertVr);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0], std::make_tuple(int(catalogue::kPlayConvertVr), first.path, first.title));
  EXPECT_EQ(openedMeanwhile, 1) << "the open during the conversion's request was refused";
  EXPECT_EQ(contents->GetSelectedIndex(), 0);
  EXPECT_EQ(view_->IsBusy(), 0);
  // Its part record gone: said, nothing sent.
  while (view_->GetCatalog()->PartQuery().Remove(first.key)) {}
  commands_->OnLibraryCommand(kCmdConvertVr);
  EXPECT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(errors_, std::vector<std::string>{CLibraryView::kPartMissing});
}

// A turned picture is shown turned, under the turned copy's name, still selected; turning
// it does not open it.
TEST_F(ViewCommandsTest, TurningAPictureShowsItTurnedWithoutOpeningIt) {
  catalogue::CLibraryCatalog* images = view_->GetCatalog(3);
  ASSERT_NE(images, nullptr);
  plat::fs::CreateDirectories("C:\\Pics");
  ASSERT_EQ(std::system(("convert -size 200x100 xc:red '" + plat::fs::ToHostPath("C:\\Pics\\a.jpg") + "'").c_str()), 0);
  const std::int32_t folder = images->AddFolder("C:\\Pics", "ローカルディスク", "Pics");
  catalogue::CCatalogContent content;
  content.title = "a";
  content.fileCount = 1;
  content.thumbnailFolder = "C:\\Program\\image";
  const std::int32_t key = images->RegisterContent({"C:\\Pics\\a.jpg"}, content, {}, folder);
  ASSERT_GE(key, 0);
  CLibraryContentsWnd* contents = ShowCategory(3, nullptr, folder);
  ASSERT_EQ(contents->GetCount(), 1);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !contents->ThumbnailsPending(); }, [] { Pump(); }));
  // A wide picture: white above it, red across the middle.
  const auto red = [&](int x, int y) {
    const gfx::Canvas* c = gfx::CanvasOf(contents->Item(0)->ThumbnailBitmap());
    return c && (gfx::ColorFromPixel(c->at(x, y)) & 0xFF) > 0xC0 && ((gfx::ColorFromPixel(c->at(x, y)) >> 8) & 0xFF) < 0x40;
  };
  EXPECT_FALSE(red(46, 5));
  EXPECT_TRUE(red(5, 46));
  libview::testing::PlaySink sink;
  view_->Connect(sink.m_hWnd, 0);
  sink.got.clear();  // the shown genre's code
  view_->SendMessage(WM_COMMAND, 18, 0);  // 右回転
  Loaded();
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !contents->ThumbnailsPending(); }, [] { Pump(); }));
  EXPECT_TRUE(sink.got.empty()) << "turning opened the picture";
  ASSERT_EQ(contents->GetCount(), 1);
  EXPECT_EQ(contents->GetEntry(0)->name, "RT_a.jpg");
  EXPECT_EQ(contents->GetEntry(0)->path, "C:\\Pics\\RT_a.jpg");
  EXPECT_EQ(contents->GetSelectedIndex(), 0);
  // Tall now: red down the middle, white beside it.
  EXPECT_TRUE(red(46, 5));
  EXPECT_FALSE(red(5, 46));
  EXPECT_TRUE(plat::fs::Exists("C:\\Program\\image\\RT_a_" + std::to_string(key) + ".dat"));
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
  CLibraryContentsWnd* contents = FileRecordings({"ニュース", "ドラマ", "映画"});
  ASSERT_EQ(contents->GetCount(), 3);
  auto keyOf = [&](const std::string& title) {
    for (int i = 0; i < contents->GetCount(); ++i)
      if (contents->GetEntry(i)->title == title) return contents->GetEntry(i)->key;
    return -1;
  };
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, true);
  ASSERT_TRUE(page.Create());
  page.ShowWindow(SW_SHOW);
  WaitForPage();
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
  DeleteWithFiles();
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
  MenuOverFirstItem();
  kit::testing::StartSteps({AnswerName("特番")});
  commands_->OnLibraryCommand(kCmdRenameContent);
  EXPECT_EQ(page.RowTitles(), (std::vector<std::string>{"特番"}));
  EXPECT_TRUE(errors_.empty());
  page.DestroyWindow();
}

// A renamed content's row is written again where it stands: the page the user sorted stays
// sorted as it was.
TEST_F(ViewCommandsTest, ARenameKeepsTheListPagesOrder) {
  ASSERT_EQ(FileRecordings({"あ", "い", "う"})->GetCount(), 3);
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(page.Create());
  page.ShowWindow(SW_SHOW);
  WaitForPage();
  ASSERT_EQ(view_->ListPage(), &page);
  page.SortByColumn(0);
  page.SortByColumn(0);  // the titles descending
  ASSERT_EQ(page.RowTitles(), (std::vector<std::string>{"う", "い", "あ"}));
  MenuOverFirstItem();  // "あ"
  kit::testing::StartSteps({AnswerName("ん")});
  commands_->OnLibraryCommand(kCmdRenameContent);
  EXPECT_EQ(page.RowTitles(), (std::vector<std::string>{"う", "い", "ん"}));
  EXPECT_EQ(page.SortColumn(), 0);
  EXPECT_EQ(page.SortDirection(), -1);
  page.DestroyWindow();
}

// The list page keeps a copy of each row's record: a mark, expiry or resume change made from
// the menu or after playback reaches that copy too, not only the grid's.
TEST_F(ViewCommandsTest, MarksExpiryAndResumeChangesReachTheListPagesRecord) {
  CLibraryContentsWnd* contents = FileRecordings({"ニュース"});
  const std::int32_t key = contents->GetEntry(0)->key;
  const std::string path = contents->GetEntry(0)->path;
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(page.Create());
  page.ShowWindow(SW_SHOW);
  WaitForPage();
  ASSERT_EQ(view_->ListPage(), &page);
  const catalogue::CLibraryContentInfo* record = page.RecordOf(key);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->unwatched, 1);
  ASSERT_EQ(record->expiryDays, 7);
  const auto answerYes = [] {
    kit::testing::StartSteps({[] {
      kit::testing::Press(VK_RETURN);  // Yes, the box's default
      return true;
    }});
  };

  MenuOverFirstItem();
  answerYes();
  commands_->OnLibraryCommand(kCmdToggleUnwatched);
  ASSERT_NE(page.RecordOf(key), nullptr);
  EXPECT_EQ(page.RecordOf(key)->unwatched, 0);

  MenuOverFirstItem();
  answerYes();
  commands_->OnLibraryCommand(kCmdCancelExpiry);
  EXPECT_EQ(page.RecordOf(key)->expiryDays, 0);

  commands_->SaveResumePosition(path, 30, 100, false);
  EXPECT_EQ(page.RecordOf(key)->resume, 30);
  // What the page holds is what the catalogue now says.
  catalogue::CCatalogContent stored;
  ASSERT_TRUE(view_->GetCatalog()->GetContent(key, &stored, 1));
  EXPECT_EQ(stored.unwatched, 0);
  EXPECT_EQ(stored.expiryDays, 0);
  EXPECT_EQ(stored.resume, 30);
  EXPECT_TRUE(errors_.empty());
  page.DestroyWindow();
}

// The catalogues ask (a disc to insert) and tell only while a command the user gave runs: the
// rescan button asks for the category's disc. The program's own work stays silent: a second
// view over the same files, as the program makes when it builds a new window set, saving a
// catalogue the first one saved meanwhile, neither asks nor tells.
TEST_F(ViewCommandsTest, OnlyTheUsersCommandsAskForADisc) {
  catalogue::CLibraryCatalog* films = view_->GetCatalog(catalogue::kGenreVideos);
  ASSERT_NE(films, nullptr);
  plat::fs::CreateDirectories("C:\\Films");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Films\\a.mpg", "x"));
  const std::int32_t id = films->AddFolder("C:\\Films", "ローカルディスク", "Films");
  ASSERT_GT(id, 0);
  // The drive holds another disc now: its serial differs from the one filed.
  catalogue::CCatalogNode node;
  ASSERT_TRUE(films->NodeQuery().GetNode(id, &node));
  catalogue::CCatalogDisk want;
  want.key = node.diskKey;
  ASSERT_TRUE(films->DiskQuery().Find(catalogue::kFieldKey, want, 1));
  catalogue::CCatalogDisk disk = films->DiskQuery().Current();
  disk.serial += 1;
  ASSERT_TRUE(films->DiskQuery().Update(catalogue::kDiskSerial, disk));
  ASSERT_TRUE(films->Save());
  ShowCategory(catalogue::kGenreVideos, nullptr, id);

  std::vector<std::string> asked;
  struct StepsEnd {
    ~StepsEnd() { kit::testing::StartSteps({}); }  // no step outlives what it notes in
  } stepsEnd;
  const auto noteAndCancel = [&asked] {
    kit::testing::StartSteps({[&asked] {
      const std::string text = kit::testing::BoxText(nullptr);
      if (text.empty()) return false;
      asked.push_back(text);
      kit::testing::Press(VK_ESCAPE);
      return true;
    }});
  };
  noteAndCancel();
  view_->SendMessage(WM_COMMAND, 14, 0);  // 更新
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("「ローカルディスク」ディスクをセットしてやり直してください"), std::string::npos) << asked[0];
  EXPECT_TRUE(films->Contents().empty()) << "nothing scanned from the wrong disc";

  // The program's own work: the check itself answers no, and nobody is asked.
  noteAndCancel();
  EXPECT_FALSE(films->CheckFolderMedia(id, false, true, false));
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CLibraryView);
  auto* other = static_cast<CLibraryView*>(fw::CreateView(&context, CWnd::FromHandle(parent_), 0xE902, CRect(0, 0, 1024, 700)));
  ASSERT_NE(other, nullptr);
  other->Reload();
  Pump();
  auto request = Recording("C:\\Rec", "ニュース");
  view_->RegistoryNewContent(&request);  // saved by the first view
  other->SaveState();                    // the second cannot save over it
  Pump();
  other->DestroyWindow();
  Pump();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST(ContentDragStart, AClickStaysWithinFivePixelsOfThePress) {
  struct Case {
    CPoint now;
    bool leaves;
  } const cases[] = {{{100, 100}, false}, {{105, 95}, false}, {{106, 100}, true},
                     {{100, 94}, true},   {{95, 105}, false}, {{94, 106}, true}};
  for (const Case& c : cases) EXPECT_EQ(libview::LeavesClickRect({100, 100}, c.now), c.leaves) << c.now.x << "," << c.now.y;
}

// A film dragged from its category onto another button of the strip: its file moves there and
// the content is filed there; onto its own button nothing moves and the user is told; a
// press and release without moving is a click that selects the item.
TEST_F(ViewCommandsTest, DraggingAnItemOntoAnotherCategoryMovesIt) {
  catalogue::CLibraryCatalog* films = view_->GetCatalog(2);
  ASSERT_NE(films, nullptr);
  plat::fs::CreateDirectories("C:\\Films");
  plat::fs::CreateDirectories("C:\\Other");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Films\\trip.mpg", std::string(2048, 'f')));
  const std::int32_t from = films->AddFolder("C:\\Films", "ローカルディスク", "Films");
  const std::int32_t to = films->AddFolder("C:\\Other", "ローカルディスク", "Other");
  catalogue::CCatalogContent content;
  content.title = "trip";
  content.fileCount = 1;
  ASSERT_GE(films->RegisterContent({"C:\\Films\\trip.mpg"}, content, {}, from), 0);
  CLibraryContentsWnd* contents = ShowCategory(2, films, from);
  CLibraryCategoryWnd* category = view_->GetCategoryWnd();
  ASSERT_EQ(contents->GetCount(), 1);
  Pump();
  HWND picture = contents->Item(0)->Image().m_hWnd;
  auto button = [&](std::int32_t id) { return category->Button(category->IndexOfId(id))->m_hWnd; };

  // A click: selected, nothing moved.
  Click(Centre(picture));
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetSelectedEntry() != nullptr; }, [] { Pump(); }));
  EXPECT_EQ(view_->DragState(), CContentDrag::kIdle);

  // Onto its own category: told, nothing moved.
  Drag(Centre(picture), Centre(button(from)));
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !errors_.empty(); }, [] { Pump(); }));
  EXPECT_EQ(errors_.back(), "移動元と同じフォルダには移動できません.");
  EXPECT_TRUE(plat::fs::Exists("C:\\Films\\trip.mpg"));
  EXPECT_EQ(contents->GetCount(), 1);

  // Onto the other one: moved and filed there.
  errors_.clear();
  Drag(Centre(picture), Centre(button(to)));
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 0; }, [] { Pump(); }));
  EXPECT_EQ(view_->DragState(), CContentDrag::kIdle);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_FALSE(plat::fs::Exists("C:\\Films\\trip.mpg"));
  EXPECT_TRUE(plat::fs::Exists("C:\\Other\\trip.mpg"));
  ASSERT_EQ(films->Contents().size(), 1u);
  ASSERT_EQ(films->GetContentFiles(films->Contents()[0].key).size(), 1u);
  EXPECT_EQ(films->GetContentFiles(films->Contents()[0].key)[0].folder, "C:\\Other");
}

// Folders and contents share the node ids, which only grow: in a catalogue of 20,000
// contents a folder filed afterwards has an id far above the strip's control ids. Its button
// is there, and a click, the menu and a drop on it reach that category.
TEST_F(ViewCommandsTest, ACategoryFiledAfterTwentyThousandContentsAnswersLikeAnyOther) {
  catalogue::CLibraryCatalog* films = view_->GetCatalog(2);
  ASSERT_NE(films, nullptr);
  for (const char* folder : {"C:\\Films", "C:\\New", "C:\\Other"}) plat::fs::CreateDirectories(folder);
  const std::int32_t old = films->AddFolder("C:\\Films", "ローカルディスク", "Films");
  for (int i = 0; i < 20000; ++i) {
    catalogue::CCatalogContent content;
    content.title = "film" + std::to_string(i);
    content.fileCount = 1;
    ASSERT_GE(films->RegisterContent({"C:\\Films\\film" + std::to_string(i) + ".mpg"}, content, {}, old), 0);
  }
  const std::int32_t fresh = films->AddFolder("C:\\New", "ローカルディスク", "New");
  const std::int32_t other = films->AddFolder("C:\\Other", "ローカルディスク", "Other");
  ASSERT_GT(fresh, 20000);
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\New\\trip.mpg", std::string(2048, 'f')));
  catalogue::CCatalogContent content;
  content.title = "trip";
  content.fileCount = 1;
  ASSERT_GE(films->RegisterContent({"C:\\New\\trip.mpg"}, content, {}, fresh), 0);
  ASSERT_TRUE(view_->SelectGenre(2));
  CLibraryCategoryWnd* category = view_->GetCategoryWnd();
  ASSERT_EQ(category->FillFromCatalogue(films, TRUE), 3);
  category->SelectItem(old);
  Pump();

  // A click on the new category's button shows its contents.
  ASSERT_NE(category->ButtonOfId(fresh), nullptr);
  Click(Centre(category->ButtonOfId(fresh)));
  Pump();
  int checked = -1;
  category->GetCheckedItem(&checked, nullptr);
  EXPECT_EQ(checked, fresh);
  CLibraryContentsWnd* contents = Loaded();
  ASSERT_EQ(contents->GetCount(), 1);
  EXPECT_EQ(contents->GetEntry(0)->title, "trip");

  // Its menu renames that category.
  plat::ui::SetScreenDriven(true);
  kit::testing::StartSteps({[] {
    kit::testing::Press(VK_ESCAPE);
    return true;
  }});
  Click(Centre(category->ButtonOfId(fresh)), WM_RBUTTONDOWN);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !commands_->LastMenu().empty(); }, [] { Pump(); }));
  EXPECT_EQ(commands_->LastMenu(), CategoryMenu());
  EXPECT_EQ(commands_->SelectedKey(), fresh);
  plat::ui::SetScreenDriven(false);

  // An item dropped on another new category moves there.
  Pump();
  Drag(Centre(contents->Item(0)->Image().m_hWnd), Centre(category->ButtonOfId(other)));
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 0; }, [] { Pump(); }));
  EXPECT_TRUE(plat::fs::Exists("C:\\Other\\trip.mpg"));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The links genre on screen: a link added, edited, dragged to another category and deleted,
// each kept in the links file.
class LinkCommandsTest : public ViewCommandsTest {
 protected:
  void BeforeView() override {
    ASSERT_TRUE(settings::SetRegDword(settings::kMachineKey, "m_LinkSupport", 1));
    ASSERT_TRUE(settings::GetUserDataFolder(user_));
    plat::fs::CreateDirectories(user_);
    ASSERT_TRUE(plat::fs::WriteFileAtomic(user_ + "\\FenLinks.dat",
                                          "#Category\r\nN: News\r\n#Item\r\nF: http://a.example/\r\nC: A\r\n"
                                          "#Category\r\nN: Tools\r\n"));
  }
  void TearDown() override {
    ViewCommandsTest::TearDown();
    settings::SetRegDword(settings::kMachineKey, "m_LinkSupport", 0);
  }
  std::string LinksFile() { return plat::fs::ReadFile(user_ + "\\FenLinks.dat").value_or(""); }
  // Fills the link dialog's texts (the picture's too when given) and presses OK.
  static std::function<bool()> FillLinkDialog(std::string title, std::string url, std::string* shownTitle = nullptr,
                                              std::string image = {}) {
    return [=] {
      HWND d = GetActiveWindow();
      HWND t = GetDlgItem(d, CLinkItemDlg::kTitle);
      if (!t) return false;
      if (shownTitle) *shownTitle = GetWindowTextString(t);
      SetWindowText(t, title.c_str());
      SetWindowText(GetDlgItem(d, CLinkItemDlg::kUrl), url.c_str());
      if (!image.empty()) SetWindowText(GetDlgItem(d, CLinkItemDlg::kImage), image.c_str());
      PostMessage(d, WM_COMMAND, IDOK, 0);
      return true;
    };
  }
  std::string user_;
};

TEST_F(LinkCommandsTest, LinksAreAddedEditedMovedAndDeleted) {
  ASSERT_TRUE(view_->SelectGenre(5));
  CLibraryCategoryWnd* category = view_->GetCategoryWnd();
  ASSERT_EQ(category->GetCount(), 2);
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 1; }, [] { Pump(); }));
  auto titles = [&] {
    std::vector<std::string> t;
    for (int i = 0; i < contents->GetCount(); ++i) t.push_back(contents->GetEntry(i)->title);
    return t;
  };

  kit::testing::StartSteps({FillLinkDialog("B", "http://b.example/")});
  commands_->OnLibraryCommand(kCmdAddLink);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 2; }, [] { Pump(); }));
  EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B"}));
  EXPECT_NE(LinksFile().find("F: http://b.example/"), std::string::npos);

  // Edited from the menu over the item: the dialog shows the link, the item its new texts.
  plat::ui::SetScreenDriven(true);
  kit::testing::StartSteps({[] {
    kit::testing::Press(VK_ESCAPE);
    return true;
  }});
  Click(Centre(contents->Item(1)->m_hWnd), WM_RBUTTONDOWN);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !commands_->LastMenu().empty(); }, [] { Pump(); }));
  EXPECT_EQ(commands_->LastMenu().front().id, UINT(kCmdEditLink));
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(page.Create());
  WaitForPage();
  page.SortByColumn(0);
  page.SortByColumn(0);  // descending
  ASSERT_EQ(page.RowTitles(), (std::vector<std::string>{"B", "A"}));
  std::string shown;
  kit::testing::StartSteps({FillLinkDialog("B2", "http://b2.example/", &shown)});
  commands_->OnLibraryCommand(kCmdEditLink);
  EXPECT_EQ(shown, "B");
  EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B2"}));
  EXPECT_EQ(page.RowTitles(), (std::vector<std::string>{"B2", "A"})) << "the page keeps its order";
  EXPECT_EQ(page.SortDirection(), -1);
  page.DestroyWindow();
  EXPECT_EQ(contents->GetEntry(1)->name, "http://b2.example/");
  EXPECT_NE(LinksFile().find("F: http://b2.example/"), std::string::npos);
  plat::ui::SetScreenDriven(false);

  // Dragged onto "Tools": gone from "News", there in "Tools".
  const std::int32_t key = contents->GetEntry(0)->key;
  int news = -1;
  category->GetCheckedItem(&news, nullptr);
  const int tools = category->Button(1)->GetDlgCtrlID();
  commands_->OnLibraryDrop(tools, news, key);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return titles() == std::vector<std::string>{"B2"}; }, [] { Pump(); }));
  ASSERT_EQ(view_->GetLinks()->GetCategory(1)->items.size(), 1u);
  EXPECT_EQ(view_->GetLinks()->GetCategory(1)->items[0]->target, "http://a.example/");
  EXPECT_TRUE(errors_.empty());

  // Deleted (the question is answered OK here).
  EXPECT_TRUE(commands_->DeleteContent(contents->GetEntry(0)->key, true));
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 0; }, [] { Pump(); }));
  EXPECT_EQ(LinksFile().find("b2.example"), std::string::npos);
}

// A link's picture, a JPEG or a bitmap (the dialog offers both), is its item's thumbnail,
// and an edit that gives the link another picture shows that one at once.
TEST_F(LinkCommandsTest, ALinksPictureIsShownAlsoABitmapAndAlsoAfterAnEdit) {
  plat::fs::CreateDirectories("C:\\Pics");
  for (const char* picture : {"C:\\Pics\\blue.bmp", "C:\\Pics\\red.jpg"})
    ASSERT_EQ(std::system(("convert -size 120x60 xc:" + std::string(std::strstr(picture, "blue") ? "blue" : "red") +
                           " '" + plat::fs::ToHostPath(picture) + "'").c_str()),
              0);
  ASSERT_TRUE(view_->SelectGenre(5));
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 1; }, [] { Pump(); }));
  const auto colour = [&](int index) -> COLORREF {
    if (!plat::testing::WaitUntil([&] { return !contents->ThumbnailsPending(); }, [] { Pump(); })) return 0;
    HBITMAP picture = contents->Item(index)->ThumbnailBitmap();
    return picture ? gfx::ColorFromPixel(gfx::CanvasOf(picture)->at(46, 46)) : RGB(1, 2, 3);
  };
  const libview::Thumbnail icon = CLinkContentsWnd::IconThumbnail();
  ASSERT_FALSE(icon.empty());
  const COLORREF iconMiddle = RGB(icon.RgbAt(46, 46) >> 16, (icon.RgbAt(46, 46) >> 8) & 0xFF, icon.RgbAt(46, 46) & 0xFF);
  EXPECT_EQ(colour(0), iconMiddle) << "no picture yet: its icon";
  kit::testing::StartSteps({FillLinkDialog("B", "http://b.example/", nullptr, "C:\\Pics\\blue.bmp")});
  commands_->OnLibraryCommand(kCmdAddLink);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 2; }, [] { Pump(); }));
  EXPECT_EQ(colour(1), RGB(0, 0, 255));

  contents->SelectIndex(1);
  MenuOverFirstItem();
  kit::testing::StartSteps({FillLinkDialog("A", "http://a.example/", nullptr, "C:\\Pics\\red.jpg")});
  commands_->OnLibraryCommand(kCmdEditLink);
  const COLORREF red = colour(0);
  EXPECT_GT(GetRValue(red), 0xE0);
  EXPECT_LT(GetGValue(red), 0x20);
  EXPECT_EQ(contents->GetSelectedIndex(), 1) << "the edit leaves the selection";
  EXPECT_TRUE(errors_.empty());
}

// A link without a picture, or with one that cannot be read, shows its icon in the middle of
// white, never "NO IMAGE".
TEST_F(LinkCommandsTest, ALinkWithoutAPictureShowsItsIcon) {
  plat::fs::CreateDirectories("C:\\Pics");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Pics\\broken.bmp", "not a picture"));
  ASSERT_TRUE(view_->SelectGenre(5));
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 1; }, [] { Pump(); }));
  kit::testing::StartSteps({FillLinkDialog("B", "C:\\Docs\\b.txt", nullptr, "C:\\Pics\\broken.bmp")});
  commands_->OnLibraryCommand(kCmdAddLink);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 2; }, [] { Pump(); }));
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !contents->ThumbnailsPending(); }, [] { Pump(); }));
  Pump();
  const libview::Thumbnail icon = CLinkContentsWnd::IconThumbnail();
  ASSERT_FALSE(icon.empty());
  for (int index : {0, 1}) {  // an address without a picture, a file with a broken one
    SCOPED_TRACE(index);
    HBITMAP picture = contents->Item(index)->ThumbnailBitmap();
    ASSERT_NE(picture, nullptr) << "NO IMAGE";
    const gfx::Canvas* shown = gfx::CanvasOf(picture);
    ASSERT_NE(shown, nullptr);
    int differing = 0, coloured = 0, outside = 0;
    for (int y = 0; y < libview::kThumbSide; ++y)
      for (int x = 0; x < libview::kThumbSide; ++x) {
        const std::uint32_t want = icon.RgbAt(x, y);
        if (gfx::ColorFromPixel(shown->at(x, y)) != RGB(want >> 16, (want >> 8) & 0xFF, want & 0xFF)) ++differing;
        if (want != 0xFFFFFF) {
          ++coloured;
          if (x < 30 || x >= 62 || y < 30 || y >= 62) ++outside;  // the icon is 32 x 32 in the middle
        }
      }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(coloured, 100);
  }
  EXPECT_TRUE(errors_.empty());
}

// A links category is renamed from its menu, kept in the links file; the name of another
// category is refused and said.
TEST_F(LinkCommandsTest, ALinksCategoryIsRenamedFromItsMenu) {
  ASSERT_TRUE(view_->SelectGenre(5));
  CLibraryCategoryWnd* category = view_->GetCategoryWnd();
  ASSERT_EQ(category->GetCount(), 2);
  const auto rename = [&](int index, const char* name) {
    plat::ui::SetScreenDriven(true);
    kit::testing::StartSteps({[] {
      kit::testing::Press(VK_ESCAPE);
      return true;
    }});
    const int id = category->IdOfWindow(category->Button(index)->m_hWnd);
    Click(Centre(category->Button(index)->m_hWnd), WM_RBUTTONDOWN);
    ASSERT_TRUE(plat::testing::WaitUntil([&] { return commands_->SelectedKey() == id; }, [] { Pump(); }));
    plat::ui::SetScreenDriven(false);
    ASSERT_EQ(commands_->LastMenu(), CategoryMenu());
    kit::testing::StartSteps({AnswerName(name)});
    commands_->OnLibraryCommand(kCmdRenameFolder);
  };
  rename(0, "ニュース速報");
  EXPECT_EQ(category->GetItemText(0), "ニュース速報");
  EXPECT_EQ(view_->GetLinks()->GetCategory(0)->name, "ニュース速報");
  EXPECT_NE(LinksFile().find(plat::Utf8ToCp932("N: ニュース速報")), std::string::npos);
  EXPECT_EQ(LinksFile().find("N: News"), std::string::npos);

  // Another category's name: said, nothing changed.
  std::string said;
  category->m_Tell = [&said](const std::string& text) { said = text; };
  rename(1, "ニュース速報");
  EXPECT_EQ(said, CLibraryCategoryWnd::kNameTaken);
  EXPECT_EQ(category->GetItemText(1), "Tools");
  EXPECT_EQ(view_->GetLinks()->GetCategory(1)->name, "Tools");
  EXPECT_TRUE(errors_.empty());
}

// The links genre's add and delete buttons make and remove links categories, kept in the
// links file.
TEST_F(LinkCommandsTest, LinkCategoriesAreAddedAndDeleted) {
  ASSERT_TRUE(view_->SelectGenre(5));
  CLibraryCategoryWnd* category = view_->GetCategoryWnd();
  ASSERT_EQ(category->GetCount(), 2);
  kit::testing::StartSteps({AnswerName("音楽サイト")});
  commands_->OnLibraryCommand(12);
  ASSERT_EQ(category->GetCount(), 3);
  std::string caption;
  category->GetCheckedItem(nullptr, &caption);
  EXPECT_EQ(caption, "音楽サイト") << "the new category is selected";
  EXPECT_NE(LinksFile().find("N: "), std::string::npos);
  ASSERT_EQ(view_->GetLinks()->GetCount(), 3);
  EXPECT_EQ(view_->GetLinks()->GetCategory(2)->name, "音楽サイト");

  // Deleted after the question, answered OK: the collection and the file lose it.
  std::string asked;
  kit::testing::StartSteps({[&] {
    HWND box = GetActiveWindow();
    if (!box || !GetDlgItem(box, 0xFFFF)) return false;
    asked = GetWindowTextString(GetDlgItem(box, 0xFFFF));
    kit::testing::Press(VK_RETURN);
    return true;
  }});
  commands_->OnLibraryCommand(13);
  EXPECT_EQ(asked, "メディアライブラリから「音楽サイト」の登録情報を削除します.");
  ASSERT_EQ(category->GetCount(), 2);
  ASSERT_EQ(view_->GetLinks()->GetCount(), 2);
  EXPECT_EQ(view_->GetLinks()->GetCategory(1)->name, "Tools");
  const auto saved = LinksFile();
  EXPECT_NE(saved.find("Tools"), std::string::npos);
  EXPECT_NE(saved.find("News"), std::string::npos);
  EXPECT_EQ(view_->GetLinks()->GetCategory(0)->items.size(), 1u);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace libactions
