// The folder chooser on the machine root's C: drive: the title, a preselected folder (found
// without regard to case), the path of each selection shown through the callback, keys to
// move, open and choose, and cancelling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/tree_view.h"
#include "platform/framework/folder_dialog.h"
#include "platform/framework/tests/framework_fixture.h"
#include "platform/fs/files.h"

namespace {

using namespace fw::testing;  // the fixture and its scripted steps

// Runs the modal folder chooser from a script and checks both what it displays and what it
// returns. A thread timer executes one entry of gSteps per tick inside the chooser's own message
// loop, and the steps reach the live dialog through gDialog, which the callback stores on every
// message. The callback also applies the preselection and logs selected paths in gShown. A run has
// to fill gSteps and reset gNext before the timer starts, and stop the timer once the chooser
// returns.
HWND gDialog = nullptr;
std::vector<std::string> gShown;  // each path the callback put on the status line

// The wanted folder arrives in data, which is the lParam of BROWSEINFO; null leaves the chooser's
// own starting point. A selection without a file system path is neither shown nor logged.
int Callback(HWND dialog, UINT msg, LPARAM lp, LPARAM data) {
  gDialog = dialog;
  // TRUE says that data is a path string; FALSE would announce an item ID list.
  if (msg == BFFM_INITIALIZED && data) SendMessage(dialog, BFFM_SETSELECTIONA, TRUE, data);
  if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lp), path)) {
      SendMessage(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
      gShown.push_back(path);
    }
  }
  return 0;
}

std::string TextOf(int id) { return GetWindowTextString(GetDlgItem(gDialog, id)); }

class FolderDialogTest : public FrameworkTest {
 public:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The key cases rely on the order of siblings: Music before Record, and News right after
    // Drama.
    for (const char* f : {"C:\\Record\\Drama", "C:\\Record\\News", "C:\\Music", "C:\\Record\\Drama\\2026"})
      ASSERT_TRUE(plat::fs::CreateDirectories(f)) << f;
    // A plain file beside the folders, so that ListsFoldersOnly has something to leave out.
    ASSERT_TRUE(plat::fs::WriteFileAtomic("C:\\Record\\a.mpg", "x"));
    gShown.clear();
    gDialog = nullptr;
  }
};

TEST_F(FolderDialogTest, PreselectsShowsThePathAndChooses) {
  struct Case {
    const char* name;
    const char* preselect;  // null: none
    std::vector<std::function<void()>> steps;
    std::string chosen;  // "": cancelled
    std::string firstShown;
  };
  const Case cases[] = {
      {"the preselected folder, found without case",
       "c:\\RECORD\\drama",
       {Press(VK_RETURN)},
       "C:\\Record\\Drama",
       "C:\\Record\\Drama"},
      {"Down to the next folder (the chosen one stays closed)",
       "C:\\Record\\Drama",
       {Press(VK_DOWN), Press(VK_RETURN)},
       "C:\\Record\\News",
       "C:\\Record\\Drama"},
      {"Right opens it, Down into it",
       "C:\\Record\\Drama",
       {Press(VK_RIGHT), Press(VK_DOWN), Press(VK_RETURN)},
       "C:\\Record\\Drama\\2026",
       "C:\\Record\\Drama"},
      {"Left to the parent",
       "C:\\Record\\Drama",
       {Press(VK_LEFT), Press(VK_RETURN)},
       "C:\\Record",
       "C:\\Record\\Drama"},
      {"a missing folder: the deepest that is there",
       "C:\\Record\\Sports\\x",
       {Press(VK_RETURN)},
       "C:\\Record",
       "C:\\Record"},
      {"no preselection: the first drive; Right, Down into it",
       nullptr,
       {Press(VK_RIGHT), Press(VK_DOWN), Press(VK_RETURN)},
       "C:\\Music",
       "C:\\"},
      {"Escape cancels", "C:\\Music", {Press(VK_ESCAPE)}, "", "C:\\Music"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gShown.clear();
    std::string title, status;
    // Runs before the first key, while the preselection still stands, so status can be compared
    // with the first path logged.
    gSteps = {[&] {
      title = TextOf(100);
      status = TextOf(101);
    }};
    for (const auto& s : c.steps) gSteps.push_back(s);
    gNext = 0;
    // A marker: cancelling must leave the caller's buffer as it was.
    char name[MAX_PATH] = "unchanged";
    BROWSEINFO bi;
    bi.pszDisplayName = name;
    bi.lpszTitle = "フォルダを選択してください.";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    bi.lpfn = &Callback;
    bi.lParam = reinterpret_cast<LPARAM>(c.preselect);
    // Has to be set before SHBrowseForFolder, which does not return until the dialog is closed.
    UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
    LPITEMIDLIST item = SHBrowseForFolder(&bi);
    // Step stops the timer on the tick after the last step, but the last step closes the dialog,
    // so that tick may not have come.
    KillTimer(nullptr, t);
    EXPECT_EQ(gNext, gSteps.size()) << "the dialog ended before all the input";
    EXPECT_EQ(title, "フォルダを選択してください.");
    ASSERT_FALSE(gShown.empty());
    EXPECT_EQ(gShown.front(), c.firstShown);
    EXPECT_EQ(status, gShown.front()) << "the status line shows the selected path";
    if (c.chosen.empty()) {
      EXPECT_EQ(item, nullptr);
      EXPECT_STREQ(name, "unchanged");
      continue;
    }
    ASSERT_NE(item, nullptr);
    char path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDList(item, path));
    EXPECT_EQ(std::string(path), c.chosen);
    EXPECT_EQ(gShown.back(), c.chosen);
    // The display name is the last path component: "C:\Record\Drama\2026" gives "2026".
    EXPECT_EQ(std::string(name), c.chosen.substr(c.chosen.rfind('\\') + 1));
    // The returned item list belongs to the caller; a cancelled run has none to free.
    CoTaskMemFree(item);
  }
}

TEST_F(FolderDialogTest, ListsFoldersOnly) {
  std::vector<std::string> children;
  gSteps = {[&] {
              auto* tree = ctl::ControlOf<ctl::TreeView>(GetDlgItem(gDialog, 102));
              HTREEITEM rec = tree->GetSelectedItem();
              for (HTREEITEM h = tree->GetChildItem(rec); h; h = tree->GetNextSiblingItem(h))
                children.push_back(tree->GetItemText(h));
            },
            Press(VK_ESCAPE)};
  gNext = 0;
  BROWSEINFO bi;
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = &Callback;
  bi.lParam = reinterpret_cast<LPARAM>("C:\\Record");
  UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
  EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
  KillTimer(nullptr, t);
  EXPECT_EQ(children, (std::vector<std::string>{"Drama", "News"}));
  EXPECT_EQ(GetDlgItem(gDialog, 101), nullptr) << "no status line without BIF_STATUSTEXT";
}

}  // namespace
