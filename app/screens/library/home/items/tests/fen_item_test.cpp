// The home screen's items: names, chips, fitting and what a click may open.
#include "app/screens/library/home/items/fen_item.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/tests/catalog_fixture.h"
#include "app/screens/library/home/items/tests/pipe_reader.h"
#include "app/screens/library/home/mail/mail_chips.h"
#include "app/screens/library/views/thumbnail_cache.h"
#include "app/screens/library/views/thumbnail_worker.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/framework/wnd.h"
#include "platform/testing/window_fixture.h"

namespace home {
namespace {

TEST(FenItems, MailDisplayNames) {
  struct Case {
    const char* sender;
    const char* shown;
  } const cases[] = {
      {"\"Yamada Taro\" <taro@example.jp>", "Yamada Taro"},
      {"taro@example.jp (Taro Yamada)", "Taro Yamada"},
      {"Taro Yamada <taro@example.jp>", "Taro"},
      {"Taro\tYamada <taro@example.jp>", "Taro"},
      {"taro@example.jp", "taro"},
      {"", ""},
      {"postmaster", "postmaster"},
      // A full-width blank (CP932 0x81 0x40: its trail byte is "@") is part of the name.
      {"\"山田　太郎\" <taro@example.jp>", "山田　太郎"},
      {"山田　太郎＠会社 <taro@example.jp>", "山田　太郎＠会社"},
      {"山田　太郎", "山田　太郎"},
  };
  for (const Case& c : cases) EXPECT_EQ(MailDisplayName(c.sender), c.shown) << c.sender;
}

TEST(FenItems, ChipsFoldIntoTwelveAndSendersShareThem) {
  struct Case {
    int number, chip;
  } const cases[] = {{23, 12}, {11, 12}, {12, 1}, {0, 1}, {13, 2}, {-1, 12}};
  for (const Case& c : cases) {
    CMailItem item;
    EXPECT_EQ(item.Chip(), 12);
    item.SetChip(c.number);
    EXPECT_EQ(item.Chip(), c.chip) << c.number;
    EXPECT_TRUE(item.Changed());
  }
  EXPECT_EQ(AssignMailChips({"A", "B", "A"}, 11), (std::vector<int>{11, 12, 11}));
  std::vector<int> chips;
  for (int n : AssignMailChips({"A", "B", "A"}, 11)) {
    CMailItem item;
    item.SetChip(n);
    chips.push_back(item.Chip());
  }
  EXPECT_EQ(chips, (std::vector<int>{12, 1, 12}));
}

TEST(FenItems, PicturesFitTheCell) {
  struct Case {
    int w, h, cw, ch;
    RECT fit;
  } const cases[] = {
      {192, 96, 94, 94, {0, 23, 94, 70}},   // wider: to the width
      {96, 192, 94, 94, {23, 0, 70, 94}},   // taller: to the height
      {40, 20, 94, 94, {27, 37, 67, 57}},   // smaller: as it is, centred
      {640, 480, 800, 800, {80, 160, 720, 640}},
      {1000, 10, 94, 94, {0, 46, 94, 47}},  // never thinner than a pixel
      {0, 480, 94, 94, {0, 0, 0, 0}},       // no picture: nothing, never a division by zero
      {640, 0, 94, 94, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT r = FitToCell(c.w, c.h, c.cw, c.ch);
    EXPECT_EQ(r.left, c.fit.left) << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.fit.top) << c.w << "x" << c.h;
    EXPECT_EQ(r.right, c.fit.right) << c.w << "x" << c.h;
    EXPECT_EQ(r.bottom, c.fit.bottom) << c.w << "x" << c.h;
  }
}

TEST(FenItems, LocalPathsAndWhatTheOpenerRefuses) {
  struct Local {
    const char* target;
    bool local;
  } const locals[] = {{"C:\\Links\\a.html", true}, {"Links\\a.html", true}, {":x", true},
                      {"http://example.jp/", false}, {"mailto:a@b", false}, {"ab:c", false}};
  for (const Local& c : locals) EXPECT_EQ(IsLocalPath(c.target), c.local) << c.target;

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fen-open-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string page = (dir / "page.html").string(), tool = (dir / "tool").string();
  std::ofstream(page) << "<p>";
  std::ofstream(tool) << "#!/bin/sh\n";
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  struct Case {
    std::string target;
    bool refused;
  } const cases[] = {
      {"http://example.jp/news?q=a b;rm -rf ~", false},  // one argument: nothing in it is a command
      {"https://example.jp/", false},
      {page, false},
      {"file://" + page, false},
      {tool, true},
      {"file://" + tool, true},
      // The opener reads a file address as a URL: %-escapes decoded, query and fragment dropped.
      {"file://" + tool.substr(0, tool.size() - 1) + "%6C", true},
      {"file://" + tool + "?page=2", true},
      {"file://" + tool + "#top", true},
      {"file:///usr/share/applications/x%2Edesktop", true},
      {"file:///usr/share/applications/x.desktop#a", true},
      {"file://" + page + "#top", false},
      {"file:", true},
      {"C:\\Tools\\setup.exe", true},
      {"/usr/share/applications/x.desktop", true},
      {"RUN.SH", true},
      {"--help", true},
      {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(!RefusalOf(c.target).empty(), c.refused) << c.target;
  EXPECT_FALSE(OpenTarget(tool));
  std::filesystem::remove_all(dir);
}

// A picture that is a pipe (a shared folder or a stick may hold one) is not waited for: the
// home screen reads pictures on its own thread.
TEST(FenItems, APictureThatIsAPipeIsNotWaitedFor) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fen-pipe-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  bool read = false;
  EXPECT_FALSE(testing::WaitsOnPipe((dir / "p.jpg").string(), [&] { read = LoadPicture((dir / "p.jpg").string()); }));
  EXPECT_FALSE(testing::WaitsOnPipe((dir / "p.bmp").string(), [&] { read = read || LoadPicture((dir / "p.bmp").string()); }));
  libview::Thumbnail t;
  const std::string film = (dir / "p.avi").string();
  EXPECT_FALSE(testing::WaitsOnPipe(film, [&] { read = read || libview::DecodeThumbnail(film, libview::Decoder::kAvi, &t); }));
  EXPECT_FALSE(read);
  std::filesystem::remove_all(dir);
}

// A camera photo is kept at most kMostPictureSide on a side, aspect kept, so a screen of
// photo items fits in memory; a small picture keeps its own size.
TEST(FenItems, LargePicturesAreKeptShrunk) {
  const auto dir = std::filesystem::temp_directory_path() / ("fen_shrink_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    int width, height, keptWidth, keptHeight;
  } const cases[] = {{"photo.jpg", 1600, 1200, 192, 144}, {"tall.bmp", 300, 600, 96, 192}, {"small.jpg", 120, 90, 120, 90}};
  for (const Case& c : cases) {
    const std::string file = (dir / c.name).string();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i color=c=0x2040D0:size=" + std::to_string(c.width) +
                           "x" + std::to_string(c.height) + " -frames:v 1 '" + file + "'")
                              .c_str()),
              0);
    CBitmap picture;
    picture.Attach(LoadPicture(file));
    BITMAP b{};
    ASSERT_TRUE(picture.GetBitmap(&b)) << c.name;
    EXPECT_EQ(b.bmWidth, c.keptWidth) << c.name;
    EXPECT_EQ(b.bmHeight, c.keptHeight) << c.name;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard use(dc, picture);
    const COLORREF middle = dc.GetPixel(b.bmWidth / 2, b.bmHeight / 2);
    EXPECT_NEAR(GetBValue(middle), 0xD0, 12) << c.name;
    EXPECT_NEAR(GetRValue(middle), 0x20, 12) << c.name;
  }
  std::filesystem::remove_all(dir);
}

class FenItemDrawTest : public plat::testing::WindowTest {
 protected:
  // A memory DC over a bitmap of that size to draw items into, and their scratch DC.
  void MakeTarget(int width, int height) {
    screen_.CreateCompatibleDC(nullptr);
    scratch_.CreateCompatibleDC(nullptr);
    target_.CreateCompatibleDC(nullptr);
    bitmap_.CreateCompatibleBitmap(screen_, width, height);
    old_ = target_.SelectObject(bitmap_);
  }
  void TearDown() override {
    if (old_) target_.SelectObject(old_);
    WindowTest::TearDown();
  }
  CDC screen_, scratch_, target_;
  CBitmap bitmap_;
  HGDIOBJ old_ = nullptr;
};

TEST_F(FenItemDrawTest, AMailItemShowsItsChipAndRedrawsAfterAChange) {
  MakeTarget(96, 96);
  CMailItem item;
  item.SetChip(0);
  item.Draw(&target_, 0, 0, 96, 96, &scratch_);
  const COLORREF first = target_.GetPixel(10, 10);
  item.SetChip(5);
  item.Draw(&target_, 0, 0, 96, 96, &scratch_);
  EXPECT_NE(target_.GetPixel(10, 10), first);
}

// An item keeps its picture only as the copy fitted to its cell: drawn in the same cell again
// it shows that copy; drawn in a cell of another size it reads its file again (changed here
// in between to show it), and a file gone by then leaves the item without a picture.
TEST_F(FenItemDrawTest, AnItemKeepsThePictureFittedToItsCellAndReadsItsFileForAnother) {
  ASSERT_TRUE(plat::fs::CreateDirectories("C:\\Work"));
  const std::string file = "C:\\Work\\photo.jpg";
  const auto paint = [&](const std::string& colour) {
    const std::string make = "ffmpeg -loglevel error -y -f lavfi -i color=c=" + colour +
                             ":size=400x300 -frames:v 1 '" + plat::fs::ToHostPath(file) + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
  };
  CLibItemInfo info;
  info.genre = 3;
  info.filePath = info.thumbnailPath = file;
  CLinkItem link("Photo", "https://www.example.jp/", file);
  CFenContentItem content(info, nullptr);
  const std::pair<const char*, std::function<CFenItem*()>> kinds[] = {
      {"link", [&] { return link.LoadPicture(), static_cast<CFenItem*>(&link); }},
      {"content", [&] { return content.LoadThumbnail(), static_cast<CFenItem*>(&content); }}};
  MakeTarget(96, 96);
  const auto middleAfterDrawing = [&](CFenItem* item, int cell) {
    target_.FillSolidRect(RECT{0, 0, 96, 96}, RGB(0, 0, 0));
    item->Draw(&target_, 0, 0, cell, cell, &scratch_);
    return target_.GetPixel(cell / 2, cell / 2);
  };
  for (const auto& [kind, load] : kinds) {
    SCOPED_TRACE(kind);
    paint("0x2040D0");
    CFenItem* item = load();
    ASSERT_TRUE(item->HasPicture());
    EXPECT_NEAR(GetBValue(middleAfterDrawing(item, 96)), 0xD0, 12);
    paint("0xD02020");
    EXPECT_NEAR(GetBValue(middleAfterDrawing(item, 96)), 0xD0, 12);  // the fitted copy
    EXPECT_NEAR(GetRValue(middleAfterDrawing(item, 64)), 0xD0, 12);  // the file read again
    EXPECT_NEAR(GetRValue(middleAfterDrawing(item, 64)), 0xD0, 12);
    ASSERT_TRUE(plat::fs::DeleteFile(file));
    EXPECT_EQ(middleAfterDrawing(item, 80), RGB(0, 0, 0));
    EXPECT_FALSE(item->HasPicture());
  }
}

// A content's item shows the library's thumbnail: the cache file the library left, or, when
// there is none yet, the first picture decoded and the cache file written for the library.
TEST_F(FenItemDrawTest, AContentItemShowsTheLibrarysThumbnail) {
  ASSERT_TRUE(plat::fs::CreateDirectories("C:\\Work\\video"));
  const std::string film = "C:\\Work\\film.avi";
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i color=c=0xD02020:size=120x90:rate=25 -frames:v 2 "
                         "-c:v mjpeg -q:v 2 '" + plat::fs::ToHostPath(film) + "'").c_str()),
            0);
  catalogue::CLibraryCatalog films;
  catalogue::testing::Ui ui;
  films.SetUi(&ui);
  films.SetFolders("C:\\Work", "C:\\Program");
  ASSERT_TRUE(films.Open("C:\\Work\\movie.dat", catalogue::kCatalogMovie));
  const std::int32_t folder = films.AddFolder("C:\\Work", "ローカルディスク", "Work");
  catalogue::CCatalogContent content;
  content.title = "旅行";
  content.fileCount = 1;
  content.thumbnailFolder = "C:\\Work\\video";
  const std::int32_t key = films.RegisterContent({film}, content, {}, folder);
  ASSERT_GE(key, 0);
  const std::string cache = libview::CacheFilePath("C:\\Work\\video", "film.avi", key);
  auto firstItem = [&](const FenItemTable& table) -> CFenItem* {
    return table[1] && table[1]->GetCount() == 1 ? table[1]->At(0) : nullptr;
  };
  MakeTarget(92, 92);
  for (const char* round : {"decoded", "from the cache"}) {
    SCOPED_TRACE(round);
    const FenItemTable table = BuildFenItemLists([&](int genre) { return genre == 2 ? &films : nullptr; }, nullptr);
    CFenItem* item = firstItem(table);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->HasPicture());
    EXPECT_TRUE(plat::fs::Exists(cache));
    target_.FillSolidRect(RECT{0, 0, 92, 92}, RGB(0, 0, 0));
    item->Draw(&target_, 0, 0, 92, 92, &scratch_);
    // The red film in the middle, white above it (92 x 69 of 92 x 92).
    const COLORREF middle = target_.GetPixel(46, 46);
    EXPECT_NEAR(GetRValue(middle), 0xD0, 12);
    EXPECT_NEAR(GetGValue(middle), 0x20, 12);
    EXPECT_EQ(target_.GetPixel(46, 4), RGB(255, 255, 255));
  }
  // A content whose file is gone keeps its caption only.
  ASSERT_TRUE(plat::fs::DeleteFile(film));
  ASSERT_TRUE(plat::fs::DeleteFile(cache));
  const FenItemTable table = BuildFenItemLists([&](int genre) { return genre == 2 ? &films : nullptr; }, nullptr);
  ASSERT_NE(firstItem(table), nullptr);
  EXPECT_FALSE(firstItem(table)->HasPicture());
}

}  // namespace
}  // namespace home

namespace home {
namespace {

TEST_F(FenItemDrawTest, TheLinksFileFillsTheLinksSlotWhenLinksAreOn) {
  std::string folder;
  ASSERT_TRUE(settings::GetUserDataFolder(folder));
  const std::string text = "#Category\r\nN: fav\r\n#Item\r\nF: https://www.example.jp/\r\nC: Example\r\nI: \r\nS: \r\n"
                           "#Item\r\nF: https://www.example.jp/map\r\nC: Map\r\nI: \r\nS: \r\n";
  ASSERT_TRUE(plat::fs::WriteFileAtomic(plat::fs::JoinPath(folder, "FenLinks.dat"), text));
  EXPECT_EQ(BuildFenItemLists({}, nullptr)[4], nullptr);  // links off: no list
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_LinkSupport", 1), 0);
  const FenItemTable table = BuildFenItemLists({}, nullptr);
  ASSERT_EQ(table.size(), std::size_t(kFenListSlots));
  ASSERT_NE(table[4], nullptr);
  EXPECT_EQ(table[4]->Kind(), -1);
  ASSERT_EQ(table[4]->GetCount(), 2);
  EXPECT_EQ(table[4]->At(0)->Caption(), "Example");
  EXPECT_EQ(table[4]->At(1)->Target(), "https://www.example.jp/map");
  for (int genre = 0; genre < 4; ++genre) EXPECT_EQ(table[std::size_t(genre)], nullptr);
}

}  // namespace
}  // namespace home
