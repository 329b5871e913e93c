// The library view: its layout tables, the file patterns, the play request by genre and file,
// and the view itself as the program's media library: registered, filing a finished
// recording into the shown category, resetting the catalogues for good.
#include "app/screens/library/views/library_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <tuple>

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "app/screens/library/views/tests/play_sink.h"
#include "platform/framework/dialog.h"
#include "platform/framework/window_class.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/window_fixture.h"

namespace {

using libview::ComputeLibraryLayout;
using libview::LibraryLayoutInput;

TEST(LibraryPatterns, MatchingAndDefaults) {
  const auto images = libview::SplitPatterns("*.jpeg;*.jpg;", {"x"});
  EXPECT_EQ(images, (std::vector<std::string>{"*.jpeg", "*.jpg"}));
  struct Case {
    const char* ext;
    bool match;
  } const cases[] = {{"JPG", true}, {"jpeg", true}, {"jpe", false}, {"", false}, {"png", false}};
  for (const Case& c : cases) EXPECT_EQ(libview::MatchesPattern(images, c.ext), c.match) << c.ext;
  const auto recordings = libview::SplitPatterns(";;", {"*_pmn*", "*.mpg"});
  EXPECT_EQ(recordings, (std::vector<std::string>{"*_pmn*", "*.mpg"}));
  EXPECT_TRUE(libview::MatchesPattern(recordings, ""));  // "*_pmn*" has no dot: empty pattern extension
  EXPECT_TRUE(libview::MatchesPattern(recordings, "MPG"));
  EXPECT_FALSE(libview::MatchesPattern(recordings, "avi"));
  EXPECT_TRUE(libview::MatchesPattern({"*.mp*"}, "mp3"));
  EXPECT_TRUE(libview::MatchesPattern({"*.*3"}, "mp3"));
}

TEST(LibraryPlayRequest, ByGenreExtensionPatternAndOutput) {
  const std::vector<std::string> patterns[5] = {
      {"*_pmn*", "*.mpg"}, {"*.mpg", "*.mpeg", "*.avi"}, {"*.jpeg", "*.jpg"}, {"*.wav", "*.wma", "*.mp3"}, {}};
  struct Case {
    int genre;
    const char* path;
    int output;
    int code;
    const char* sent;
    bool titled;
  } const cases[] = {
      {1, "C:\\Rec\\abc.mpg", 0, 2, "C:\\Rec\\abc.mpg", true},
      {1, "C:\\Rec\\abc.MPG", 1, 14, "C:\\Rec\\abc.MPG", true},  // to the TV output
      {1, "C:\\Rec\\abc_pmn", 0, 2, "C:\\Rec\\abc_pmn", true},
      {1, "C:\\Rec\\abc_PMN", 0, 0, "C:\\Rec\\abc_PMN", false},  // DVD-VR names are matched with case
      {1, "C:\\Rec\\x_pmn.txt", 0, 0, "C:\\Rec\\x_pmn.txt", false},
      {2, "C:\\V\\abc.mav", 0, 2, "C:\\V\\abc", true},
      {2, "C:\\V\\abc.mpg", 1, 11, "C:\\V\\abc.mpg", false},  // not a recording: a film
      {2, "C:\\V\\photo.JPG", 0, 3, "C:\\V\\photo.JPG", false},
      {2, "C:\\V\\film.avi", 0, 11, "C:\\V\\film.avi", false},
      {2, "C:\\V\\doc.txt", 0, 0, "C:\\V\\doc.txt", false},  // the videos' patterns do not cover it
      {3, "C:\\P\\scan.bmp", 0, 0, "C:\\P\\scan.bmp", false},
      {4, "C:\\S\\song.mp3", 0, 12, "C:\\S\\song.mp3", false},
      {5, "C:\\D\\doc.txt", 0, 0, "C:\\D\\doc.txt", false},
  };
  for (const Case& c : cases) {
    const libview::PlayRequest r = libview::ChoosePlayRequest(c.genre, patterns[c.genre - 1], c.path, c.output);
    EXPECT_EQ(r.code, c.code) << c.path;
    EXPECT_EQ(r.path, c.sent) << c.path;
    EXPECT_EQ(r.titled, c.titled) << c.path;
  }
  // A genre whose patterns take bitmaps opens them as pictures.
  EXPECT_EQ(libview::ChoosePlayRequest(3, {"*.bmp"}, "C:\\P\\scan.bmp").code, 3);
}

TEST(LibraryLayout, Tables) {
  LibraryLayoutInput in;
  in.width = 1000, in.height = 600, in.screenWidth = 1280, in.titleWidth = 180, in.titleHeight = 40;
  in.genreWidth = 5 * 84 + 8 - 4, in.genreHeight = 40, in.genre = 3;
  in.layout = 1;
  auto l = ComputeLibraryLayout(in);
  EXPECT_EQ(l.genre, CRect(188, 0, 1008, 40));
  EXPECT_EQ(l.category, CRect(0, 44, 1000, 68));
  EXPECT_EQ(l.contents, CRect(0, 120, 1000, 560));
  EXPECT_EQ(l.buttons[0], CRect(788, 80, 854, 108));
  EXPECT_EQ(l.buttons[19 - 12].left, 174);  // left turn, pictures
  EXPECT_TRUE(l.shown[19 - 12]);
  EXPECT_FALSE(l.shown[20 - 12]);  // disc: recordings only
  in.layout = 0;
  l = ComputeLibraryLayout(in);
  EXPECT_EQ(l.genre, CRect(236, 0, 1000, 40));
  EXPECT_EQ(l.category, CRect(0, 44, 212, 600 - 44));
  EXPECT_EQ(l.contents, CRect(236, 40, 236 + 764, 560));
  EXPECT_EQ(l.buttons[13 - 12], CRect(73, 564, 139, 592));
  EXPECT_EQ(l.title.x, 106 - 90);
  // Exactly 800 wide: buttons 15 to 20 stay unplaced.
  in.screenWidth = 800, in.width = 780;
  l = ComputeLibraryLayout(in);
  EXPECT_TRUE(l.buttons[15 - 12].IsRectEmpty());
  EXPECT_TRUE(l.buttons[20 - 12].IsRectEmpty());
  EXPECT_EQ(l.contents.Height(), 600 - 40 - 8);
  in.titleWidth = 240;
  EXPECT_EQ(ComputeLibraryLayout(in).title.x, 0);  // 87 - 120 would cut it
  // Genre buttons wider than what the title leaves: below the title, the buttons lower too.
  in.layout = 1, in.screenWidth = 1280, in.width = 500;
  l = ComputeLibraryLayout(in);
  EXPECT_TRUE(l.wrapped);
  EXPECT_EQ(l.genre.top, 40);
  EXPECT_EQ(l.buttons[0].top, 40 + 40 + 40);
}

class LibraryViewTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    CLibraryView::SetErrorSink([this](const std::string& t) { errors_.push_back(t); });
    // The work folder is the program's folder in the settings: the test machine's, never the
    // folder the test runs in.
    ASSERT_TRUE(settings::SetRegString(settings::kMachineKey, "m_APFullName", "C:\\Program\\TarvoFenView.exe"));
    settings::GetWorkFolder(work_);
    ASSERT_EQ(work_, "C:\\Program");
    plat::fs::CreateDirectories(work_);
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, 0, nullptr);
  }
  void TearDown() override {
    DestroyView();
    DestroyWindow(parent_);
    Pump();
    CLibraryView::SetErrorSink(nullptr);
    WindowTest::TearDown();
  }
  void MakeView() {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CLibraryView);
    view_ = static_cast<CLibraryView*>(
        fw::CreateView(&context, CWnd::FromHandle(parent_), 0xE901, CRect(0, 0, 1024, 700)));
    ASSERT_NE(view_, nullptr);
    view_->ShowWindow(SW_SHOW);
    view_->Reload();
    Pump();
  }
  void DestroyView() {
    if (view_) view_->DestroyWindow();
    view_ = nullptr;
    Pump();
  }
  // A finished recording with its file in `folder`.
  catalogue::CNewContentRequest Recording(const std::string& folder, const std::string& title) {
    plat::fs::CreateDirectories(folder);
    const std::string file = folder + "\\" + title + ".mpg";
    EXPECT_TRUE(plat::fs::WriteFileAtomic(file, std::string(8192, 'x')));
    catalogue::CNewContentRequest r;
    r.title = title;
    r.files = {file};
    r.start = catalogue::CatalogDate::FromParts(2026, 12, 17, 20, 0, 0);
    r.end = catalogue::CatalogDate::FromParts(2026, 12, 17, 20, 30, 0);
    r.thumbnailFolder = work_ + "\\video";
    return r;
  }
  void LoadAll(CLibraryContentsWnd* w) {
    while (w->IsLoading()) w->LoadStep();
  }
  // Finished recordings of those titles in one folder, filed through the view.
  void FileRecordings(std::initializer_list<const char*> titles) {
    for (const char* title : titles) {
      auto r = Recording("C:\\Rec", title);
      view_->RegistoryNewContent(&r);
    }
  }
  // Until the view's timer has copied the shown grid into the list page.
  void WaitForPage() {
    Pump();  // the grid's notices of loaded items
    ASSERT_TRUE(plat::testing::WaitUntil([this] { return view_->FillCursor() < 0; }, [] { Pump(); }));
  }
  std::string work_;
  HWND parent_ = nullptr;
  CLibraryView* view_ = nullptr;
  std::vector<std::string> errors_;
};

TEST_F(LibraryViewTest, FilesAFinishedRecordingAndShowsIt) {
  MakeView();
  EXPECT_EQ(view_->GetSelectedGenre(), catalogue::kGenreRecordings);
  catalogue::IMediaLib* lib = catalogue::AcquireMediaLib();
  ASSERT_EQ(lib, static_cast<catalogue::IMediaLib*>(view_));
  lib->RegistoryNewContent(nullptr);  // nothing to file
  auto request = Recording("C:\\Rec", "ニュース");
  lib->RegistoryNewContent(&request);
  CLibraryCategoryWnd* category = view_->GetCategoryWnd();
  ASSERT_EQ(category->GetCount(), 1);
  EXPECT_TRUE(category->IsWindowVisible());
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  LoadAll(contents);
  ASSERT_EQ(contents->GetCount(), 1);
  EXPECT_EQ(contents->GetEntry(0)->title, "ニュース");
  EXPECT_EQ(contents->GetEntry(0)->path, "C:\\Rec\\ニュース.mpg");
  // Opened, it goes to the window that connected as a play request with its path.
  std::vector<int> codes;
  HWND sink = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, 0, nullptr);
  lib->Connect(sink, 0);
  EXPECT_EQ(view_->PlayContent(0), 0);
  EXPECT_STREQ(lib->GetPlayFileName(), "C:\\Rec\\ニュース.mpg");
  EXPECT_STREQ(lib->GetPlayTitle(), "ニュース");
  catalogue::ReleaseMediaLib(lib);
  DestroyWindow(sink);
  // Another start finds it again, in the category the user left.
  view_->SaveState();
  DestroyView();
  EXPECT_EQ(catalogue::AcquireMediaLib(), nullptr);
  MakeView();
  LoadAll(view_->GetContentsWnd());
  EXPECT_EQ(view_->GetContentsWnd()->GetCount(), 1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(LibraryViewTest, ResetIsNotUndoneBySavingTheOpenCatalogues) {
  MakeView();
  auto request = Recording("C:\\Rec", "ドラマ");
  view_->RegistoryNewContent(&request);
  plat::fs::CreateDirectories(work_ + "\\audio");
  ASSERT_TRUE(plat::fs::WriteFileAtomic(work_ + "\\audio\\song_1.dat", "x"));
  view_->SaveState();
  ASSERT_TRUE(plat::fs::Exists(work_ + "\\video.dat"));
  view_->ResetLibraryCatalogs();
  EXPECT_FALSE(plat::fs::Exists(work_ + "\\audio"));
  EXPECT_EQ(view_->GetCategoryWnd(1)->GetCount(), 0);
  view_->SaveState();
  DestroyView();
  MakeView();
  EXPECT_EQ(view_->GetCategoryWnd(1)->GetCount(), 0);
  EXPECT_TRUE(view_->GetCatalog(1)->Contents().empty());
}

using libview::testing::PlaySink;

// Resetting the catalogues takes no user away from the library: the video side that connected
// still learns each genre the user switches to, so its Play goes on playing the shown kind.
TEST_F(LibraryViewTest, AResetLeavesTheConnectedVideoSideLearningTheGenre) {
  MakeView();
  catalogue::IMediaLib* lib = catalogue::AcquireMediaLib();  // as the video side connects
  ASSERT_EQ(lib, view_);
  PlaySink sink;
  ASSERT_EQ(lib->Connect(sink.m_hWnd, 0), 1);
  view_->ResetLibraryCatalogs();
  for (const auto& [genre, code] : {std::pair{2, 10}, std::pair{1, 4}}) {
    sink.got.clear();
    ASSERT_TRUE(view_->SelectGenre(genre));
    EXPECT_EQ(sink.Codes(), (std::vector<int>{code})) << genre;
  }
  catalogue::ReleaseMediaLib(lib);
}

TEST_F(LibraryViewTest, OpeningByGenreAndWhatCannotBeOpened) {
  MakeView();
  auto request = Recording("C:\\Rec", "映画");
  view_->RegistoryNewContent(&request);
  LoadAll(view_->GetContentsWnd());
  PlaySink sink;
  ASSERT_NE(sink.m_hWnd, nullptr);
  view_->Connect(sink.m_hWnd, 0);
  sink.got.clear();  // the shown genre's code
  EXPECT_EQ(view_->PlayContent(1), 0);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0], std::make_tuple(14, std::string("C:\\Rec\\映画.mpg"), std::string("映画")));
  // A file of no known kind goes to the desktop; one it cannot open is said.
  std::vector<std::string> opened;
  CLibraryView::SetShellOpener([&](const std::string& p) {
    opened.push_back(p);
    return false;
  });
  plat::fs::CreateDirectories("C:\\Films");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Films\\notes.txt", "x"));
  catalogue::CLibraryCatalog* films = view_->GetCatalog(2);
  ASSERT_NE(films, nullptr);
  const std::int32_t folder = films->AddFolder("C:\\Films", "ローカルディスク", "Films");
  catalogue::CCatalogContent content;
  content.title = "notes";
  content.fileCount = 1;
  ASSERT_GE(films->RegisterContent({"C:\\Films\\notes.txt"}, content, {}, folder), 0);
  ASSERT_TRUE(view_->SelectGenre(2));
  view_->GetCategoryWnd(2)->FillFromCatalogue(films, TRUE);
  view_->GetCategoryWnd(2)->SelectItem(folder);
  view_->SendMessage(WM_LIBRARY_CATEGORY, 0, 0);
  LoadAll(view_->GetContentsWnd(2));
  ASSERT_EQ(view_->GetContentsWnd(2)->GetCount(), 1);
  EXPECT_EQ(view_->PlayContent(0), 0);
  EXPECT_EQ(opened, (std::vector<std::string>{"C:\\Films\\notes.txt"}));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "ファイルを実行できませんでした.");
  // Its part gone from the catalogue: said, nothing sent.
  ASSERT_TRUE(view_->SelectGenre(1));
  const std::int32_t key = view_->GetContentsWnd(1)->GetEntry(0)->key;
  ASSERT_EQ(view_->GetCatalog(1)->DeleteContent(key, false), 1);
  EXPECT_EQ(view_->PlayContent(0), 0);
  EXPECT_EQ(sink.got.size(), 1u);
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1], "指定されたコンテンツを構成するファイルが見つかりませんでした.");
  CLibraryView::SetShellOpener(nullptr);
}

TEST_F(LibraryViewTest, TheListPageShowsTheShownGenreAndOpensThroughTheView) {
  MakeView();
  auto first = Recording("C:\\Rec", "朝");
  auto second = Recording("C:\\Rec", "夜");
  second.channel = 12;
  view_->RegistoryNewContent(&first);
  view_->RegistoryNewContent(&second);
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(page.Create());
  view_->AttachListPage(&page);
  LoadAll(view_->GetContentsWnd());
  WaitForPage();
  EXPECT_EQ(page.ColumnFlags(), 7u);
  EXPECT_EQ(page.RowTitles(), (std::vector<std::string>{"朝", "夜"}));
  EXPECT_EQ(page.GetList()->GetItemText(1, 1), "12");
  // Opening a row selects its item and plays it through the view.
  PlaySink sink;
  view_->Connect(sink.m_hWnd, 0);
  sink.got.clear();  // the genre's code
  const std::int32_t key = std::int32_t(page.GetList()->GetItemData(1));
  page.SelectEntry(key);
  MSG enter{page.GetList()->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  page.PreTranslateMessage(&enter);
  EXPECT_EQ(view_->GetContentsWnd()->GetSelectedEntry()->key, key);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(std::get<2>(sink.got[0]), "夜");
  // The page follows a selection made in the grid.
  const std::int32_t firstKey = std::int32_t(page.GetList()->GetItemData(0));
  ASSERT_TRUE(view_->GetContentsWnd()->SelectIndex(0));
  EXPECT_EQ(page.GetSelectedItemData(), firstKey);
  // Another genre: its columns, its (empty) grid.
  ASSERT_TRUE(view_->SelectGenre(2));
  EXPECT_EQ(page.ColumnFlags(), 8u);
  EXPECT_TRUE(page.RowTitles().empty());
  view_->AttachListPage(nullptr);
  page.DestroyWindow();
}

// The program makes a new window set before it destroys the old one: for a while two views
// and two pages live. The old view's end touches neither the old page (gone before it) nor
// the new view's hold on the new page.
TEST_F(LibraryViewTest, AnOldViewEndingNeverTouchesPagesThatAreNotItsOwn) {
  auto oldPage = std::make_unique<CLibraryListDlg>(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(oldPage->Create());
  MakeView();
  CLibraryView* oldView = view_;
  EXPECT_EQ(oldPage->m_Commands.owner, oldView);
  MakeView();  // the new set's view, then its page
  CLibraryView* newView = view_;
  CLibraryListDlg newPage(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(newPage.Create());
  EXPECT_EQ(newPage.m_Commands.owner, newView);
  oldPage->DestroyWindow();
  oldPage.reset();
  oldView->DestroyWindow();
  Pump();
  EXPECT_EQ(newPage.m_Commands.owner, newView);
  EXPECT_EQ(newView->ListPage(), &newPage);
  newPage.DestroyWindow();
}

TEST_F(LibraryViewTest, TheSlideShowCategoryIsOpenedAndItsPicturesHandedOut) {
  MakeView();
  PlaySink sink;
  view_->Connect(sink.m_hWnd, 0);
  sink.got.clear();  // the shown genre's code
  int prepared = 0;
  view_->SetSlideShowPreparer([&] {
    ++prepared;
    return true;
  });
  // No category of that name: only the genre changes.
  view_->ShowImageCategory();
  EXPECT_EQ(view_->GetSelectedGenre(), 3);
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(sink.got.empty());
  catalogue::CLibraryCatalog* images = view_->GetCatalog(3);
  ASSERT_NE(images, nullptr);
  for (const char* name : {"旅行", "スライドショー"}) {
    const std::string folder = std::string("C:\\Pics\\") + name;
    plat::fs::CreateDirectories(folder);
    const std::int32_t node = images->AddFolder(folder, "ローカルディスク", name);
    ASSERT_GT(node, 0);
    for (const char* file : {"a.jpg", "b.jpg", "c.txt"}) {
      ASSERT_TRUE(plat::fs::WriteFileAtomic(folder + "\\" + file, "x"));
      catalogue::CCatalogContent content;
      content.title = file;
      content.fileCount = 1;
      ASSERT_GE(images->RegisterContent({folder + "\\" + file}, content, {}, node), 0);
    }
  }
  view_->GetCategoryWnd(3)->FillFromCatalogue(images, TRUE);
  view_->GetCategoryWnd(3)->SelectItemByIndex(0);
  view_->ShowImageCategory();
  std::string caption;
  view_->GetCategoryWnd(3)->GetCheckedItem(nullptr, &caption);
  EXPECT_EQ(caption, "スライドショー");
  EXPECT_EQ(prepared, 1);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(std::get<0>(sink.got[0]), 15);
  // The category's pictures, whether or not the grid has them yet; the list stays valid.
  const std::vector<std::string>* first = view_->GetSlideList();
  ASSERT_NE(first, nullptr);
  const std::vector<std::string> slides = {"C:\\Pics\\スライドショー\\a.jpg", "C:\\Pics\\スライドショー\\b.jpg"};
  EXPECT_EQ(*first, slides);
  // Asked again (no request pending): the pictures the grid shows.
  LoadAll(view_->GetContentsWnd(3));
  const std::vector<std::string>* shown = view_->GetSlideList();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(*shown, slides);
  EXPECT_EQ(*first, slides);
  ASSERT_TRUE(view_->SelectGenre(2));
  EXPECT_EQ(view_->GetSlideList(), nullptr);
}

TEST_F(LibraryViewTest, LinksFileIsReadFromTheUsersFolderWhenItIsThereElseFromTheProgramFolder) {
  plat::fs::CreateDirectories("C:\\U");
  plat::fs::CreateDirectories("C:\\P");
  EXPECT_EQ(CLibraryView::LinksFileToRead("C:\\U", "C:\\P"), "C:\\P\\FenLinks.dat");
  EXPECT_EQ(CLibraryView::LinksFileToRead("", "C:\\P"), "C:\\P\\FenLinks.dat");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\U\\FenLinks.dat", "#Category\r\nN: x\r\n"));
  EXPECT_EQ(CLibraryView::LinksFileToRead("C:\\U", "C:\\P"), "C:\\U\\FenLinks.dat");
}

TEST_F(LibraryViewTest, LinksAreShownOpenedAndNeverLostUntold) {
  ASSERT_TRUE(settings::SetRegDword(settings::kMachineKey, "m_LinkSupport", 1));
  std::string user;
  ASSERT_TRUE(settings::GetUserDataFolder(user));
  ASSERT_TRUE(plat::fs::WriteFileAtomic(user + "\\FenLinks.dat",
                                        "#Category\r\nN: News\r\n#Item\r\nF: http://a.example/\r\nC: A\r\n"
                                        "#Item\r\nF: http://b.example/\r\nC: B\r\n#Category\r\nN: Tools\r\n"));
  MakeView();
  ASSERT_TRUE(view_->SelectGenre(5));
  CLibraryCategoryWnd* category = view_->GetCategoryWnd();
  ASSERT_EQ(category->GetCount(), 2);
  EXPECT_EQ(category->GetItemText(0), "News");
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 2; }, [&] { Pump(); }));
  EXPECT_EQ(contents->GetEntry(1)->title, "B");
  std::vector<std::string> opened;
  CLibraryView::SetShellOpener([&](const std::string& p) {
    opened.push_back(p);
    return true;
  });
  contents->SelectIndex(1);
  EXPECT_EQ(view_->PlayContent(0), 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://b.example/"}));
  CLibraryView::SetShellOpener(nullptr);
  // Saved to the user's folder; when that cannot be written the user is told.
  ASSERT_TRUE(plat::fs::DeleteFile(user + "\\FenLinks.dat"));
  view_->SaveState();
  EXPECT_TRUE(plat::fs::Exists(user + "\\FenLinks.dat"));
  EXPECT_TRUE(errors_.empty());
  ASSERT_TRUE(plat::fs::DeleteFile(user + "\\FenLinks.dat"));
  plat::fs::CreateDirectories(user + "\\FenLinks.dat");  // a folder where the file would go
  view_->GetLinks()->AddCategory("New");
  view_->SaveState();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "リンク集情報をデータベースファイルに保存できませんでした．");
  plat::fs::RemoveTree(user + "\\FenLinks.dat");
  ASSERT_TRUE(settings::SetRegDword(settings::kMachineKey, "m_LinkSupport", 0));
}

// The desktop's opener gets a web address as it stands and a file by its host path.
TEST_F(LibraryViewTest, ALinkReachesTheDesktopAsItsAddressOrItsFile) {
  // A handler of our own on the search path, which notes what it was given.
  const std::string bin = root() + "/bin", seen = root() + "/seen.txt";
  std::filesystem::create_directories(bin);
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << seen << "'\n";
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  plat::fs::CreateDirectories("C:\\Docs");
  ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Docs\\a.html", "<p>"));
  ASSERT_TRUE(settings::SetRegDword(settings::kMachineKey, "m_LinkSupport", 1));
  std::string user;
  ASSERT_TRUE(settings::GetUserDataFolder(user));
  ASSERT_TRUE(plat::fs::WriteFileAtomic(user + "\\FenLinks.dat",
                                        "#Category\r\nN: News\r\n#Item\r\nF: http://a.example/?q=1\r\nC: A\r\n"
                                        "#Item\r\nF: C:\\Docs\\a.html\r\nC: B\r\n#Item\r\nF: --help:x\r\nC: C\r\n"));
  MakeView();
  ASSERT_TRUE(view_->SelectGenre(5));
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return contents->GetCount() == 3; }, [&] { Pump(); }));
  const auto notes = [&] {
    std::ifstream in(seen);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  for (int i = 0; i < 3; ++i) {
    contents->SelectIndex(i);
    EXPECT_EQ(view_->PlayContent(0), 1);
    ASSERT_TRUE(plat::testing::WaitUntil([&] {
      const std::string text = notes();
      return std::count(text.begin(), text.end(), '\n') == i + 1;
    }));
  }
  EXPECT_EQ(notes(), "http://a.example/?q=1\n" + plat::fs::ToHostPath("C:\\Docs\\a.html") + "\n" +
                         plat::fs::ToHostPath("--help:x") + "\n");
  ::setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(settings::SetRegDword(settings::kMachineKey, "m_LinkSupport", 0));
}

}  // namespace

// The home screen's content item and the library pane's category menu reach a category of
// another genre than the shown one; the item opened is the one asked for, even while its
// category's contents are still loading.
TEST_F(LibraryViewTest, ACategoryOfAnotherGenreIsShownAndItsContentOpened) {
  MakeView();
  auto morning = Recording("C:\\RecA", "朝");
  auto evening = Recording("C:\\RecB", "夜");
  view_->RegistoryNewContent(&morning);
  view_->RegistoryNewContent(&evening);
  CLibraryCategoryWnd* categories = view_->GetCategoryWnd(1);
  ASSERT_EQ(categories->GetCount(), 2);
  // Each category's node id and its recording's key.
  std::vector<std::pair<int, std::int32_t>> folders;
  for (int i = 0; i < 2; ++i) {
    categories->SelectItemByIndex(i);
    view_->SendMessage(WM_LIBRARY_CATEGORY, 0, 0);
    LoadAll(view_->GetContentsWnd(1));
    ASSERT_EQ(view_->GetContentsWnd(1)->GetCount(), 1);
    int id = -1;
    categories->GetCheckedItem(&id, nullptr);
    folders.emplace_back(id, view_->GetContentsWnd(1)->GetEntry(0)->key);
  }
  categories->SelectItemByIndex(0);
  view_->SendMessage(WM_LIBRARY_CATEGORY, 0, 0);
  LoadAll(view_->GetContentsWnd(1));
  ASSERT_TRUE(view_->SelectGenre(2));

  // Asked before the video side has connected, with a record that does not name its folder:
  // the folder is found, and the open waits for the connection.
  PlaySink sink;
  view_->ShowCategory(folders[1].second, -1, 1);
  LoadAll(view_->GetContentsWnd(1));
  Pump();
  EXPECT_TRUE(sink.got.empty());
  view_->Connect(sink.m_hWnd, 0);
  Pump();
  // The shown genre's code first, then the open.
  EXPECT_EQ(sink.Codes(), (std::vector<int>{4, 2}));
  ASSERT_FALSE(sink.got.empty());
  EXPECT_EQ(sink.got.back(), std::make_tuple(2, std::string("C:\\RecB\\夜.mpg"), std::string("夜")));
  sink.got.clear();
  categories->SelectItemByIndex(0);
  view_->SendMessage(WM_LIBRARY_CATEGORY, 0, 0);
  LoadAll(view_->GetContentsWnd(1));
  ASSERT_TRUE(view_->SelectGenre(2));
  // Connected: opened at once, or when its item arrives.
  view_->ShowCategory(folders[1].second, folders[1].first, 1);
  EXPECT_EQ(view_->GetSelectedGenre(), 1);
  int checked = -1;
  categories->GetCheckedItem(&checked, nullptr);
  EXPECT_EQ(checked, folders[1].first);
  EXPECT_TRUE(sink.got.empty() || std::get<1>(sink.got.back()) == "C:\\RecB\\夜.mpg");
  LoadAll(view_->GetContentsWnd(1));
  ASSERT_FALSE(sink.got.empty());
  EXPECT_EQ(sink.got.back(), std::make_tuple(2, std::string("C:\\RecB\\夜.mpg"), std::string("夜")));
  ASSERT_NE(view_->GetContentsWnd(1)->GetSelectedEntry(), nullptr);
  EXPECT_EQ(view_->GetContentsWnd(1)->GetSelectedEntry()->key, folders[1].second);

  // The pane's category commands: by index, the first for an index past the end.
  struct Case {
    int index, genre, shownBefore, checkedIndex;
  };
  for (const Case& c : {Case{0, 1, 2, 0}, Case{1, 1, 2, 1}, Case{7, 1, 2, 0}}) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(view_->SelectGenre(c.shownBefore));
    view_->SelectGenreCategory(c.index, c.genre);
    EXPECT_EQ(view_->GetSelectedGenre(), c.genre);
    categories->GetCheckedItem(&checked, nullptr);
    EXPECT_EQ(checked, folders[c.checkedIndex].first);
    LoadAll(view_->GetContentsWnd(1));
    ASSERT_EQ(view_->GetContentsWnd(1)->GetCount(), 1);
    EXPECT_EQ(view_->GetContentsWnd(1)->GetEntry(0)->key, folders[c.checkedIndex].second);
  }
}

// The list page is filled by the view's timer; once a category is in, one row is selected:
// the grid's selected item's, else the first. The page's buttons and the mini player's
// next/previous act on that row.
TEST_F(LibraryViewTest, AfterACategoryLoadsThePageHasASelectedRow) {
  MakeView();
  FileRecordings({"朝", "昼", "夜"});
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(page.Create());
  view_->AttachListPage(&page);
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  for (const int pass : {0, 1}) {
    SCOPED_TRACE(pass);
    if (pass == 1) view_->SendMessage(WM_LIBRARY_CATEGORY, 0, 0);  // the category again
    LoadAll(contents);
    WaitForPage();
    ASSERT_EQ(page.RowTitles().size(), 3u);
    const catalogue::CLibraryContentInfo* selected = contents->GetSelectedEntry();
    const std::int32_t expected = selected ? selected->key : contents->GetEntry(0)->key;
    EXPECT_EQ(page.GetSelectedItemData(), expected);
  }
  // A selection made in the grid meanwhile is the one the page ends on.
  view_->SendMessage(WM_LIBRARY_CATEGORY, 0, 0);
  LoadAll(contents);
  ASSERT_TRUE(contents->SelectIndex(2));
  WaitForPage();
  EXPECT_EQ(page.GetSelectedItemData(), contents->GetEntry(2)->key);
  view_->AttachListPage(nullptr);
  page.DestroyWindow();
}

// The pane's Play (and the mini player's) asks the library what to play: the item the user
// opened in the grid, once; otherwise the list page's selected row, never the file of an
// earlier request.
TEST_F(LibraryViewTest, PlayTakesTheOpenedItemOnceThenTheListPagesRow) {
  MakeView();
  FileRecordings({"朝", "夜"});
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(page.Create());
  view_->AttachListPage(&page);
  CLibraryContentsWnd* contents = view_->GetContentsWnd();
  LoadAll(contents);
  WaitForPage();
  catalogue::IMediaLib* lib = catalogue::AcquireMediaLib();
  PlaySink sink;
  lib->Connect(sink.m_hWnd, 0);
  sink.got.clear();
  // Opened in the grid: the request carries it.
  ASSERT_TRUE(contents->SelectIndex(0));
  const std::string first = contents->GetEntry(0)->path, second = contents->GetEntry(1)->path;
  view_->SendMessage(WM_LIBRARY_ITEM, 1, 0);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(std::get<1>(sink.got[0]), first);
  // The user selects the other row of the page and presses Play.
  page.SelectEntry(contents->GetEntry(1)->key);
  ASSERT_NE(lib->GetPlayFileName(), nullptr);
  EXPECT_EQ(std::string(lib->GetPlayFileName()), second);
  EXPECT_EQ(std::string(lib->GetPlayTitle()), "夜");
  // Without a selected row there is nothing to play.
  page.GetList()->SetItemState(page.GetList()->GetNextItem(-1, LVNI_SELECTED), 0, LVIS_SELECTED);
  EXPECT_EQ(lib->GetPlayFileName(), nullptr);
  catalogue::ReleaseMediaLib(lib);
  view_->AttachListPage(nullptr);
  page.DestroyWindow();
}

// The video side learns the shown genre when it connects (so its Play knows what kind of
// item comes); the picture selection answers only while pictures are shown.
TEST_F(LibraryViewTest, TheVideoSideLearnsTheGenreOnConnect) {
  MakeView();
  struct Case {
    int genre, code;
  };
  for (const Case& c : {Case{1, 4}, Case{2, 10}, Case{3, 5}, Case{4, 6}}) {
    SCOPED_TRACE(c.genre);
    ASSERT_TRUE(view_->SelectGenre(c.genre));
    PlaySink sink;
    EXPECT_EQ(view_->Connect(sink.m_hWnd, 0), 1);
    EXPECT_EQ(sink.Codes(), (std::vector<int>{c.code}));
    if (c.genre != catalogue::kGenreImages) {
      EXPECT_EQ(view_->SelectImage(0), c.genre);
    }
  }
}

// A series renewal drops the earlier watched episodes: their rows leave the list page with
// them, so selecting such a row can no longer play another recording.
TEST_F(LibraryViewTest, ASeriesRenewalTakesTheDroppedEpisodesRowsOffThePage) {
  MakeView();
  catalogue::CLibraryCatalog* recordings = view_->GetCatalog(catalogue::kGenreRecordings);
  auto episode = [this](int n) {
    auto r = Recording("C:\\Rec", "連続ドラマ" + std::to_string(n));
    r.renewalMark = 5, r.renewalGroup = 30;
    r.start = catalogue::CatalogDate::FromParts(2026, 12, n, 20, 0, 0);
    return r;
  };
  for (int n : {1, 2}) {
    auto r = episode(n);
    view_->RegistoryNewContent(&r);
  }
  ASSERT_EQ(recordings->Contents().size(), 2u);  // unwatched: both kept
  for (const catalogue::CCatalogContent& c : std::vector<catalogue::CCatalogContent>(recordings->Contents())) {
    catalogue::CCatalogContent watched;
    watched.key = c.key;
    catalogue::CCatalogContentQuery& query = recordings->ContentQuery();
    ASSERT_TRUE(query.Find(catalogue::kFieldKey, watched, 1));
    watched.unwatched = 0;
    ASSERT_TRUE(query.Update(catalogue::kContentUnwatched, watched));
  }
  CLibraryListDlg page(CWnd::FromHandle(parent_), false, false);
  ASSERT_TRUE(page.Create());
  view_->AttachListPage(&page);
  LoadAll(view_->GetContentsWnd());
  WaitForPage();
  ASSERT_EQ(page.RowTitles().size(), 2u);

  auto third = episode(3);
  view_->RegistoryNewContent(&third);
  ASSERT_EQ(recordings->Contents().size(), 1u);
  LoadAll(view_->GetContentsWnd());
  WaitForPage();
  EXPECT_EQ(page.RowTitles(), (std::vector<std::string>{"連続ドラマ3"}));
  view_->AttachListPage(nullptr);
  page.DestroyWindow();
}

// A genre change lays the fade cover in the view's colour over what lies below the genre
// buttons; a genre without a catalogue changes nothing there and lays none.
TEST_F(LibraryViewTest, AGenreChangeFadesBelowTheGenreButtons) {
  MakeView();
  std::vector<CRect> covers;
  view_->SetFadeStarter([&](COLORREF, HWND owner, const RECT& r) {
    EXPECT_EQ(owner, view_->m_hWnd);
    covers.emplace_back(r);
  });
  ASSERT_TRUE(view_->SelectGenre(catalogue::kGenreVideos));
  ASSERT_EQ(covers.size(), 1u);
  CRect client;
  view_->GetClientRect(&client);
  view_->ClientToScreen(&client);
  EXPECT_EQ(covers[0].bottom, client.bottom);
  EXPECT_GT(covers[0].top, client.top);  // below the genre buttons
  view_->ShowWindow(SW_HIDE);
  ASSERT_TRUE(view_->SelectGenre(catalogue::kGenreImages));
  EXPECT_EQ(covers.size(), 1u);  // nothing shows: no cover
}
