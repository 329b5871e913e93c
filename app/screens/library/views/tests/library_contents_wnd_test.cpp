// The contents window: grid geometry and scrolling, the days left of expiring contents, the
// loading walk over a category (also while contents are deleted), selection and opening.
#include "app/screens/library/views/library_contents_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/common/app/skin_binding.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/new_content.h"
#include "platform/framework/dialog.h"
#include "platform/framework/window_class.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/gfx/dc.h"
#include "platform/resources/resources.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/window_fixture.h"

namespace {

using catalogue::CatalogDate;
using catalogue::CLibraryCatalog;

TEST(LibraryGrid, StaggeredPlacesAndScrollLimit) {
  EXPECT_EQ(CLibraryContentsWnd::Rows(300), 3);
  EXPECT_EQ(CLibraryContentsWnd::Rows(50), 1);
  struct Place {
    int index, x, y;
  } const places[] = {{0, 0, 10}, {1, 96, 106}, {2, 0, 202}, {3, 288, 10}, {4, 384, 106}};
  for (const Place& p : places) {
    const CRect r = CLibraryContentsWnd::ItemRect(p.index, 3, 0);
    EXPECT_EQ(r.left, p.x) << p.index;
    EXPECT_EQ(r.top, p.y) << p.index;
    EXPECT_EQ(r.Width(), 194);
    EXPECT_EQ(r.Height(), 98);
  }
  EXPECT_EQ(CLibraryContentsWnd::ItemRect(3, 3, 2).left, 288 - 94);
  EXPECT_EQ(CLibraryContentsWnd::ScrollLimit(8, 3, 600), 6);
  EXPECT_EQ(CLibraryContentsWnd::ScrollLimit(8, 3, 876), -1);
  EXPECT_EQ(CLibraryContentsWnd::ScrollLimit(0, 3, 600), -1);
}

TEST(LibraryItemMarks, DaysLeft) {
  const double today = CatalogDate::FromParts(2026, 12, 17, 9, 30, 0).value;
  struct Case {
    int daysAgo, expiry, left;
  } const cases[] = {{1, 7, 6}, {10, 7, 0}, {0, 7, 7}, {0, 0, 0}, {-2, 3, 5}, {7, 7, 0}};
  for (const Case& c : cases) {
    const CatalogDate start{today - c.daysAgo + 0.4, CatalogDate::kValid};
    EXPECT_EQ(CLibraryItemImageWnd::DaysLeft(start, c.expiry, today), c.left) << c.daysAgo << " " << c.expiry;
  }
  EXPECT_EQ(CLibraryItemImageWnd::DaysLeft(CatalogDate::Invalid(), 7, today), 0);
}

// The window the grid reports to: it keeps every notice's flag (1: opened, 0: selected).
class NoticeParent : public CWnd {
 public:
  NoticeParent() { MapMessage(WM_LIBRARY_ITEM, &NoticeParent::OnItem); }
  BOOL Create() {
    fw::RegisterWindowClass("Library Grid Test Parent", 0);
    return CreateEx(0, "Library Grid Test Parent", "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 800, 400}, nullptr, 0);
  }
  int Opened() const { return int(std::count(told.begin(), told.end(), WPARAM(1))); }
  std::vector<WPARAM> told;

 private:
  LRESULT OnItem(WPARAM flag, LPARAM) {
    told.push_back(flag);
    return 0;
  }
};

class ContentsWndTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    plat::fs::CreateDirectories("C:\\Work");
    plat::fs::CreateDirectories("C:\\Pics");
    ASSERT_TRUE(parent_.Create());
    catalog_.SetFolders("C:\\Work", "C:\\Program");
    ASSERT_TRUE(catalog_.Open("C:\\Work\\image.dat", catalogue::kCatalogImage));
    folder_ = catalog_.AddFolder("C:\\Pics", "ローカルディスク", "写真");
    ASSERT_GT(folder_, 0);
    ASSERT_TRUE(wnd_.Create(RECT{0, 0, 600, 320}, &parent_, 9));
    wnd_.ShowWindow(SW_SHOW);
    wnd_.SetLoadBatch(1);  // the walk step by step
  }
  void TearDown() override {
    wnd_.DestroyWindow();
    parent_.DestroyWindow();
    Pump();
    WindowTest::TearDown();
  }
  // Files n pictures in the folder, in order.
  std::vector<std::int32_t> File(int n) {
    std::vector<std::int32_t> keys;
    for (int i = 0; i < n; ++i) {
      const std::string path = "C:\\Pics\\p" + std::to_string(i) + ".jpg";
      EXPECT_TRUE(plat::fs::WriteFileAtomic(path, "not a picture"));
      catalogue::CCatalogContent content;
      content.title = "p" + std::to_string(i);
      content.fileCount = 1;
      content.thumbnailFolder = "C:\\Work\\image";
      const std::int32_t key = catalog_.RegisterContent({path}, content, {}, folder_);
      EXPECT_GE(key, 0);
      keys.push_back(key);
    }
    return keys;
  }
  std::vector<std::int32_t> Shown() const {
    std::vector<std::int32_t> keys;
    for (int i = 0; i < wnd_.GetCount(); ++i) keys.push_back(wnd_.GetEntry(i)->key);
    return keys;
  }
  void LoadAll() {
    while (wnd_.IsLoading()) wnd_.LoadStep();
  }
  NoticeParent parent_;
  CLibraryCatalog catalog_;
  std::int32_t folder_ = -1;
  CLibraryContentsWnd wnd_;
};

TEST_F(ContentsWndTest, LoadsOneContentPerStepAndSelectsTheFirst) {
  const auto keys = File(8);
  wnd_.StartLoad(&catalog_, folder_, TRUE, "");
  wnd_.LoadStep();
  EXPECT_EQ(wnd_.GetCount(), 1);
  LoadAll();
  EXPECT_TRUE(wnd_.IsFilled());
  EXPECT_EQ(Shown(), keys);
  EXPECT_EQ(wnd_.GetSelectedIndex(), 0);
  EXPECT_EQ(wnd_.GetEntry(2)->path, "C:\\Pics\\p2.jpg");
  // 320 high: 3 rows; 8 items in 3 columns need 876 px, so the bar scrolls 0..6.
  EXPECT_TRUE(wnd_.IsBarShown());
  CRect r;
  wnd_.Item(3)->GetWindowRect(&r);
  EXPECT_EQ(r.left, 288);
  EXPECT_EQ(r.top, 10);
  wnd_.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(wnd_.ScrollPos(), 6);
  wnd_.Item(3)->GetWindowRect(&r);
  EXPECT_EQ(r.left, 288 - 6 * 47);
  wnd_.SendMessage(WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_EQ(wnd_.ScrollPos(), 2);
  wnd_.SendMessage(WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(wnd_.ScrollPos(), 0);
  // Selecting an item off screen brings it in.
  wnd_.SelectIndex(7);
  EXPECT_GT(wnd_.ScrollPos(), 0);
  EXPECT_EQ(wnd_.GetSelectedEntry()->key, keys[7]);
  EXPECT_FALSE(wnd_.Item(0)->IsSelected());
}

TEST_F(ContentsWndTest, ContentsDeletedWhileLoadingLoseNothingElse) {
  const auto keys = File(6);
  wnd_.StartLoad(&catalog_, folder_, TRUE, "");
  wnd_.LoadStep();
  wnd_.LoadStep();  // p0, p1 shown; p1 was the last visited
  ASSERT_NE(catalog_.DeleteContent(keys[1], false), -1);
  ASSERT_NE(catalog_.DeleteContent(keys[2], false), -1);
  LoadAll();
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{keys[0], keys[1], keys[3], keys[4], keys[5]}));
}

TEST_F(ContentsWndTest, ClickOpensAndAPendingSelectionOpensOnArrival) {
  const auto keys = File(3);
  wnd_.StartLoad(&catalog_, folder_, TRUE, "");
  wnd_.SelectById(keys[2]);  // not loaded yet
  EXPECT_EQ(parent_.Opened(), 0);
  LoadAll();
  EXPECT_EQ(wnd_.GetSelectedEntry()->key, keys[2]);
  EXPECT_TRUE(wnd_.Item(2)->Name().IsSelected());
  EXPECT_FALSE(wnd_.Item(0)->Name().IsSelected());
  Pump();
  EXPECT_EQ(parent_.Opened(), 1) << "the pending item opens when it arrives";
  // A click on a picture selects that item, deselects the others and opens it.
  Click(wnd_.Item(1)->Image().m_hWnd);
  Pump();
  EXPECT_EQ(wnd_.GetSelectedEntry()->key, keys[1]);
  EXPECT_FALSE(wnd_.Item(2)->IsSelected());
  EXPECT_EQ(parent_.Opened(), 2);
  ASSERT_FALSE(parent_.told.empty());
  EXPECT_EQ(parent_.told.back(), WPARAM(1));
  // No picture: the cell says so in grey on its fill.
  EXPECT_FALSE(wnd_.Item(1)->HasThumbnail());
  // Keys walk the grid.
  wnd_.SetFocus();
  ASSERT_EQ(::GetFocus(), wnd_.m_hWnd);
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(wnd_.GetSelectedEntry()->key, keys[2]);
  Key(VK_UP);
  Key(VK_UP);
  Pump();
  EXPECT_EQ(wnd_.GetSelectedEntry()->key, keys[0]);
  EXPECT_EQ(parent_.Opened(), 2) << "moving the selection opens nothing";
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(parent_.Opened(), 3);
  // Removing the selected item selects the first.
  wnd_.SelectIndex(2);
  wnd_.RemoveEntry(2);
  EXPECT_EQ(wnd_.GetSelectedIndex(), 0);
  EXPECT_EQ(wnd_.GetCount(), 2);
}

TEST_F(ContentsWndTest, ThumbnailsArriveFromTheWorkerAndAreCachedBesideTheContent) {
  ASSERT_EQ(std::system(("convert -size 200x100 gradient:red-blue '" + plat::fs::ToHostPath("C:\\Pics\\real.jpg") +
                         "' 2>/dev/null").c_str()),
            0);
  catalogue::CCatalogContent content;
  content.title = "real";
  content.fileCount = 1;
  content.thumbnailFolder = "C:\\Work\\image";
  const std::int32_t key = catalog_.RegisterContent({"C:\\Pics\\real.jpg"}, content, {}, folder_);
  ASSERT_GE(key, 0);
  File(2);  // not pictures: no thumbnail
  wnd_.SetLoadBatch(CLibraryContentsWnd::kLoadBatch);
  wnd_.StartLoad(&catalog_, folder_, TRUE, "");
  LoadAll();
  ASSERT_EQ(wnd_.GetCount(), 3);
  ASSERT_TRUE(plat::testing::WaitUntil([&] { return !wnd_.ThumbnailsPending(); }, [&] { Pump(); }));
  EXPECT_TRUE(wnd_.Item(0)->HasThumbnail());
  EXPECT_FALSE(wnd_.Item(1)->HasThumbnail());
  EXPECT_TRUE(plat::fs::Exists("C:\\Work\\image\\real_" + std::to_string(key) + ".dat"));
}

}  // namespace

namespace {

// A design whose line pieces are plain colours, each its own, and whose content tile has three.
constexpr COLORREF kUpLine = RGB(10, 10, 200), kLeftLine = RGB(10, 200, 10), kCorner011 = RGB(200, 10, 10),
                   kCorner010 = RGB(200, 200, 10), kCorner110 = RGB(10, 200, 200), kCorner111 = RGB(200, 10, 200);
// The content tile: its corner, the ring one pixel in, the field in its middle.
constexpr COLORREF kTileCorner = RGB(1, 2, 3), kTileRing = RGB(40, 40, 90), kTileField = RGB(250, 240, 200);
BOOL LinePieces(HBITMAP* out, const char* name) {
  if (std::string(name) == "FEN_ITEM_BASE_CONTENT") {
    *out = ::CreateBitmap(96, 96);
    gfx::Canvas& c = *gfx::CanvasOf(*out);
    c.Fill(RECT{0, 0, 96, 96}, gfx::PixelFromColor(kTileCorner));
    c.Fill(RECT{1, 1, 95, 95}, gfx::PixelFromColor(kTileRing));
    c.Fill(RECT{8, 8, 88, 88}, gfx::PixelFromColor(kTileField));
    return TRUE;
  }
  struct Piece {
    const char* name;
    int w, h;
    COLORREF colour;
  } const pieces[] = {{"FEN_ITEM_UPLINE", 94, 8, kUpLine},          {"FEN_ITEM_LEFTLINE", 8, 94, kLeftLine},
                      {"FEN_ITEM_TOPLEFT011_LINE", 8, 8, kCorner011}, {"FEN_ITEM_TOPLEFT010_LINE", 8, 8, kCorner010},
                      {"FEN_ITEM_TOPLEFT110_LINE", 8, 8, kCorner110}, {"FEN_ITEM_TOPLEFT111_LINE", 8, 8, kCorner111}};
  for (const Piece& p : pieces) {
    if (std::string(name) != p.name) continue;
    *out = ::CreateBitmap(p.w, p.h);
    gfx::CanvasOf(*out)->Fill(RECT{0, 0, p.w, p.h}, gfx::PixelFromColor(p.colour));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// Under and beside every item the design's line pieces at their own sizes: the up line and
// corner 011 along the bottom edge, corner 010 at the bottom right, the left line and corner
// 110 down the right side, corner 111 where the rows meet; the items in the content tile's
// colours.
TEST_F(ContentsWndTest, TheDesignsPiecesFrameAndColourTheItems) {
  shell::SkinFunctions skin;
  skin.pfnLoadTarvoResource = &LinePieces;
  shell::SetBoundSkin(&skin);
  {
    CLibraryContentsWnd grid;  // takes its pieces from the design when made
    ASSERT_TRUE(grid.Create(RECT{0, 0, 600, 320}, &parent_, 10));
    wnd_.ShowWindow(SW_HIDE);
    grid.ShowWindow(SW_SHOW);
    File(6);  // two columns: no scroll bar
    grid.StartLoad(&catalog_, folder_, TRUE, "");
    while (grid.IsLoading()) grid.LoadStep();
    grid.SelectIndex(0);
    Pump();
    ::UpdateWindow(grid.m_hWnd);
    // 3 rows: item 0 at (0, 10)-(194, 108), item 2 at (0, 202)-(194, 300), item 3 at (288, 10).
    struct Spot {
      int x, y;
      COLORREF colour;
      const char* what;
    } const spots[] = {
        {10, 111, kUpLine, "up line under item 0, its full height"},
        {10, 305, kUpLine, "up line under item 2"},
        {182, 302, kCorner011, "corner 011 on item 2's bottom edge"},
        {191, 302, kCorner011, "its first columns up to the right edge"},
        {197, 303, kCorner010, "corner 010 at item 2's bottom right"},
        {197, 250, kLeftLine, "left line beside item 2"},
        {197, 297, kCorner110, "corner 110 below the left line"},
        {197, 206, kCorner111, "corner 111 at an even row's right edge"},
        {292, 110, kCorner111, "corner 111 under a later column's item"},
    };
    for (const Spot& spot : spots) EXPECT_EQ(ScreenAt(spot.x, spot.y), spot.colour) << spot.what;
    // The item's own cells take the content tile's colours: the frame its corner, the picture
    // cell the ring one pixel in, the name cell the field where the home screen writes titles.
    CRect frame, picture, name;
    grid.Item(1)->GetWindowRect(&frame);
    grid.Item(1)->Image().GetWindowRect(&picture);
    grid.Item(1)->Name().GetWindowRect(&name);  // not selected
    EXPECT_EQ(ScreenAt(frame.left, frame.top), kTileCorner);
    EXPECT_EQ(ScreenAt(picture.left + 4, picture.bottom - 4), kTileRing);
    EXPECT_EQ(ScreenAt(name.left + 2, name.top + 2), kTileField);
    grid.DestroyWindow();
  }
  shell::SetBoundSkin(nullptr);
}

// After the grid is laid out again (a new size, an item added or removed) the current item
// is in view; the user's own scrolling stays where it was put.
TEST_F(ContentsWndTest, ALayoutBringsTheCurrentItemIntoView) {
  File(8);
  wnd_.StartLoad(&catalog_, folder_, TRUE, "");
  LoadAll();
  wnd_.SelectIndex(0);
  wnd_.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(wnd_.ScrollPos(), 6) << "scrolled by hand, away from the current item";
  wnd_.MoveWindow(CRect(0, 0, 580, 320));
  EXPECT_EQ(wnd_.ScrollPos(), 0);
  CRect item;
  wnd_.Item(0)->GetWindowRect(&item);
  EXPECT_GE(item.left, 0);
}

// Files without a picture of their own (sounds) get the default pictures in turn: each
// category starts again at the first, and a content whose picture was cached counts as one
// given, so a category's new content goes on with the next picture.
TEST_F(ContentsWndTest, DefaultPicturesStartAgainPerCategoryAndCountTheCachedOnes) {
  // The pictures the build draws beside the test program, in its program folder.
  std::string program;
  ASSERT_TRUE(settings::GetProgramFolder(program));
  std::vector<libview::Thumbnail> chips;
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "AudioChip" + std::to_string(n) + ".bmp";
    chips.emplace_back();
    ASSERT_TRUE(libview::LoadThumbnailFile(program + "/DefaultThumbnail/" + name, &chips.back())) << name;
  }
  const auto sound = [&](std::int32_t folder, const std::string& path) {
    ASSERT_TRUE(plat::fs::WriteFileAtomic(path, "RIFF"));
    catalogue::CCatalogContent content;
    content.title = plat::fs::StemOf(path);
    content.fileCount = 1;
    content.thumbnailFolder = "C:\\Work\\audio";
    ASSERT_GE(catalog_.RegisterContent({path}, content, {}, folder), 0);
  };
  // Which default picture each shown item has (0 for another picture or none).
  const auto chipsShown = [&] {
    EXPECT_TRUE(plat::testing::WaitUntil([&] { return !wnd_.ThumbnailsPending(); }, [&] { Pump(); }));
    std::vector<int> shown;
    for (int i = 0; i < wnd_.GetCount(); ++i) {
      int which = 0;
      const gfx::Canvas* c = wnd_.Item(i)->HasThumbnail() ? gfx::CanvasOf(wnd_.Item(i)->ThumbnailBitmap()) : nullptr;
      for (int n = 0; c && n < 3 && which == 0; ++n) {
        bool same = true;
        for (int y = 0; y < libview::kThumbSide && same; y += 7)
          for (int x = 0; x < libview::kThumbSide && same; x += 7)
            same = gfx::ColorFromPixel(c->at(x, y)) == gfx::ColorFromPixel(chips[n].RgbAt(x, y));
        if (same) which = n + 1;
      }
      shown.push_back(which);
    }
    return shown;
  };
  plat::fs::CreateDirectories("C:\\Music");
  const std::int32_t music = catalog_.AddFolder("C:\\Music", "ローカルディスク", "音楽");
  sound(folder_, "C:\\Pics\\a.wav");
  sound(folder_, "C:\\Pics\\b.wav");
  sound(music, "C:\\Music\\c.wav");
  wnd_.StartLoad(&catalog_, folder_, TRUE, "AudioChip");
  LoadAll();
  EXPECT_EQ(chipsShown(), (std::vector<int>{1, 2}));
  wnd_.StartLoad(&catalog_, music, TRUE, "AudioChip");
  LoadAll();
  EXPECT_EQ(chipsShown(), (std::vector<int>{1})) << "another category starts at the first picture";
  sound(folder_, "C:\\Pics\\d.wav");
  wnd_.StartLoad(&catalog_, folder_, TRUE, "AudioChip");
  LoadAll();
  EXPECT_EQ(chipsShown(), (std::vector<int>{1, 2, 3})) << "the cached two count: the new one gets the third";
}

// A design without the unwatched, renewal and expiry marks: the program's own bitmaps
// (resources 676, 678 and 707) are laid over the picture instead.
TEST_F(ContentsWndTest, MarksTheDesignLacksComeFromTheProgram) {
  // The program's marks: one plain colour each, 13 x 13.
  const auto dib = [](COLORREF colour) {
    std::vector<BYTE> d(sizeof(BITMAPINFOHEADER) + 40 * 13);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h, h.biWidth = 13, h.biHeight = 13, h.biPlanes = 1, h.biBitCount = 24;
    std::memcpy(d.data(), &h, sizeof h);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) {
        BYTE* p = d.data() + sizeof h + y * 40 + x * 3;
        p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
      }
    return d;
  };
  const std::vector<BYTE> marks[3] = {dib(RGB(200, 0, 0)), dib(RGB(0, 0, 200)), dib(RGB(0, 200, 0))};
  const plat::res::BitmapEntry bitmaps[] = {{nullptr, kUnwatchedMarkId, marks[0].data(), marks[0].size()},
                                            {nullptr, kRenewalMarkId, marks[1].data(), marks[1].size()},
                                            {nullptr, kExpiryMarkId, marks[2].data(), marks[2].size()}};
  const plat::res::Table program{"test", bitmaps, 3, nullptr, 0};
  plat::res::SetProgramResources(&program);
  {
    CLibraryContentsWnd grid;  // takes the marks when made
    ASSERT_TRUE(grid.Create(RECT{0, 0, 600, 320}, &parent_, 10));
    wnd_.ShowWindow(SW_HIDE);
    grid.ShowWindow(SW_SHOW);
    catalogue::CCatalogContent content;
    content.title = "marked";
    content.fileCount = 1;
    content.unwatched = 1;
    content.renewalMark = 1;
    content.expiryDays = 7;
    content.start = CatalogDate::FromUnix(std::time(nullptr));
    ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Pics\\m.jpg", "not a picture"));
    ASSERT_GE(catalog_.RegisterContent({"C:\\Pics\\m.jpg"}, content, {}, folder_), 0);
    grid.StartLoad(&catalog_, folder_, TRUE, "");
    while (grid.IsLoading()) grid.LoadStep();
    Pump();
    ::UpdateWindow(grid.m_hWnd);
    CRect picture;
    grid.Item(0)->Image().GetWindowRect(&picture);
    // Side by side from the top left, 14 pixels apart, over the white "NO IMAGE" cell.
    EXPECT_EQ(ScreenAt(picture.left + 6, picture.top + 6), RGB(200, 0, 0));
    EXPECT_EQ(ScreenAt(picture.left + 20, picture.top + 6), RGB(0, 0, 200));
    EXPECT_EQ(ScreenAt(picture.left + 34, picture.top + 6), RGB(0, 200, 0));
    grid.DestroyWindow();
  }
  plat::res::SetProgramResources(nullptr);
}
