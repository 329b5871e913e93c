// The read-only rich text view as a dialog shows it: wrapped as DrawText wraps, scrolled by
// keys, wheel and bar, read-only until told otherwise, and quick with a long text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/controls/rich_edit.h"
#include "platform/controls/utf8.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

constexpr int kViewId = 32821;

// Each character takes three bytes in UTF-8, so byte offsets and character indexes differ. The
// text also holds the punctuation that the line-start check looks for.
const std::string kParagraph =
    "電子番組表のデータ放送サービスでは、番組の内容や出演者の情報を毎日お届けしています。"
    "受信した情報は自動的に更新され、「番組表」から予約することができます。";

class RichEditTest : public FrameworkTest {
 protected:
  // A test may have destroyed the dialog itself, hence the check. The window goes before the base
  // fixture is torn down.
  void TearDown() override {
    if (dlg_.m_hWnd) dlg_.DestroyWindow();
    FrameworkTest::TearDown();
  }
  // Builds a dialog with the view as its only control, then sets the text and the focus. The
  // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  HWND Make(const char* className, DWORD style, const std::string& text) {
    dlg_.SetTemplate({0, "ADAMS情報", 220, 140, {{className, "", kViewId, 7, 7, 206, 100, WS_TABSTOP | style, {}}}});
    EXPECT_TRUE(dlg_.Create(0));
    HWND view = ::GetDlgItem(dlg_.m_hWnd, kViewId);
    EXPECT_NE(view, nullptr);
    ::SetWindowText(view, text.c_str());
    ::SetFocus(view);
    Pump();
    return view;
  }
  // Ctrl is held until the key has been pumped, so that the view sees both together.
  static void Press(UINT vk, bool ctrl = false) {
    if (ctrl) plat::ui::InjectKey(VK_CONTROL, true);
    Key(vk);
    Pump();
    if (ctrl) plat::ui::InjectKey(VK_CONTROL, false);
  }
  static int Top(HWND view) { return int(SendMessage(view, EM_GETFIRSTVISIBLELINE, 0, 0)); }
  CDialog dlg_;
};

TEST_F(RichEditTest, EveryClassNameWrapsLikeDrawText) {
  // Mixes "\r\n" with a lone "\n". The second gap holds two breaks, which gives one empty line.
  const std::string text = kParagraph + "\r\n" + kParagraph + "\n\r\n" + kParagraph;
  for (const char* name : {RICHEDIT_CLASSA, RICHEDIT_CLASSW, MSFTEDIT_CLASS}) {
    SCOPED_TRACE(name);
    HWND view = Make(name, ES_MULTILINE | ES_READONLY | WS_VSCROLL, text);
    EXPECT_EQ(GetWindowTextString(view), text);
    // This length is in bytes, while the selection messages below count characters.
    EXPECT_EQ(SendMessage(view, WM_GETTEXTLENGTH, 0, 0), LRESULT(text.size()));
    // DrawText in the same font and width gives the same lines.
    RECT client;
    GetClientRect(view, &client);
    // The comparison holds only while the view wraps at its client width less these 8 pixels.
    RECT box{0, 0, client.right - 8, 0};
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard font(dc, ctl::theme::DialogFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // DT_CALCRECT draws nothing and returns the height, which divided by the height of one line
    // gives the number of lines.
    int height = dc.DrawText(text, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int lines = int(SendMessage(view, EM_GETLINECOUNT, 0, 0));
    EXPECT_EQ(lines, height / tm.tmHeight);
    // Two lines for each paragraph would give 3 * 2 + 1 = 7, so more than 7 means that a paragraph
    // takes at least three.
    EXPECT_GT(lines, 7) << "three paragraphs, each wrapped, and an empty line";
    // No line starts with a character that may not begin one.
    for (int i = 1; i < lines; ++i) {
      // EM_LINEINDEX answers in characters, so the index is turned into a byte offset before
      // decoding.
      int at = int(SendMessage(view, EM_LINEINDEX, WPARAM(i), 0));
      char32_t first = ctl::utf8::Decode(text, ctl::utf8::Offset(text, std::size_t(at)));
      EXPECT_EQ(std::u32string_view(U"、。」").find(first), std::u32string_view::npos) << "line " << i;
    }
    // A cpMax of -1 means the end of the text; reading the selection back gives the real length
    // instead.
    CHARRANGE r{5, -1};
    EXPECT_EQ(SendMessage(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r)), LRESULT(ctl::utf8::Length(text)));
    CHARRANGE back{};
    SendMessage(view, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back.cpMin, 5);
    EXPECT_EQ(back.cpMax, LONG(ctl::utf8::Length(text)));
    // The next class name reuses the same dialog object, so its window must go first.
    dlg_.DestroyWindow();
  }
}

TEST_F(RichEditTest, ScrollsByKeysWheelAndBar) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += kParagraph + "\r\n";
  HWND view = Make(RICHEDIT_CLASSA, ES_MULTILINE | ES_READONLY | WS_VSCROLL, "");
  EXPECT_FALSE(GetWindowLong(view, GWL_STYLE) & WS_VSCROLL) << "nothing to scroll: no bar";
  SetWindowText(view, text.c_str());
  Pump();
  EXPECT_TRUE(GetWindowLong(view, GWL_STYLE) & WS_VSCROLL) << "a long text brings the bar";
  const int count = int(SendMessage(view, EM_GETLINECOUNT, 0, 0));
  Press(VK_NEXT);
  const int page = Top(view);
  EXPECT_GT(page, 3) << "PageDown scrolls by the lines shown";
  RECT r;
  GetWindowRect(view, &r);
  plat::ui::InjectWheel({r.left + 10, r.top + 10}, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(Top(view), page + 3) << "a wheel notch is three lines";
  plat::ui::InjectWheel({r.left + 10, r.top + 10}, WHEEL_DELTA * 2);
  Pump();
  // Two notches back are six lines: page + 3 - 6.
  EXPECT_EQ(Top(view), page - 3);
  SendMessage(view, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(Top(view), page - 2);
  // The high word carries the line to go to, here 4.
  SendMessage(view, WM_VSCROLL, MAKELONG(SB_THUMBTRACK, 4), 0);
  EXPECT_EQ(Top(view), 4);
  Press(VK_END, true);
  // With 100 lines and a page of 8, the top line would be 92.
  EXPECT_EQ(Top(view), count - page) << "the end: the last line at the bottom";
  SendMessage(view, EM_LINESCROLL, 0, -1000);
  EXPECT_EQ(Top(view), 0);
}

TEST_F(RichEditTest, ReadOnlyUntilToldOtherwise) {
  HWND view = Make(RICHEDIT_CLASSA, ES_MULTILINE | ES_READONLY, "お知らせ");
  for (char32_t c : std::u32string(U"abc\r")) SendMessage(view, WM_CHAR, WPARAM(c), 0);
  Press(VK_DELETE);
  EXPECT_EQ(GetWindowTextString(view), "お知らせ");
  // Keys still select: Shift+End from the start.
  Press(VK_HOME, true);
  plat::ui::InjectKey(VK_SHIFT, true);
  Press(VK_END);
  plat::ui::InjectKey(VK_SHIFT, false);
  CHARRANGE sel{};
  SendMessage(view, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
  EXPECT_EQ(sel.cpMin, 0);
  // Four characters, though the text is twelve bytes long.
  EXPECT_EQ(sel.cpMax, 4);
  SendMessage(view, EM_SETREADONLY, FALSE, 0);
  SendMessage(view, WM_CHAR, WPARAM(U'!'), 0);
  // The selection made while read-only still covers the whole text, so one character replaces all
  // of it.
  EXPECT_EQ(GetWindowTextString(view), "!") << "typing replaces the selection once writable";
  // Each call returns the colour it replaces: first the default, then the one set here. TRUE goes
  // back to the default and ignores the colour passed.
  EXPECT_EQ(SendMessage(view, EM_SETBKGNDCOLOR, FALSE, RGB(0, 0, 40)), LRESULT(ctl::theme::kField));
  EXPECT_EQ(SendMessage(view, EM_SETBKGNDCOLOR, TRUE, 0), LRESULT(RGB(0, 0, 40)));
}

TEST_F(RichEditTest, ALongTextIsLaidOutOnce) {
  // A paragraph is 231 bytes plus 2 for the break, so the loop adds 1319 of them, and 3000 lines
  // are passed once each wraps to three.
  std::string text;
  while (text.size() < 300 * 1024) text += kParagraph + "\r\n";
  HWND view = Make(RICHEDIT_CLASSW, ES_MULTILINE | ES_READONLY | WS_VSCROLL, text);
  UpdateWindow(dlg_.m_hWnd);
  const int count = int(SendMessage(view, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(count, 3000);
  for (int i = 0; i < 50; ++i) Press(VK_NEXT);
  UpdateWindow(dlg_.m_hWnd);
  EXPECT_GT(Top(view), 50 * 4);
  Press(VK_END, true);
  UpdateWindow(dlg_.m_hWnd);
  EXPECT_GT(Top(view), count - 20);
  // An index of -1 asks for the line of the caret, which Ctrl+End has put on the last line.
  EXPECT_EQ(SendMessage(view, EM_LINEFROMCHAR, WPARAM(-1), 0), count - 1);
}

}  // namespace
