// The library's list page: column widths, sorting (ascending, descending, insertion order,
// channels as numbers), rows added while sorted, the selection after a deletion, moving
// the selection, and the buttons' requests.
#include "app/screens/library/views/list_page/library_list_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "app/screens/library/views/list_page/tests/fake_library_list_host.h"
#include "platform/framework/dialog.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"

namespace {

using Titles = std::vector<std::string>;

TEST(LibraryListColumns, WidthsAndCellOrder) {
  // Mode 0 (flags 7): weights 21, 8, 19, 19 of 67 letters; 18 kept for the scroll bar.
  auto w = libview::ListColumnWidths(7, 18 + 670, 6);
  EXPECT_EQ(w[libview::kColTitle], 210);
  EXPECT_EQ(w[libview::kColChannel], 80);
  EXPECT_EQ(w[libview::kColStart], 190);
  EXPECT_EQ(w[libview::kColPlace], 0);
  w = libview::ListColumnWidths(8, 18 + 480, 6);  // title and place: 21 + 27
  EXPECT_EQ(w[libview::kColTitle], 210);
  EXPECT_EQ(w[libview::kColPlace], 270);
  EXPECT_EQ(libview::ListColumnWidths(0, 10, 6)[libview::kColTitle], 10);  // too narrow to keep room
  struct Case {
    int column;
    const char *a, *b;
    int sign;
  } const cases[] = {
      {libview::kColChannel, "3", "12", -1}, {libview::kColChannel, "", "1", -1},  // no channel first
      {libview::kColChannel, "7", "7", 0},   {libview::kColTitle, "abc", "ABD", -1},
      {libview::kColTitle, "B", "a", 1},     {libview::kColTitle, "12", "3", -1},  // titles stay text
  };
  for (const Case& c : cases) {
    const int r = libview::CompareListCells(c.column, c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
}

class LibraryListTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, 0, nullptr);
  }
  void TearDown() override {
    if (page_ && page_->m_hWnd) page_->DestroyWindow();
    page_.reset();
    DestroyWindow(parent_);
    Pump();
    WindowTest::TearDown();
  }
  void MakePage(bool tvOut, bool addDvd) {
    page_ = std::make_unique<CLibraryListDlg>(CWnd::FromHandle(parent_), tvOut, addDvd);
    ASSERT_TRUE(page_->Create());
    page_->MoveWindow(CRect(0, 0, 560, 460));
    page_->ShowWindow(SW_SHOW);
    auto& c = page_->m_Commands;
    c.select = [this](std::int32_t key) { log_.push_back("select " + std::to_string(key)); };
    c.play = [this](int output) {
      log_.push_back("play " + std::to_string(output));
      return 0;
    };
    c.remove = [this](std::int32_t key) {
      log_.push_back("remove " + std::to_string(key));
      return deletes_ ? 1 : 0;
    };
    c.addToDisc = [this](std::int32_t key) { log_.push_back("disc " + std::to_string(key)); };
    Pump();
  }
  // Entries keyed 1.. in this order: title, channel.
  void Add(const std::vector<std::pair<std::string, int>>& rows) {
    for (const auto& [title, channel] : rows) {
      catalogue::CLibraryContentInfo e;
      e.key = ++lastKey_;
      e.title = title;
      e.channel = channel;
      e.path = "C:\\Rec\\" + title + ".mpg";
      e.start = catalogue::CatalogDate::FromParts(2026, 12, 1 + lastKey_, 21, 5, 9);
      page_->UpdateEntry(e);
    }
  }
  void Click(UINT id) { page_->SendMessage(WM_COMMAND, id, LPARAM(page_->GetDlgItem(id)->m_hWnd)); }
  HWND parent_ = nullptr;
  std::unique_ptr<CLibraryListDlg> page_;
  std::vector<std::string> log_;
  std::int32_t lastKey_ = 0;
  bool deletes_ = true;
};

TEST_F(LibraryListTest, HeaderClicksSortAscendingDescendingThenAsAdded) {
  MakePage(true, false);
  EXPECT_EQ(page_->ColumnFlags(), 7u);
  Add({{"b", 12}, {"C", 3}, {"a", 0}, {"d", 101}});
  EXPECT_EQ(page_->GetList()->GetItemText(0, 2), "2026/12/02 21:05:09");
  // Title column, three times.
  page_->SortByColumn(0);
  EXPECT_EQ(page_->RowTitles(), (Titles{"a", "b", "C", "d"}));
  page_->SortByColumn(0);
  EXPECT_EQ(page_->RowTitles(), (Titles{"d", "C", "b", "a"}));
  EXPECT_EQ(page_->SortDirection(), -1);
  page_->SortByColumn(0);
  EXPECT_EQ(page_->RowTitles(), (Titles{"b", "C", "a", "d"}));
  EXPECT_EQ(page_->SortDirection(), 0);
  // Channels as numbers: none, 3, 12, 101.
  page_->SortByColumn(1);
  EXPECT_EQ(page_->RowTitles(), (Titles{"a", "C", "b", "d"}));
  // A row added while sorted lands in place; the current-row mark stays on its entry.
  page_->SelectByPath("C:\\Rec\\b.mpg");
  EXPECT_EQ(page_->GetFocusedItemData(), 1);
  Add({{"e", 5}});
  EXPECT_EQ(page_->RowTitles(), (Titles{"a", "C", "e", "b", "d"}));
  EXPECT_EQ(page_->GetFocusedItemData(), 1);
  // Updating a row rewrites it in place.
  catalogue::CLibraryContentInfo e;
  e.key = 5, e.title = "E", e.channel = 5, e.path = "C:\\Rec\\e.mpg";
  page_->UpdateEntry(e);
  EXPECT_EQ(page_->RowTitles(), (Titles{"a", "C", "E", "b", "d"}));
  // A new column mode empties the page and sorts nothing.
  page_->SetColumnMode(1);
  EXPECT_EQ(page_->ColumnFlags(), 8u);
  EXPECT_TRUE(page_->RowTitles().empty());
  EXPECT_EQ(page_->SortColumn(), 0);
  EXPECT_EQ(page_->SortDirection(), 0);
}

TEST_F(LibraryListTest, SelectionAfterDeletionAndMoving) {
  MakePage(false, false);
  Add({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  struct Step {
    std::int32_t selected;  // key selected before the delete button
    bool deletes;
    Titles rows;
    std::int32_t after;  // key selected afterwards, -1 none
  } const steps[] = {
      {2, true, {"a", "c", "d"}, 3},   // the row that now holds the place
      {4, true, {"a", "c"}, 3},        // the last: the new last
      {1, false, {"a", "c"}, 1},       // refused: the row stays
      {1, true, {"c"}, 3},
      {3, true, {}, -1},               // the only one: nothing selected
  };
  for (const Step& s : steps) {
    page_->SelectEntry(s.selected);
    deletes_ = s.deletes;
    Click(CLibraryListDlg::kIdDelete);
    EXPECT_EQ(page_->RowTitles(), s.rows) << s.selected;
    EXPECT_EQ(page_->GetSelectedItemData(), s.after) << s.selected;
  }
  EXPECT_EQ(page_->MoveSelection(1), 0);  // nothing selected: nothing played
  Add({{"x", 1}, {"y", 2}, {"z", 3}});
  log_.clear();
  page_->SelectEntry(7);  // z, the last row
  page_->MoveSelection(1);
  EXPECT_EQ(page_->GetSelectedItemData(), 5);
  page_->MoveSelection(0);
  EXPECT_EQ(page_->GetSelectedItemData(), 7);
  EXPECT_EQ(log_, (Titles{"select 5", "play 0", "select 7", "play 0"}));
}

TEST_F(LibraryListTest, ButtonsAndKeys) {
  MakePage(true, false);
  // Without a DVD output the button is never made, and showing it does nothing.
  EXPECT_EQ(page_->Button(CLibraryListDlg::kIdAddDvd), nullptr);
  page_->ShowAddDvdButton(true);
  EXPECT_EQ(page_->GetDlgItem(CLibraryListDlg::kIdAddDvd), nullptr);
  ASSERT_NE(page_->Button(CLibraryListDlg::kIdTvOut), nullptr);
  Click(CLibraryListDlg::kIdTvOut);  // nothing selected
  EXPECT_TRUE(log_.empty());
  Add({{"a", 1}, {"b", 2}});
  page_->SelectEntry(2);
  Click(CLibraryListDlg::kIdTvOut);
  EXPECT_EQ(log_, (Titles{"play 1"}));
  log_.clear();
  MSG enter{page_->GetList()->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(page_->PreTranslateMessage(&enter));
  EXPECT_EQ(log_, (Titles{"select 2", "play 0"}));
  // Buttons sit inside the page, apart.
  CRect page, del, details, tv, close;
  page_->GetClientRect(&page);
  page_->Button(CLibraryListDlg::kIdDelete)->GetWindowRect(&del);
  page_->Button(CLibraryListDlg::kIdDetails)->GetWindowRect(&details);
  page_->Button(CLibraryListDlg::kIdTvOut)->GetWindowRect(&tv);
  page_->Button(CLibraryListDlg::kIdClose)->GetWindowRect(&close);
  EXPECT_LE(del.right, details.left);
  EXPECT_LE(tv.right, close.left);
  EXPECT_LE(close.right, page.right);
}

// The page of this machine has the add-to-DVD button exactly when a disc-authoring program
// is installed (the probe finds its key), and the TV-out button when the program answers, as
// the page's window is made, that the output is there.
TEST_F(LibraryListTest, TheOutputButtonsComeWithTheirOutputs) {
  struct Case {
    bool authoring, tvOut;
  } const cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.authoring) + " " + std::to_string(c.tvOut));
    if (c.authoring) {
      ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE,
                                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WCreator.exe", "", "x"),
                ERROR_SUCCESS);
    }
    libview::testing::FakeLibraryListHost host;
    host.tvOut = !c.tvOut;
    CLibraryListDlg page(CWnd::FromHandle(parent_), host);
    EXPECT_EQ(host.asked, 0) << "not before the window";
    host.tvOut = c.tvOut;
    ASSERT_TRUE(page.Create());
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(page.Button(CLibraryListDlg::kIdAddDvd) != nullptr, c.authoring);
    EXPECT_EQ(page.Button(CLibraryListDlg::kIdTvOut) != nullptr, c.tvOut);
    page.DestroyWindow();
  }
}

}  // namespace
