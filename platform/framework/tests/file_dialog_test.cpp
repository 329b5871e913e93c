// The file-open and save dialogs on the machine root's C: drive, driven by keys and clicks:
// the type filter, folders opened from the list and by typed names, refusals that keep the
// dialog open, the default extension, the answer's offsets, and cancelling.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/list_box.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/tests/framework_fixture.h"
#include "platform/fs/files.h"

namespace {

using namespace fw::testing;  // the fixture and its scripted steps

// Pairs of description and pattern list, separated by bars and closed by two. CFileDialog takes it
// in this form, while the plain record needs the converted copy in filter_.
const char kFilter[] = "画像ﾌｧｲﾙ (*.bmp;*.ico)|*.bmp;*.ico|すべてのファイル (*.*)|*.*||";

// Found through the focus, so the answer changes: while a message box is up, this is the box and
// not the file dialog. Item follows the same rule.
HWND Dialog() { return GetAncestorTop(GetFocus()); }
HWND Item(int id) { return GetDlgItem(Dialog(), id); }

// Answers an empty list when the window in front has no file list.
std::vector<std::string> Listed() {
  std::vector<std::string> names;
  auto* list = ctl::ControlOf<ctl::ListBox>(Item(fw::kFileListId));
  for (int i = 0; list && i < list->GetCount(); ++i) names.push_back(list->GetText(i));
  return names;
}

// Builds a step to run later; nothing is typed at the call. Only the pointer is kept, so the text
// must live until the step has run. Selecting everything first makes the new text replace the old
// name.
std::function<void()> TypeFileName(const char* text) {
  return [text] {
    HWND name = Item(fw::kFileNameId);
    SetFocus(name);
    SendMessage(name, EM_SETSEL, 0, -1);
    SendMessage(name, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
  };
}

// A click, twice when `twice`, on row `row` of the list.
std::function<void()> ClickRow(int row, bool twice = false) {
  return [row, twice] {
    RECT r;
    GetWindowRect(Item(fw::kFileListId), &r);
    // Aims at the middle of the row, counted from the top of the list; this is right only while
    // the list is not scrolled.
    POINT p{r.left + 20, r.top + 1 + row * ctl::ListBox::kItemHeight + ctl::ListBox::kItemHeight / 2};
    // Two press and release pairs at one point, with nothing in between, count as a double click.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
    }
  };
}

class FileDialogTest : public FrameworkTest {
 public:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Creating the two subfolders creates C:\Pictures along the way, so the files below have a
    // place to go.
    for (const char* d : {"C:\\Pictures\\Sub", "C:\\Pictures\\Other"}) ASSERT_TRUE(plat::fs::CreateDirectories(d));
    // The mix matters to the lists expected later: an upper-case extension that the image filter
    // must still match, a text file it must leave out, and a name outside ASCII.
    for (const char* f : {"C:\\Pictures\\a.bmp", "C:\\Pictures\\b.ICO", "C:\\Pictures\\c.txt",
                          "C:\\Pictures\\Sub\\d.bmp", "C:\\Pictures\\名前.bmp"})
      ASSERT_TRUE(plat::fs::WriteFileAtomic(f, "x")) << f;
  }
  // Runs the dialog with `steps` as input; answers whether it ended with OK.
  BOOL Run(OPENFILENAME& ofn, std::vector<std::function<void()>> steps, bool save = false) {
    // The steps and the position in them are globals, because the timer callback that plays them
    // takes no context. Resetting the position is needed before each dialog.
    gSteps = std::move(steps);
    gNext = 0;
    // Must start before the dialog call, which blocks until the dialog ends; the ticks are
    // delivered by the dialog's own message loop. It is stopped right afterwards so that no step
    // runs outside a dialog.
    UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
    BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    KillTimer(nullptr, t);
    EXPECT_EQ(gNext, gSteps.size()) << "the dialog ended before all the input";
    return ok;
  }
  OPENFILENAME Record(const char* initialDir = "C:\\Pictures", DWORD flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) {
    OPENFILENAME ofn;
    // The record points into the fixture's own strings, so it is valid only as long as the test
    // object. The dialog writes its answer into file_.
    ofn.lpstrFilter = filter_.c_str();
    ofn.lpstrFile = file_;
    ofn.nMaxFile = sizeof file_;
    ofn.lpstrInitialDir = initialDir;
    ofn.lpstrDefExt = "bmp";
    ofn.Flags = flags;
    return ofn;
  }
  std::string filter_ = [] {
    std::string f = kFilter;
    // Each bar becomes a terminator, and the closing pair of bars becomes the empty string that
    // ends the list.
    for (char& c : f)
      if (c == '|') c = '\0';
    return f;
  }();
  // Serves as input as well as output: a name left here would be proposed by the next dialog, so
  // tests that loop clear it each round.
  char file_[MAX_PATH] = {};
};

TEST_F(FileDialogTest, ListsFoldersFirstThenTheFilesOfTheChosenType) {
  OPENFILENAME ofn = Record();
  std::vector<std::string> images, all;
  std::string folder;
  EXPECT_FALSE(
      Run(ofn, {[&] {
                  // Read inside the dialog, since the controls are gone once Run returns. The
                  // later Down on the type box switches to the second filter, and the list is then
                  // read again.
                  images = Listed();
                  folder = GetWindowTextString(Item(fw::kFileFolderId));
                },
                [] { SetFocus(Item(fw::kFileTypeId)); }, Press(VK_DOWN), [&] { all = Listed(); }, Press(VK_ESCAPE)}));
  EXPECT_EQ(folder, "C:\\Pictures");
  EXPECT_EQ(images, (std::vector<std::string>{"..\\", "Other\\", "Sub\\", "a.bmp", "b.ICO", "名前.bmp"}));
  EXPECT_EQ(all, (std::vector<std::string>{"..\\", "Other\\", "Sub\\", "a.bmp", "b.ICO", "c.txt", "名前.bmp"}));
  EXPECT_STREQ(file_, "") << "cancelled: the record is left alone";
}

TEST_F(FileDialogTest, FoldersOpenFromTheListAndFromTypedNames) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;
    std::string path;
  };
  // Rows in C:\Pictures are 0 the parent, 1 Other, 2 Sub and 3 a.bmp; inside Sub, row 1 is d.bmp.
  // With the keyboard the first Down selects row 0, so Sub takes three and d.bmp two. Typed "sub"
  // finds Sub despite the case, and a name without an extension gets "bmp".
  const Case cases[] = {
      {"double click on a folder, then on a file", {ClickRow(2, true), ClickRow(1, true)}, "C:\\Pictures\\Sub\\d.bmp"},
      {"keys in the list: Down to Sub, Enter, Down twice, Enter",
       {[] { SetFocus(Item(fw::kFileListId)); }, Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN),
        Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN)},
       "C:\\Pictures\\Sub\\d.bmp"},
      {"a click on a file names it", {ClickRow(3), Press(VK_RETURN)}, "C:\\Pictures\\a.bmp"},
      {"a typed folder, then a name",
       {TypeFileName("sub"), Press(VK_RETURN), TypeFileName("d"), Press(VK_RETURN)},
       "C:\\Pictures\\Sub\\d.bmp"},
      {"a name with a folder part and ..",
       {TypeFileName("Sub\\..\\Other\\..\\b.ICO"), Press(VK_RETURN)},
       "C:\\Pictures\\b.ICO"},
      {"the parent row, then a path from the root",
       {ClickRow(0, true), TypeFileName("\\Pictures\\a"), Press(VK_RETURN)},
       "C:\\Pictures\\a.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(file_, 0, sizeof file_);
    OPENFILENAME ofn = Record();
    EXPECT_TRUE(Run(ofn, c.steps));
    EXPECT_EQ(std::string(file_), c.path);
  }
}

TEST_F(FileDialogTest, AMissingFileIsRefusedAndTheDialogStays) {
  OPENFILENAME ofn = Record();
  std::string boxText;
  HWND dialog = nullptr;
  // The dialog's handle has to be noted before Return, because afterwards Dialog() answers the
  // message box.
  EXPECT_TRUE(Run(ofn, {TypeFileName("missing"), [&] { dialog = Dialog(); }, Press(VK_RETURN),
                        [&] {
                          // The message box has the focus now.
                          HWND box = Dialog();
                          EXPECT_NE(box, dialog);
                          // Joins the texts of all child windows, so the check does not depend on
                          // which of them holds the message. Returning TRUE keeps the enumeration
                          // going.
                          EnumChildWindows(box, [&](HWND h) {
                            boxText += GetWindowTextString(h);
                            return TRUE;
                          });
                        },
                        Press(VK_RETURN), [&] { EXPECT_EQ(Dialog(), dialog) << "the dialog is still up"; },
                        TypeFileName("a"), Press(VK_RETURN)}));
  // The box names the file with the default extension already added to what was typed.
  EXPECT_NE(boxText.find("missing.bmp"), std::string::npos) << boxText;
  EXPECT_NE(boxText.find("ファイルが見つかりません"), std::string::npos) << boxText;
  EXPECT_STREQ(file_, "C:\\Pictures\\a.bmp");
}

TEST_F(FileDialogTest, SaveRefusesAMissingFolderWithPathMustExist) {
  // This flag demands an existing folder but not an existing file, so "Nowhere\new" is refused and
  // "Sub\new" accepted.
  OPENFILENAME ofn = Record("C:\\Pictures", OFN_PATHMUSTEXIST);
  HWND dialog = nullptr;
  std::string boxText;
  EXPECT_TRUE(Run(ofn,
                  {TypeFileName("Nowhere\\new"), [&] { dialog = Dialog(); }, Press(VK_RETURN),
                   [&] {
                     EnumChildWindows(Dialog(), [&](HWND h) {
                       boxText += GetWindowTextString(h);
                       return TRUE;
                     });
                   },
                   Press(VK_RETURN), [&] { EXPECT_EQ(Dialog(), dialog); }, TypeFileName("Sub\\new"), Press(VK_RETURN)},
                  true));
  EXPECT_NE(boxText.find("パスが見つかりません"), std::string::npos) << boxText;
  EXPECT_STREQ(file_, "C:\\Pictures\\Sub\\new.bmp") << "a new name in a folder that is there";
}

TEST_F(FileDialogTest, TheAnswersOffsets) {
  struct Case {
    const char* typed;
    const char* defExt;
    DWORD flags;
    const char* path;
    WORD nameOffset, extensionOffset;
  };
  // Offsets count bytes from the start of the path. "C:\Pictures\" takes 12, and "a." adds 2, so
  // the extension starts at 14. 名前 takes 6 bytes in UTF-8, which gives 12 + 6 + 1 = 19. A name
  // without an extension, or ending in a bare dot, answers 0.
  const Case cases[] = {
      {"a.bmp", "bmp", OFN_FILEMUSTEXIST, "C:\\Pictures\\a.bmp", 12, 14},
      {"a", "bmp", OFN_FILEMUSTEXIST, "C:\\Pictures\\a.bmp", 12, 14},
      {"C:\\Pictures\\Sub\\d", "bmp", OFN_FILEMUSTEXIST, "C:\\Pictures\\Sub\\d.bmp", 16, 18},
      {"名前", "bmp", OFN_FILEMUSTEXIST, "C:\\Pictures\\名前.bmp", 12, 19},
      {"new", nullptr, 0, "C:\\Pictures\\new", 12, 0},
      {"new.", nullptr, 0, "C:\\Pictures\\new.", 12, 0},
      {"c.txt", "bmp", OFN_FILEMUSTEXIST, "C:\\Pictures\\c.txt", 12, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::memset(file_, 0, sizeof file_);
    OPENFILENAME ofn = Record();
    ofn.lpstrDefExt = c.defExt;
    ofn.Flags = c.flags | OFN_HIDEREADONLY;
    // Fatal on failure, because the path and offsets mean nothing unless the dialog ended with OK.
    ASSERT_TRUE(Run(ofn, {TypeFileName(c.typed), Press(VK_RETURN)}));
    EXPECT_STREQ(file_, c.path);
    EXPECT_EQ(ofn.nFileOffset, c.nameOffset);
    EXPECT_EQ(ofn.nFileExtension, c.extensionOffset);
  }
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacing) {
  OPENFILENAME ofn = Record("C:\\Pictures", OFN_OVERWRITEPROMPT);
  HWND dialog = nullptr;
  // The typed "a" becomes the existing a.bmp, so Return brings up the question. Tab moves to the
  // second button and Return declines. The name is still in the field, so the next Return asks
  // again and the last one accepts on the default button.
  EXPECT_TRUE(Run(ofn,
                  {TypeFileName("a"), [&] { dialog = Dialog(); }, Press(VK_RETURN), Press(VK_TAB),
                   Press(VK_RETURN),  // いいえ: the dialog stays
                   [&] { EXPECT_EQ(Dialog(), dialog); }, Press(VK_RETURN), Press(VK_RETURN)},  // はい
                  true));
  EXPECT_STREQ(file_, "C:\\Pictures\\a.bmp");
}

TEST_F(FileDialogTest, CFileDialogTakesTheBarFilterAndAnswersThePathsParts) {
  for (bool hideReadOnly : {true, false}) {
    SCOPED_TRACE(hideReadOnly);
    CFileDialog dlg(TRUE, "bmp", nullptr, OFN_FILEMUSTEXIST | (hideReadOnly ? OFN_HIDEREADONLY : 0), kFilter);
    dlg.m_ofn.lpstrInitialDir = "C:\\Pictures";
    bool readOnlyShown = false;
    std::vector<std::string> listed;
    // DoModal starts the dialog itself, so Run cannot be used and its steps, reset and timer are
    // repeated here.
    gSteps = {[&] {
                readOnlyShown = Item(fw::kFileReadOnlyId) != nullptr;
                listed = Listed();
              },
              TypeFileName("Sub\\d"), Press(VK_RETURN)};
    gNext = 0;
    UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    KillTimer(nullptr, t);
    EXPECT_EQ(readOnlyShown, !hideReadOnly);
    // The parent row, two folders and three images, the same list the first test expects; this
    // shows that the bar form of the filter was understood.
    EXPECT_EQ(listed.size(), 6u);
    EXPECT_EQ(dlg.GetPathName(), "C:\\Pictures\\Sub\\d.bmp");
    EXPECT_EQ(dlg.GetFileName(), "d.bmp");
    EXPECT_EQ(dlg.GetFileExt(), "bmp");
    EXPECT_EQ(dlg.GetFileTitle(), "d");
    EXPECT_EQ(dlg.m_ofn.nFileOffset, 16);
    EXPECT_EQ(dlg.m_ofn.nFileExtension, 18);
  }
  // Cancelling leaves the name given at construction in place, and GetPathName answers it
  // unchanged, without a folder.
  CFileDialog cancelled(TRUE, "bmp", "old.bmp", OFN_HIDEREADONLY, kFilter);
  gSteps = {Press(VK_ESCAPE)};
  gNext = 0;
  UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  KillTimer(nullptr, t);
  EXPECT_EQ(cancelled.GetPathName(), "old.bmp");
}

}  // namespace
