// The camera import over a folder laid out as a FAT camera card (names in any case), with
// failures injected on the way: no original is ever lost.
#include "app/screens/library/home/import/photo_import.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <sys/stat.h>

#include "app/screens/library/catalogue/tests/catalog_fixture.h"
#include "app/screens/library/home/import/photo_catalog.h"
#include "app/screens/library/home/import/photo_import_dlg.h"
#include "platform/testing/kill_points.h"
#include "platform/testing/window_fixture.h"

namespace home {
namespace {

namespace fs = std::filesystem;

std::int64_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
  t.tm_isdst = -1;
  return std::int64_t(std::mktime(&t));
}

TEST(PhotoNames, DateFoldersFileNamesAndCategories) {
  const std::int64_t t = LocalTime(2004, 6, 30, 13, 45, 7);
  EXPECT_EQ(DateFolderName(t, true), "200406");
  EXPECT_EQ(DateFolderName(t, false), "20040630");
  EXPECT_EQ(PhotoFileName(t, "DSCF0123"), "20040630134507_0123.JPG");
  EXPECT_EQ(PhotoCategoryName(t, true), "2004年06月");
  EXPECT_EQ(PhotoCategoryName(t, false), "2004年06月30日");
  struct Case {
    const char* name;
    bool folder, file;
  } const cases[] = {{"100CANON", true, false}, {"999_ABCD", true, false}, {"099CANON", false, false},
                     {"100CANO", false, false}, {"10XCANON", false, false}, {"DSCF0123", false, true},
                     {"dsc_0001", false, true}, {"IMG_001A", false, false}, {"DSC00001", false, true},
                     {"DSC0001", false, false}, {"DSC-0001", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsDcfFolderName(c.name), c.folder) << c.name;
    EXPECT_EQ(IsDcfFileName(c.name), c.file) << c.name;
  }
}

class FakeCatalog : public IPhotoCatalog {
 public:
  bool IsImageRegistered(const std::string& name) override { return registered.count(name) > 0; }
  bool RegisterImportedPhoto(const catalogue::CNewContentRequest& request, const std::string& category) override {
    threads.insert(std::this_thread::get_id());
    ++calls;
    if (onRegister) onRegister();
    if (failTitles.count(request.title)) return false;
    registered.insert(fs::path(request.files.front()).filename().string());
    categories.push_back(category);
    return true;
  }
  std::string ImportFolder() override { return "/work"; }
  std::set<std::string> registered, failTitles;
  std::vector<std::string> categories;
  std::set<std::thread::id> threads;
  std::function<void()> onRegister;
  int calls = 0;
};

class CardTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    root_ = fs::temp_directory_path() / ("card-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    card_ = root_ / "card";
    settings_.copyPath = (root_ / "Image").string();
    settings_.perMonth = true;
    settings_.deleteOriginals = true;
    // The camera wrote some names in upper case, a card reader lower-cased others.
    Photo("DCIM/100ABCDE/DSC00001.JPG", LocalTime(2004, 6, 30, 13, 45, 7));
    Photo("DCIM/100ABCDE/dsc00002.jpg", LocalTime(2004, 6, 30, 13, 45, 9));
    Photo("DCIM/100ABCDE/Dsc00003.Jpg", LocalTime(2004, 7, 1, 8, 0, 0));
    Photo("DCIM/101abcde/IMGA0004.JPG", LocalTime(2004, 6, 29, 10, 0, 0));
    Photo("DCIM/101abcde/IMGA0005.JPG", LocalTime(2004, 7, 2, 10, 0, 0));
    Photo("DCIM/102ABCDE/DSC00001.JPG", LocalTime(2004, 6, 30, 13, 45, 7));  // same second and number
    Photo("DCIM/100ABCDE/NOTDCF.JPG", LocalTime(2004, 6, 1, 0, 0, 0));
    Photo("DCIM/MISC/DSC00009.JPG", LocalTime(2004, 6, 1, 0, 0, 0));
    Photo("DCIM/100ABCDE/DSC00010.TXT", LocalTime(2004, 6, 1, 0, 0, 0));
  }
  void TearDown() override {
    fs::remove_all(root_);
    WindowTest::TearDown();
  }
  void Photo(const std::string& relative, std::int64_t time) {
    const fs::path p = card_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << "JPEG " << relative;
    fs::last_write_time(p, fs::file_time_type::clock::now() +
                               std::chrono::seconds(time - std::int64_t(std::time(nullptr))));
    originals_.push_back(p);
  }
  std::vector<std::string> Titles(const std::vector<ImportEntry>& entries) {
    std::vector<std::string> titles;
    for (const ImportEntry& e : entries) titles.push_back(e.title);
    return titles;
  }
  // Every original is still on the card, or its copy has its bytes and was filed.
  void ExpectNothingLost(const std::vector<ImportEntry>& entries) {
    for (const ImportEntry& e : entries) {
      if (fs::exists(e.source)) continue;
      ASSERT_TRUE(fs::exists(e.target)) << e.source;
      std::ifstream in(e.target, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(bytes.rfind("JPEG ", 0), 0u) << e.target;
      EXPECT_TRUE(catalog_.registered.count(fs::path(e.target).filename().string())) << e.target;
    }
  }

  fs::path root_, card_;
  std::vector<fs::path> originals_;
  PhotoImportSettings settings_;
  FakeCatalog catalog_;
};

TEST_F(CardTest, ScanFindsDcfPicturesInAnyCaseInTimeOrder) {
  catalog_.registered.insert(PhotoFileName(LocalTime(2004, 7, 2, 10, 0, 0), "IMGA0005"));
  std::vector<ImportEntry> entries;
  ASSERT_TRUE(ScanCameraCard(card_.string(), settings_, catalog_, entries));
  EXPECT_EQ(Titles(entries), (std::vector<std::string>{"IMGA0004", "DSC00001", "DSC00001", "dsc00002", "Dsc00003"}));
  EXPECT_EQ(fs::path(entries[1].target).parent_path().filename(), "200406");
  EXPECT_EQ(fs::path(entries[1].target).filename(), "20040630134507_0001.JPG");
  EXPECT_EQ(entries[1].category, "2004年06月");
  EXPECT_EQ(entries[1].target, entries[2].target);
  EXPECT_FALSE(ScanCameraCard((root_ / "no-card").string(), settings_, catalog_, entries));
}

// A card's file system may hold more than FAT does: a pipe would hold the copy (and the
// dialog) for ever, a link would fetch a file from outside the card.
TEST_F(CardTest, ScanTakesOnlyFilesOnTheCardItself) {
  const fs::path dcf = card_ / "DCIM/100ABCDE";
  ASSERT_EQ(::mkfifo((dcf / "DSC00020.JPG").c_str(), 0600), 0);
  std::ofstream(root_ / "private.txt") << "secret";
  fs::create_symlink(root_ / "private.txt", dcf / "DSC00021.JPG");
  fs::create_directory_symlink(card_ / "DCIM/101abcde", card_ / "DCIM/103ABCDE");
  std::vector<ImportEntry> entries;
  ASSERT_TRUE(ScanCameraCard(card_.string(), settings_, catalog_, entries));
  EXPECT_EQ(Titles(entries), (std::vector<std::string>{"IMGA0004", "DSC00001", "DSC00001", "dsc00002", "Dsc00003", "IMGA0005"}));
  // A card whose "DCIM" leads elsewhere has no pictures of its own.
  fs::create_directories(root_ / "other");
  fs::create_directory_symlink(card_ / "DCIM", root_ / "other" / "DCIM");
  ASSERT_TRUE(ScanCameraCard((root_ / "other").string(), settings_, catalog_, entries));
  EXPECT_TRUE(entries.empty());
}

TEST_F(CardTest, FailuresMidwayLoseNoOriginal) {
  std::vector<ImportEntry> entries;
  ASSERT_TRUE(ScanCameraCard(card_.string(), settings_, catalog_, entries));
  ASSERT_EQ(entries.size(), 6u);
  catalog_.failTitles = {"dsc00002"};  // the catalogue refuses the third picture
  PhotoImportUi ui;
  ui.onUi = [](std::function<bool()> call) { return call(); };
  int copies = 0;
  ui.copy = [&copies](const std::string& from, const std::string& to) {
    if (fs::exists(to)) return false;
    fs::create_directories(fs::path(to).parent_path());
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (++copies == 5) bytes.resize(bytes.size() / 2);  // the card fails during the fifth copy
    std::ofstream(to, std::ios::binary) << bytes;
    return true;
  };
  PhotoImportProgress progress;
  std::atomic<bool> stop{false};
  EXPECT_EQ(ImportPhotos(entries, settings_, catalog_, ui, progress, stop), 3);
  EXPECT_EQ(progress.imported, 3);
  ExpectNothingLost(entries);
  // The refused and the broken copies are gone again, their originals still on the card; the
  // second picture of the same name was not copied over the first.
  EXPECT_TRUE(fs::exists(entries[2].source));
  EXPECT_TRUE(fs::exists(entries[3].source));
  EXPECT_FALSE(fs::exists(entries[3].target));
  EXPECT_TRUE(fs::exists(entries[5].source));  // the fifth copy: broken
  EXPECT_FALSE(fs::exists(entries[5].target));
  EXPECT_FALSE(fs::exists(entries[0].source));
  EXPECT_FALSE(fs::exists(entries[1].source));
  EXPECT_FALSE(fs::exists(entries[4].source));
  EXPECT_EQ(catalog_.categories, (std::vector<std::string>{"2004年06月", "2004年06月", "2004年07月"}));
}

// What an import killed part-way leaves under a picture's name never blocks that picture:
// a copy cut short, an empty file, a whole copy that was not filed, a temporary. A file of
// that name holding another picture, or one that is filed, stays as it is.
TEST_F(CardTest, WhatAKilledImportLeftNeverBlocksAPicture) {
  std::vector<ImportEntry> entries;
  ASSERT_TRUE(ScanCameraCard(card_.string(), settings_, catalog_, entries));
  const ImportEntry e = entries.front();
  const std::string original = plat::testing::ReadFile(e.source);
  const std::string temporary = (fs::path(e.target).parent_path() / ("." + fs::path(e.target).filename().string() + ".tmpAb12Cd")).string();
  struct Case {
    const char* what;
    std::string left;
    bool filed;
    bool imported;
  } const cases[] = {{"cut short", original.substr(0, original.size() / 2), false, true},
                     {"empty", "", false, true},
                     {"whole, not filed", original, false, true},
                     {"another picture", "JPEG another picture", false, false},
                     {"whole and filed", original, true, false}};
  PhotoImportUi ui;
  ui.onUi = [](std::function<bool()> call) { return call(); };
  for (const Case& c : cases) {
    FakeCatalog catalog;
    if (c.filed) catalog.registered.insert(fs::path(e.target).filename().string());
    fs::create_directories(fs::path(e.target).parent_path());
    plat::testing::WriteFile(e.target, c.left);
    plat::testing::WriteFile(temporary, "part of an earlier copy");
    PhotoImportProgress progress;
    std::atomic<bool> stop{false};
    EXPECT_EQ(ImportPhotos({e}, settings_, catalog, ui, progress, stop), c.imported ? 1 : 0) << c.what;
    EXPECT_EQ(plat::testing::ReadFile(e.target), c.imported ? original : c.left) << c.what;
    EXPECT_EQ(fs::exists(e.source), !c.imported) << c.what;
    EXPECT_EQ(catalog.calls, c.imported ? 1 : 0) << c.what;
    EXPECT_FALSE(fs::exists(temporary)) << c.what;
    if (!fs::exists(e.source)) plat::testing::WriteFile(e.source, original);
  }
}

// An import killed before any step of its file work (kill -9, a power cut) loses no picture:
// the original stays on the card until its copy is whole under its name, and the next import
// of the card brings the picture in.
TEST_F(CardTest, AnImportKilledAtAnyStepLosesNoPictureAndTheNextOneBringsItIn) {
  std::vector<ImportEntry> entries;
  ASSERT_TRUE(ScanCameraCard(card_.string(), settings_, catalog_, entries));
  ImportEntry e = entries.front();
  const std::string original(300000, 'j');  // several writes of the copy
  plat::testing::WriteFile(e.source, original);
  PhotoImportUi ui;
  ui.onUi = [](std::function<bool()> call) { return call(); };
  const auto import = [&](FakeCatalog& catalog) {
    PhotoImportProgress progress;
    std::atomic<bool> stop{false};
    return ImportPhotos({e}, settings_, catalog, ui, progress, stop);
  };
  const int steps = plat::testing::CrashAtEveryStep(
      [&] {
        FakeCatalog catalog;
        import(catalog);
      },
      [&](int n) {
        ASSERT_EQ(plat::testing::ReadFile(e.source), original) << n;
        FakeCatalog next;
        ASSERT_EQ(import(next), 1) << n;
        EXPECT_EQ(plat::testing::ReadFile(e.target), original) << n;
        EXPECT_FALSE(fs::exists(e.source)) << n;
        std::vector<std::string> left;
        for (const auto& f : fs::directory_iterator(fs::path(e.target).parent_path())) left.push_back(f.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{fs::path(e.target).filename().string()}) << n;
        fs::remove(e.target);
        plat::testing::WriteFile(e.source, original);
      });
  EXPECT_GE(steps, 6);
}

TEST_F(CardTest, TheDialogFilesOnItsThreadAndClosesOnlyWhenTheWorkerEnds) {
  std::vector<ImportEntry> entries;
  ASSERT_TRUE(ScanCameraCard(card_.string(), settings_, catalog_, entries));
  fs::create_directories(settings_.copyPath);
  CPhotoImportDlg* shown = nullptr;
  // A stray OK and Escape while the import runs close nothing, nor do the dialog's own
  // messages when some other process of the user posts them.
  catalog_.onRegister = [&shown] {
    if (shown) {
      ::PostMessage(shown->m_hWnd, WM_COMMAND, IDOK, 0);
      ::PostMessage(shown->m_hWnd, WM_COMMAND, IDCANCEL, 0);
      for (UINT own = WM_APP; own <= WM_APP + 8; ++own) ::PostMessage(shown->m_hWnd, own, 0, 0);
    }
  };
  CPhotoImportDlg dlg(nullptr, entries, settings_, catalog_);
  shown = &dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(catalog_.calls, 5);  // one was skipped: its name had been taken
  EXPECT_EQ(dlg.Imported(), 5);
  EXPECT_EQ(catalog_.threads, (std::set<std::thread::id>{std::this_thread::get_id()}));
  ExpectNothingLost(entries);
}

// The bar moves with each picture: when a picture is being filed, the ones before it show.
TEST_F(CardTest, TheBarStepsWithEachPicture) {
  std::vector<ImportEntry> entries;
  ASSERT_TRUE(ScanCameraCard(card_.string(), settings_, catalog_, entries));
  fs::create_directories(settings_.copyPath);
  CPhotoImportDlg* shown = nullptr;
  std::vector<int> bars;
  catalog_.onRegister = [&] {
    // The worker posted its step before it asked for this filing: the dialog has taken it.
    if (shown) bars.push_back(shown->BarPosition());
  };
  CPhotoImportDlg dlg(nullptr, entries, settings_, catalog_);
  shown = &dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(bars, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace home

namespace home {
namespace {

class PhotoCatalogTest : public catalogue::testing::CatalogTest {};

TEST_F(PhotoCatalogTest, OnlyFiledNamesCountAsRegistered) {
  catalogue::CLibraryCatalog images;
  catalogue::testing::Ui ui;
  images.SetUi(&ui);
  ASSERT_TRUE(OpenCatalog(images, "C:\\Work\\image.dat", catalogue::kCatalogImage));
  CPhotoCatalog catalog(images);
  EXPECT_FALSE(catalog.IsImageRegistered("20040630134507_0123.JPG"));
  Put("C:\\Image\\200406\\20040630134507_0123.JPG");
  catalogue::CNewContentRequest request;
  request.files = {"C:\\Image\\200406\\20040630134507_0123.JPG"};
  request.title = "DSCF0123";
  ASSERT_TRUE(catalog.RegisterImportedPhoto(request, "2004年06月"));
  EXPECT_TRUE(catalog.IsImageRegistered("20040630134507_0123.JPG"));
  EXPECT_FALSE(catalog.IsImageRegistered("20040630134508_0124.JPG"));
}

}  // namespace
}  // namespace home
