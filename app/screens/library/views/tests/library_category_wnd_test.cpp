// The genre buttons and the category strip: where they lie with and without TV and links,
// the slots and arrows, selection by id, and renaming a category.
#include "app/screens/library/views/library_category_wnd.h"

#include <gtest/gtest.h>

#include "app/screens/library/views/library_genre_wnd.h"
#include "platform/framework/dialog.h"
#include "platform/fs/files.h"
#include "platform/testing/window_fixture.h"

namespace {

// Geometry comes from the constructor arguments alone, as no window is created. Three buttons with
// 4-pixel gaps are the base, 3 * 80 + 8 = 248 at 1280, and TV and links each add a button and a
// gap, 84 there and 64 at 800. The videos button starts one such step in when TV is present,
// otherwise at 0. In the fourth case the height grows by 28, from 40 to 68, and the music button
// moves down by the same 28, from 8 to 36.
TEST(LibraryGenreLayout, ButtonsWidthAndHeight) {
  struct Case {
    BOOL tv, links;
    int layout, screen;
    int width, height;
    int videosX;    // the videos button's left
    int fourthTop;  // the top of the music button
  } const cases[] = {
      {TRUE, TRUE, 1, 1280, 3 * 80 + 8 + 168, 40, 84, 8},
      {FALSE, TRUE, 1, 1280, 3 * 80 + 8 + 84, 40, 0, 8},
      {TRUE, FALSE, 0, 800, 3 * 60 + 8 + 64, 40, 64, 8},
      {TRUE, TRUE, 1, 800, 3 * 60 + 8 + 128, 68, 64, 36},
      {FALSE, FALSE, 1, 800, 3 * 60 + 8, 40, 0, 8},
  };
  for (const Case& c : cases) {
    const CLibraryGenreWnd g(c.tv, c.links, c.layout, c.screen);
    EXPECT_EQ(g.GetWidth(), c.width) << c.screen << c.tv << c.links;
    EXPECT_EQ(g.GetHeight(), c.height) << c.screen << c.tv << c.links;
    EXPECT_EQ(g.ButtonRect(2).left, c.videosX);
    EXPECT_EQ(g.ButtonRect(4).top, c.fourthTop);
    EXPECT_EQ(g.HasGenre(1), c.tv);
    EXPECT_EQ(g.HasGenre(5), c.links);
  }
}

// Arguments are layout, screen width, then the window's width and height. Layout 0 is the column,
// layout 1 the flat strip.
TEST(LibraryCategoryLayout, Slots) {
  EXPECT_EQ(CLibraryCategoryWnd::SlotsFor(0, 1280, 212, 200), 5);
  EXPECT_EQ(CLibraryCategoryWnd::SlotsFor(1, 1280, 1021, 24), 5);
  EXPECT_EQ(CLibraryCategoryWnd::SlotsFor(1, 800, 741, 24), 4);
}

// Files eight folders in an image catalogue, more than the five slots of a 212 x 200 column, so
// that scrolling is needed. The order of ids_ is the order of the buttons, so ids_[i] belongs to
// Button(i).
class CategoryWndTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    plat::fs::CreateDirectories("C:\\Work");
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, 0, nullptr);
    catalog_.SetFolders("C:\\Work", "C:\\Program");
    ASSERT_TRUE(catalog_.Open("C:\\Work\\image.dat", catalogue::kCatalogImage));
    for (int i = 1; i <= 8; ++i) {
      const std::string folder = "C:\\Pics\\f" + std::to_string(i);
      plat::fs::CreateDirectories(folder);
      ids_.push_back(catalog_.AddFolder(folder, "ローカルディスク", "写真" + std::to_string(i)));
      ASSERT_GT(ids_.back(), 0);
    }
    // Refusal texts are collected here, so a test can check both that a message came and its
    // wording.
    wnd_.m_Tell = [this](const std::string& text) { told_.push_back(text); };
  }
  void TearDown() override {
    // The strip goes before its parent, and both before the base fixture is taken down.
    wnd_.DestroyWindow();
    DestroyWindow(parent_);
    Pump();
    WindowTest::TearDown();
  }
  HWND parent_ = nullptr;
  catalogue::CLibraryCatalog catalog_;
  std::vector<std::int32_t> ids_;
  CLibraryCategoryWnd wnd_{0, 1280};
  std::vector<std::string> told_;
};

TEST_F(CategoryWndTest, ColumnScrollsByOneButton) {
  ASSERT_TRUE(wnd_.Create(RECT{0, 0, 212, 200}, CWnd::FromHandle(parent_), 4));
  wnd_.ShowWindow(SW_SHOW);
  EXPECT_EQ(wnd_.FillFromCatalogue(&catalog_, FALSE), 8);
  EXPECT_EQ(wnd_.FillFromCatalogue(&catalog_, FALSE), 8);  // filled: no second set
  EXPECT_EQ(wnd_.GetItemText(0), "写真1");
  EXPECT_EQ(wnd_.Slots(), 5);
  EXPECT_FALSE(wnd_.IsArrowEnabled(CLibraryCategoryWnd::kBackArrow));
  EXPECT_TRUE(wnd_.IsArrowEnabled(CLibraryCategoryWnd::kForwardArrow));
  // Eight buttons less five slots leaves three steps, so the third click reaches the end: buttons
  // 3 to 7 show and the forward arrow goes off.
  for (int i = 0; i < 3; ++i) wnd_.SendMessage(WM_COMMAND, CLibraryCategoryWnd::kForwardArrow, 0);
  EXPECT_EQ(wnd_.FirstVisible(), 3);
  EXPECT_FALSE(wnd_.Button(2)->IsWindowVisible());
  EXPECT_TRUE(wnd_.Button(3)->IsWindowVisible());
  EXPECT_TRUE(wnd_.Button(7)->IsWindowVisible());
  EXPECT_FALSE(wnd_.IsArrowEnabled(CLibraryCategoryWnd::kForwardArrow));
  EXPECT_TRUE(wnd_.IsArrowEnabled(CLibraryCategoryWnd::kBackArrow));
  // An unknown id checks the first category and brings it into view.
  EXPECT_EQ(wnd_.SelectItem(4999), ids_[0]);
  EXPECT_EQ(wnd_.FirstVisible(), 0);
  // Scrolls only as far as needed: with five slots, index 6 becomes the last one visible when the
  // first is 6 - 5 + 1 = 2.
  EXPECT_EQ(wnd_.SelectItem(ids_[6]), ids_[6]);
  EXPECT_EQ(wnd_.FirstVisible(), 2);
  // A click on another category checks it and tells the parent.
  Pump();
  // Button 4 lies within the visible range 2 to 6, so it can take a real click.
  Click(wnd_.Button(4)->m_hWnd);
  Pump();
  int id = 0;
  EXPECT_EQ(wnd_.GetCheckedItem(&id, nullptr), 4);
  EXPECT_EQ(id, ids_[4]);
}

TEST_F(CategoryWndTest, RenameGoesThroughTheFolderAndRefusesBadNames) {
  ASSERT_TRUE(wnd_.Create(RECT{0, 0, 212, 400}, CWnd::FromHandle(parent_), 4));
  wnd_.FillFromCatalogue(&catalog_, FALSE);
  EXPECT_FALSE(wnd_.RenameItem(&catalog_, ids_[0], "a/b"));
  ASSERT_EQ(told_.size(), 1u);
  EXPECT_EQ(told_[0], "「*」「'」「/」「\\\"」「タブ」「改行」文字は使用できません.");
  // The second folder already has this name.
  EXPECT_FALSE(wnd_.RenameItem(&catalog_, ids_[0], "写真2"));
  ASSERT_EQ(told_.size(), 2u);
  EXPECT_EQ(told_[1], "その名称は既に存在します. 別の名前にしてください.");
  EXPECT_FALSE(wnd_.RenameItem(&catalog_, ids_[0], ""));
  // None of the three refusals has changed the button's text.
  EXPECT_EQ(wnd_.GetItemText(0), "写真1");
  ASSERT_TRUE(wnd_.RenameItem(&catalog_, ids_[0], "旅行"));
  EXPECT_EQ(wnd_.GetItemText(0), "旅行");
  // The folder's disk record follows (its display name is what other lists show).
  const auto disks = catalog_.GetFolderDisks(ids_[0]);
  // Stops the test here if there is no record, since the next line reads the first one.
  ASSERT_FALSE(disks.empty());
  EXPECT_EQ(disks[0].displayName, "旅行");
}

}  // namespace
