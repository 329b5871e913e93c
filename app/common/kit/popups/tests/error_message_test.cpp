// The error box: the icon by the message-box flags, the layout arithmetic, the box sized to
// a Japanese text in the IPA font that draws it, and messages arriving while it is up.
#include "app/common/kit/popups/error_message_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/common/kit/popups/tests/kit_fixture.h"
#include "platform/controls/static_text.h"
#include "platform/framework/app.h"
#include "platform/framework/message_box.h"

namespace {

class ErrorBox : public kit::testing::KitTest {
 protected:
  void TearDown() override {
    if (box_.m_hWnd) box_.DestroyWindow();
    KitTest::TearDown();
  }
  HWND Item(int id) const { return ::GetDlgItem(box_.m_hWnd, id); }
  CRect ClientRectOf(int id) const {
    CRect r;
    ::GetWindowRect(Item(id), &r);
    box_.ScreenToClient(&r);
    return r;
  }
  // The room the text control's own drawing needs at its width, in its own font.
  SIZE Needed() const {
    HWND text = Item(CErrorMessageDlg::IDC_ERROR_TEXT);
    CRect r;
    ::GetClientRect(text, &r);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0)));
    RECT calc{0, 0, r.Width(), 0};
    std::string s = GetWindowTextString(text);
    DrawText(dc, s.c_str(), int(s.size()), &calc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return {calc.right, calc.bottom};
  }
  void ExpectTextFits() const {
    CRect text = ClientRectOf(CErrorMessageDlg::IDC_ERROR_TEXT);
    SIZE needed = Needed();
    EXPECT_LE(needed.cx, text.Width());
    EXPECT_LE(needed.cy, text.Height());
  }
  CErrorMessageDlg box_;
};

TEST_F(ErrorBox, IconByTheMessageBoxIconBits) {
  struct Case {
    UINT flags;
    UINT_PTR icon;
  };
  const Case cases[] = {
      {MB_ICONSTOP, IDI_ERROR},
      {MB_ICONERROR | MB_OKCANCEL, IDI_ERROR},
      {MB_ICONQUESTION, IDI_QUESTION},
      {MB_ICONINFORMATION, IDI_INFORMATION},
      {MB_ICONASTERISK | MB_YESNO | MB_DEFBUTTON2, IDI_INFORMATION},
      {MB_ICONEXCLAMATION, IDI_WARNING},
      {0, IDI_WARNING},
      {MB_OK | MB_DEFBUTTON3, IDI_WARNING},
      {0x50, IDI_WARNING},
      {0xF0, IDI_WARNING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
    EXPECT_EQ(CErrorMessageDlg::IconIdFor(c.flags), c.icon);
    box_.ShowMessage("x", c.flags);
    HICON shown = reinterpret_cast<HICON>(SendMessage(Item(CErrorMessageDlg::IDC_ERROR_ICON), STM_GETICON, 0, 0));
    EXPECT_EQ(shown, LoadIcon(nullptr, c.icon));
    box_.DestroyWindow();
  }
}

TEST_F(ErrorBox, LayoutArithmetic) {
  struct Case {
    ErrorBoxMetrics in;
    ErrorBoxLayout out;
  };
  const Case cases[] = {
      // With an icon: the icon is taller than a one-line text.
      {{{1024, 768}, {0, 28}, {10, 10, 42, 42}, {300, 14}, {75, 21}},
       {{321, 329, 321 + 382, 329 + 111}, {72, 10, 372, 42}, {154, 52}}},
      // A wrapped text taller than the icon; odd sizes round as the division does.
      {{{800, 600}, {2, 30}, {10, 10, 42, 42}, {600, 51}, {75, 21}},
       {{400 - 342, 300 - 66, 400 - 342 + 684, 300 - 66 + 132}, {72, 10, 672, 61}, {342 - 37, 71}}},
      // Without an icon the text starts 30 pixels after where the icon would be.
      {{{1024, 768}, {0, 28}, {10, 10, 10, 10}, {100, 15}, {75, 21}},
       {{512 - 75, 384 - 47, 512 + 75, 384 + 47}, {40, 10, 140, 25}, {75 - 37, 35}}},
  };
  for (const Case& c : cases) {
    ErrorBoxLayout l = LayOutErrorBox(c.in);
    EXPECT_EQ(CRect(l.window), CRect(c.out.window));
    EXPECT_EQ(CRect(l.text), CRect(c.out.text));
    EXPECT_EQ(l.button.x, c.out.button.x);
    EXPECT_EQ(l.button.y, c.out.button.y);
  }
  EXPECT_EQ(CErrorMessageDlg::MaxTextWidth(1024), 768);
  EXPECT_EQ(CErrorMessageDlg::MaxTextWidth(1366), 1023);  // (1366 / 4) * 3
}

TEST_F(ErrorBox, ALongJapaneseTextWrapsAndTheBoxStaysCentred) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  CWinApp app("TarvoFenView");
  box_.ShowMessage("録画準備中です.", MB_ICONEXCLAMATION);
  CRect shortBox;
  box_.GetWindowRect(&shortBox);
  ExpectTextFits();

  std::string text;
  for (int i = 0; i < 12; ++i) text += "ディスクの空き容量が足りないため録画を開始できません。";
  box_.DestroyWindow();
  box_.ShowMessage(text, MB_ICONSTOP);
  CRect window, client;
  box_.GetWindowRect(&window);
  box_.GetClientRect(&client);
  EXPECT_EQ(box_.GetWindowText(), "TarvoFenView");
  // Centred on the screen, wider and taller than for the short text, within the screen.
  EXPECT_EQ(window.left, sw / 2 - window.Width() / 2);
  EXPECT_EQ(window.top, sh / 2 - window.Height() / 2);
  EXPECT_GT(window.Height(), shortBox.Height());
  EXPECT_LE(window.Width(), sw);
  CRect textRect = ClientRectOf(CErrorMessageDlg::IDC_ERROR_TEXT);
  EXPECT_LE(textRect.Width(), CErrorMessageDlg::MaxTextWidth(sw));
  EXPECT_GT(textRect.Width(), CErrorMessageDlg::MaxTextWidth(sw) - 40);  // filled to the wrap width
  EXPECT_GE(textRect.Height(), 3 * 12);                                  // several lines
  ExpectTextFits();
  // The OK button centred, its bottom margin the icon's top margin.
  CRect ok = ClientRectOf(IDOK), icon = ClientRectOf(CErrorMessageDlg::IDC_ERROR_ICON);
  EXPECT_EQ(ok.left, client.Width() / 2 - ok.Width() / 2);
  EXPECT_EQ(client.bottom - ok.bottom, icon.top - fw::kCaptionHeight);
  EXPECT_EQ(textRect.left, icon.right + 30);
  EXPECT_EQ(textRect.top, icon.top);
}

TEST_F(ErrorBox, TheTextIsMeasuredInTheFontItIsDrawnWith) {
  box_.ShowMessage("ネットワークに接続できません。設定を確認してください。", MB_ICONERROR);
  CFont big;
  big.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  SendMessage(Item(CErrorMessageDlg::IDC_ERROR_TEXT), WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(big)), FALSE);
  box_.ShowMessage("番組表を取得できませんでした。", MB_ICONERROR);
  ExpectTextFits();
  box_.DestroyWindow();
}

// A message is literal text: "&" in it is drawn, not taken as a mnemonic marker.
TEST_F(ErrorBox, AnAmpersandInTheMessageIsDrawn) {
  box_.ShowMessage("&&&&&&&&", MB_ICONERROR);
  Pump();
  const HWND text = Item(CErrorMessageDlg::IDC_ERROR_TEXT);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0)));
  SIZE one{};
  GetTextExtentPoint32(dc, "&", 1, &one);
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_GT(one.cx, 0);
  CRect boxRect, textRect;
  box_.GetWindowRect(&boxRect);
  ::GetWindowRect(text, &textRect);
  textRect.OffsetRect(-boxRect.left, -boxRect.top);
  const gfx::Canvas shot = Capture(box_.m_hWnd);
  const gfx::Pixel ground = shot.at(textRect.right - 1, textRect.bottom - 1);
  int inkRight = textRect.left;
  for (int y = textRect.top; y < textRect.bottom; ++y)
    for (int x = textRect.left; x < textRect.right; ++x)
      if (shot.at(x, y) != ground) inkRight = std::max(inkRight, x + 1);
  // Eight signs drawn, not the four that "&&" pairs would leave.
  EXPECT_GE(inkRight - textRect.left, 7 * one.cx);
  box_.DestroyWindow();
}

TEST_F(ErrorBox, AMessageWhileShownKeepsTheUnreadOneAndComesToTheFront) {
  box_.ShowMessage("番組表を取得できませんでした。", MB_ICONINFORMATION);
  HWND box = box_.m_hWnd;
  // Another window goes over the box.
  CDialog other;
  other.SetTemplate({0, "other", 600, 400, {}});
  ASSERT_TRUE(other.Create(0));
  Pump();
  ASSERT_EQ(GetTopWindow(nullptr), other.m_hWnd);

  box_.ShowMessage("録画準備中です.", MB_ICONEXCLAMATION);
  Pump();
  EXPECT_EQ(box_.m_hWnd, box);  // the same box
  EXPECT_EQ(GetTopWindow(nullptr), box);
  EXPECT_EQ(GetWindowTextString(Item(CErrorMessageDlg::IDC_ERROR_TEXT)),
            "録画準備中です.\n\n番組表を取得できませんでした。");
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(Item(CErrorMessageDlg::IDC_ERROR_ICON), STM_GETICON, 0, 0)),
            LoadIcon(nullptr, IDI_WARNING));
  ExpectTextFits();
  // The same message again is not shown twice.
  box_.ShowMessage("録画準備中です.", MB_ICONEXCLAMATION);
  EXPECT_EQ(box_.Message(), "録画準備中です.\n\n番組表を取得できませんでした。");

  // OK closes the box; the next message starts a new one with only its own text.
  SendMessage(box, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(box));
  box_.ShowMessage("ディスクがありません。", MB_ICONSTOP);
  EXPECT_EQ(GetWindowTextString(Item(CErrorMessageDlg::IDC_ERROR_TEXT)), "ディスクがありません。");
  other.DestroyWindow();
}

}  // namespace
