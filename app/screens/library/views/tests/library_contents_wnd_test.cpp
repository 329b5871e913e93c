// The contents window: grid geometry and scrolling, the days left of expiring contents, the
// loading walk over a category (also while contents are deleted), selection and opening.
#include "app/screens/library/views/library_contents_wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/screens/library/catalogue/new_content.h"
#include "platform/framework/dialog.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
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

class ContentsWndTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    plat::fs::CreateDirectories("C:\\Work");
    plat::fs::CreateDirectories("C:\\Pics");
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, 0, nullptr);
    catalog_.SetFolders("C:\\Work", "C:\\Program");
    ASSERT_TRUE(catalog_.Open("C:\\Work\\image.dat", catalogue::kCatalogImage));
    folder_ = catalog_.AddFolder("C:\\Pics", "ローカルディスク", "写真");
    ASSERT_GT(folder_, 0);
    ASSERT_TRUE(wnd_.Create(RECT{0, 0, 600, 320}, CWnd::FromHandle(parent_), 9));
    wnd_.ShowWindow(SW_SHOW);
    wnd_.SetLoadBatch(1);  // the walk step by step
  }
  void TearDown() override {
    wnd_.DestroyWindow();
    DestroyWindow(parent_);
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
  HWND parent_ = nullptr;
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
  std::vector<std::pair<WPARAM, LPARAM>> told;
  wnd_.StartLoad(&catalog_, folder_, TRUE, "");
  wnd_.SelectById(keys[2]);  // not loaded yet
  LoadAll();
  EXPECT_EQ(wnd_.GetSelectedEntry()->key, keys[2]);
  EXPECT_TRUE(wnd_.Item(2)->Name().IsSelected());
  EXPECT_FALSE(wnd_.Item(0)->Name().IsSelected());
  Pump();
  // A click on a picture selects that item and deselects the others.
  Click(wnd_.Item(1)->Image().m_hWnd);
  Pump();
  EXPECT_EQ(wnd_.GetSelectedEntry()->key, keys[1]);
  EXPECT_FALSE(wnd_.Item(2)->IsSelected());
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
