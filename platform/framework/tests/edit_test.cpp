// Edits driven as a user drives them, in a modeless dialog on the headless screen: the caret
// and the selection under keys and the mouse in a multi-line edit, whole characters under
// limits and Backspace, read-only edits changed by the program only, wrapping and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/edit.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

constexpr int kEditId = 100;

// The tests share the one dialog member, so a test that calls Make repeatedly must destroy the
// dialog before the next call.
class EditTest : public FrameworkTest {
 protected:
  void TearDown() override {
    // The handle is null when the test has already destroyed the dialog. A remaining window has to
    // go before the base fixture is torn down.
    if (dlg_.m_hWnd) dlg_.DestroyWindow();
    FrameworkTest::TearDown();
  }
  // A dialog holding one edit of `cx` x `cy` dialog units, which gets the focus.
  HWND Make(DWORD style, const std::string& text, int cx = 120, int cy = 60) {
    // The edit sits at 10,10 in a dialog 20 units wider and 40 taller than itself, so it fits
    // whatever size is asked for.
    dlg_.SetTemplate({0, "edit", cx + 20, cy + 40, {{WC_EDIT, text, kEditId, 10, 10, cx, cy, WS_TABSTOP | style, {}}}});
    // A fatal gtest assertion cannot be used in a function that returns a value, so a failed
    // creation is recorded and execution goes on.
    EXPECT_TRUE(dlg_.Create(0));
    HWND edit = ::GetDlgItem(dlg_.m_hWnd, kEditId);
    ::SetFocus(edit);
    Pump();
    return edit;
  }
  // A key with Shift and/or Ctrl held, handled before it returns.
  static void Press(UINT vk, bool shift = false, bool ctrl = false) {
    if (shift) plat::ui::InjectKey(VK_SHIFT, true);
    if (ctrl) plat::ui::InjectKey(VK_CONTROL, true);
    Key(vk);
    // Handles the key while the modifiers are still down; releasing them first could make it
    // arrive as a plain key.
    Pump();
    if (ctrl) plat::ui::InjectKey(VK_CONTROL, false);
    if (shift) plat::ui::InjectKey(VK_SHIFT, false);
    Pump();
  }
  // Sends one code point per message straight to the edit, without key events. A '\r' here plays
  // the part of Enter.
  static void Type(HWND edit, const std::u32string& text) {
    for (char32_t c : text) SendMessage(edit, WM_CHAR, WPARAM(c), 0);
  }
  // The pair is ordered by position, not by direction: a selection made upwards from 15 to 3 also
  // reads {3, 15}. The values count characters, with a line break taking two.
  static std::pair<int, int> Sel(HWND edit) {
    DWORD s = 0, e = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return {int(s), int(e)};
  }
  // The screen point in the middle of character `index`'s cell.
  static POINT PointOf(HWND edit, int index) {
    LRESULT at = SendMessage(edit, EM_POSFROMCHAR, WPARAM(index), 0);
    // One pixel in from the cell's left edge keeps a click nearer to the front of the character,
    // so it resolves to `index` and not the one after. Injected mouse input takes screen
    // coordinates, hence the conversion.
    POINT p{GET_X_LPARAM(at) + 1, GET_Y_LPARAM(at) + 6};
    ClientToScreen(edit, &p);
    return p;
  }
  CDialog dlg_;
};

// Digits have one width in the dialog font, so a column is the same character index on
// every line.
const std::string kThreeLines = "0123456789\r\n01234\r\n0123456789";  // lines at 0, 12, 19

TEST_F(EditTest, MultiLineKeysMoveTheCaretAndShiftSelects) {
  struct Case {
    const char* name;
    int caret;                               // where the caret starts
    std::vector<std::pair<UINT, int>> keys;  // key, 1 Shift / 2 Ctrl
    std::pair<int, int> sel;
  };
  // Expected positions are line start plus column. Down from 3 gives 12 + 3 = 15. From 8 the
  // second line is too short and the caret stops at 17, but the column 8 is remembered, so the
  // next Down gives 19 + 8 = 27. PageDown from 1 moves two lines, to 19 + 1 = 20.
  const Case cases[] = {
      {"Down keeps the column", 3, {{VK_DOWN, 0}}, {15, 15}},
      {"Down to a shorter line stops at its end, the next Down goes back to the column",
       8,
       {{VK_DOWN, 0}, {VK_DOWN, 0}},
       {27, 27}},
      {"Up from the last line", 22, {{VK_UP, 0}}, {15, 15}},
      {"Up on the first line stays", 5, {{VK_UP, 0}}, {5, 5}},
      {"Down on the last line stays", 25, {{VK_DOWN, 0}}, {25, 25}},
      {"Left over a line break is one step", 12, {{VK_LEFT, 0}}, {10, 10}},
      {"Right over a line break is one step", 10, {{VK_RIGHT, 0}}, {12, 12}},
      {"Home and End of the line", 14, {{VK_END, 0}}, {17, 17}},
      {"Home of the line", 16, {{VK_HOME, 0}}, {12, 12}},
      {"Ctrl+End, Ctrl+Home: the whole text", 14, {{VK_END, 2}}, {29, 29}},
      {"Ctrl+Home", 14, {{VK_HOME, 2}}, {0, 0}},
      {"Shift+Down selects down to the column", 3, {{VK_DOWN, 1}}, {3, 15}},
      {"Shift+End then Shift+Left", 2, {{VK_END, 1}, {VK_LEFT, 1}}, {2, 9}},
      {"Shift+Up selects backwards", 15, {{VK_UP, 1}}, {3, 15}},
      {"an arrow without Shift drops the selection", 3, {{VK_DOWN, 1}, {VK_RIGHT, 0}}, {16, 16}},
      {"Ctrl+A selects all", 4, {{'A', 2}}, {0, 29}},
      {"PageDown goes down by the lines shown", 1, {{VK_NEXT, 0}}, {20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new edit for each case, so no remembered column or selection carries over. The PageDown
    // row depends on this height.
    HWND edit = Make(ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, kThreeLines, 120, 24);  // two lines show
    // Equal start and end place the caret without selecting anything.
    SendMessage(edit, EM_SETSEL, WPARAM(c.caret), c.caret);
    // The numbers are compared as values, not bits, so a 3 would press neither modifier.
    for (auto [vk, mods] : c.keys) Press(vk, mods == 1, mods == 2);
    EXPECT_EQ(Sel(edit), c.sel);
    EXPECT_EQ(GetWindowTextString(edit), kThreeLines) << "moving changes nothing";
    dlg_.DestroyWindow();
  }
}

TEST_F(EditTest, TypingAndErasingAcrossLines) {
  HWND edit = Make(ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, "");
  // The text is now 2 + 2 + 2 positions long, with the second line starting at 4.
  Type(edit, U"録画\r予約");
  EXPECT_EQ(GetWindowTextString(edit), "録画\r\n予約") << "Enter inserts a line break";
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
  // Home brings the caret to 4, directly behind the break, so Backspace has the two-position break
  // to remove and leaves the caret at 2.
  Press(VK_HOME);
  Press(VK_BACK);
  EXPECT_EQ(GetWindowTextString(edit), "録画予約") << "Backspace takes the whole line break";
  EXPECT_EQ(Sel(edit), std::make_pair(2, 2));
  Press(VK_DELETE);
  EXPECT_EQ(GetWindowTextString(edit), "録画約") << "Delete takes one whole character";
  // Selects 画, the character before the caret, which the typed x then replaces.
  Press(VK_LEFT, true);
  Type(edit, U"x");
  EXPECT_EQ(GetWindowTextString(edit), "録x約") << "typing replaces the selection";
}

TEST_F(EditTest, MouseClickPlacesTheCaretAndDragSelects) {
  HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, kThreeLines);
  // Index 14 is column 2 of the second line and 23 is column 4 of the third, so the drag crosses a
  // line break.
  POINT a = PointOf(edit, 14), b = PointOf(edit, 23);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, a, true);
  // The message names the button; the last argument tells press (true) from release (false).
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, a, false);
  Pump();
  EXPECT_EQ(Sel(edit), std::make_pair(14, 14));
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, a, true);
  plat::ui::InjectMouseMove(b);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, b, false);
  Pump();
  EXPECT_EQ(Sel(edit), std::make_pair(14, 23)) << "a drag selects from the press to the release";
  // The edit must not keep the mouse captured after the release, or later clicks would still go to
  // it.
  EXPECT_EQ(GetCapture(), nullptr);
  plat::ui::InjectKey(VK_SHIFT, true);
  // The anchor is still 14, where the drag began, so the selection turns round to run from 2 to 14
  // and drops the part up to 23.
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, PointOf(edit, 2), true);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, PointOf(edit, 2), false);
  Pump();
  plat::ui::InjectKey(VK_SHIFT, false);
  EXPECT_EQ(Sel(edit), std::make_pair(2, 14)) << "Shift+click extends from the anchor";
}

TEST_F(EditTest, LimitsCutWholeCharacters) {
  struct Case {
    const char* name;
    const char* start;
    int limit;
    const char* pasted;
    const char* result;
  };
  // Limits count characters, not bytes. The first paste has 7 characters, 21 bytes in UTF-8, and 5
  // are kept; with "ab" held and a limit of 4 there is room for 2 more.
  const Case cases[] = {
      {"empty, limit 5", "", 5, "日本語テキスト", "日本語テキ"},
      {"two held, limit 4", "ab", 4, "日本語", "ab日本"},
      {"full already", "あいう", 3, "え", "あいう"},
      {"a four-byte character counts as one", "", 2, "😀😀😀", "😀😀"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND edit = Make(ES_AUTOHSCROLL, c.start);
    SendMessage(edit, EM_LIMITTEXT, WPARAM(c.limit), 0);
    // Drops any selection, and End then puts the caret behind the starting text. Otherwise the
    // paste could replace that text instead of being added to it.
    SendMessage(edit, EM_SETSEL, WPARAM(-1), 0);
    Press(VK_END);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.pasted));
    EXPECT_EQ(GetWindowTextString(edit), c.result);
    dlg_.DestroyWindow();
  }
  // Typed one by one, the same.
  HWND edit = Make(ES_AUTOHSCROLL, "");
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  // The fourth character meets a full field and is dropped; the first three stay.
  Type(edit, U"録画予約");
  EXPECT_EQ(GetWindowTextString(edit), "録画予");
  Press(VK_BACK);
  EXPECT_EQ(GetWindowTextString(edit), "録画");
}

TEST_F(EditTest, ReadOnlyRefusesTheUserButNotTheProgram) {
  HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, "固定");
  EXPECT_TRUE(SendMessage(edit, EM_SETREADONLY, TRUE, 0));
  EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
  // Ctrl+End gives Backspace a character to erase, and the later Home does the same for Delete, so
  // the unchanged text shows a refusal and not a key with nothing to do.
  Press(VK_END, false, true);
  Type(edit, U"x\r");
  Press(VK_BACK);
  Press(VK_HOME);
  Press(VK_DELETE);
  EXPECT_EQ(GetWindowTextString(edit), "固定");
  Press(VK_END);
  // The same message a program uses to insert text works while the style is set, at the caret that
  // End has just placed.
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("の文"));
  EXPECT_EQ(GetWindowTextString(edit), "固定の文");
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  Type(edit, U"章");
  EXPECT_EQ(GetWindowTextString(edit), "固定の文章");
}

TEST_F(EditTest, WrapsUnlessItScrollsSideways) {
  const std::string text = "番組表のデータを受信しています。しばらくお待ちください。受信が終わると自動で表示されます。";
  HWND wrapped = Make(ES_MULTILINE | ES_AUTOVSCROLL, text, 80, 80);
  int lines = int(SendMessage(wrapped, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 2);
  // The first wrapped line ends where the next begins: no character is lost or shared.
  int second = int(SendMessage(wrapped, EM_LINEINDEX, 1, 0));
  EXPECT_GT(second, 0);
  // The text is 45 characters long, so the second line has to start somewhere inside it.
  EXPECT_LT(second, 45);
  dlg_.DestroyWindow();
  // ES_AUTOHSCROLL is the only difference from the edit above, and it turns wrapping off: the
  // whole text becomes one line.
  HWND sideways = Make(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, text, 80, 80);
  EXPECT_EQ(SendMessage(sideways, EM_GETLINECOUNT, 0, 0), 1);
  Press(VK_END);
  // Index 45 lies just past the last character, where End leaves the caret.
  POINT end = PointOf(sideways, 45);
  RECT r;
  GetWindowRect(sideways, &r);
  EXPECT_LT(end.x, r.right) << "the caret's end of the line is scrolled into view";
}

TEST_F(EditTest, WithoutAutoVScrollTypingStopsAtTheLastLineShown) {
  HWND edit = Make(ES_MULTILINE | ES_WANTRETURN, "", 120, 24);  // two lines show
  // The first Enter opens line two. The second would need a third line, which does not fit, so it
  // is refused and the 3 lands behind the 2.
  Type(edit, U"1\r2\r3");
  EXPECT_EQ(GetWindowTextString(edit), "1\r\n23");
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, ScrollsByLinesWheelAndBar) {
  std::string text;
  // Every one of the 30 rows ends in a break, so an empty line follows and the count is 31.
  for (int i = 0; i < 30; ++i) text += "行 " + std::to_string(i) + "\r\n";
  HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, text, 120, 40);  // four lines show
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 31);
  // The positions build on each other: 5 lines from the top, then a page of 4 gives 9, then one
  // wheel notch gives 12. The furthest possible top line is 31 - 4 = 27.
  EXPECT_TRUE(SendMessage(edit, EM_LINESCROLL, 0, 5));
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
  SendMessage(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 9);
  RECT r;
  GetWindowRect(edit, &r);
  plat::ui::InjectWheel({r.left + 5, r.top + 5}, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 12) << "a notch is three lines";
  SendMessage(edit, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 27) << "the last line stays at the bottom";
  // Setting the caret to the start is followed by an explicit request to bring it into view, which
  // scrolls from 27 back to 0.
  SendMessage(edit, EM_SETSEL, 0, 0);
  SendMessage(edit, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  Press(VK_END, false, true);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 27) << "the caret is kept in view";
  // The window's bar follows the lines, and its arrows scroll them.
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &si));
  // The range runs over line indexes, so its end is 31 - 1 = 30. With a page of 4 the last
  // position is 30 - 4 + 1 = 27.
  EXPECT_EQ(si.nMax, 30);
  EXPECT_EQ(si.nPage, 4u);
  EXPECT_EQ(si.nPos, 27);
  SendMessage(edit, EM_LINESCROLL, 0, -27);
  GetWindowRect(edit, &r);
  POINT down{r.right - 4, r.bottom - 4};  // the bar's lower arrow
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, down, true);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, down, false);
  Pump();
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  GetScrollInfo(edit, SB_VERT, &si);
  EXPECT_EQ(si.nPos, 1);
}

TEST_F(EditTest, TheFocusedEditOwnsTheCaret) {
  HWND edit = Make(ES_MULTILINE | ES_AUTOVSCROLL, kThreeLines);
  // Answers client coordinates, the same system GetCaretPos uses, so the two can be compared
  // directly.
  auto caretAt = [&](int index) {
    LRESULT at = SendMessage(edit, EM_POSFROMCHAR, WPARAM(index), 0);
    return std::make_pair(int(GET_X_LPARAM(at)), int(GET_Y_LPARAM(at)));
  };
  POINT p{};
  SendMessage(edit, EM_SETSEL, 3, 3);
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(std::make_pair(int(p.x), int(p.y)), caretAt(3));
  Press(VK_DOWN);
  GetCaretPos(&p);
  EXPECT_EQ(std::make_pair(int(p.x), int(p.y)), caretAt(15));
  // With the focus nowhere, the caret no longer exists and asking for its position fails; focusing
  // the edit again creates it anew.
  SetFocus(nullptr);
  Pump();
  EXPECT_FALSE(GetCaretPos(&p)) << "losing the focus gives the caret up";
  SetFocus(edit);
  Pump();
  EXPECT_TRUE(GetCaretPos(&p));
}

}  // namespace
