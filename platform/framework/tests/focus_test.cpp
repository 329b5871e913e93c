// Where the keyboard focus goes: Tab through a frame's nested tab stops, boxes and dialogs
// that take it on their default button and give it back when they close.
#include <gtest/gtest.h>

#include "platform/framework/doc_view.h"
#include "platform/framework/message_box.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

HWND Child(HWND parent, const char* cls, DWORD style, int x, int id) {
  return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, 10, 40, 20, parent, UINT_PTR(id), nullptr);
}

TEST_F(FrameworkTest, TabWalksTheTabStopsOfTheWholeFrame) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(0, WS_POPUP | WS_VISIBLE, nullptr, nullptr, CRect(0, 0, 600, 200)));
  // Panes without the tab-stop style hold the buttons, as the main screen's bars do.
  HWND bar = CreateWindowEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 50, frame.m_hWnd, 1, nullptr);
  HWND pane = CreateWindowEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, 0, 60, 300, 50, frame.m_hWnd, 2, nullptr);
  HWND a = Child(bar, WC_BUTTON, WS_TABSTOP | BS_OWNERDRAW, 0, 10);
  Child(bar, WC_BUTTON, BS_OWNERDRAW, 50, 11);  // no tab stop
  HWND b = Child(bar, WC_BUTTON, WS_TABSTOP | BS_OWNERDRAW, 100, 12);
  HWND hidden = Child(pane, WC_BUTTON, WS_TABSTOP | BS_OWNERDRAW, 0, 13);
  ShowWindow(hidden, SW_HIDE);
  HWND off = Child(pane, WC_BUTTON, WS_TABSTOP | BS_OWNERDRAW | WS_DISABLED, 50, 14);
  HWND c = Child(pane, WC_BUTTON, WS_TABSTOP | BS_OWNERDRAW, 100, 15);
  ASSERT_TRUE(a && b && c && off);
  // A frame inside the frame (as the content frame is) keeps no Tab to itself.
  CFrameWnd inner;
  ASSERT_TRUE(inner.CreateEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 120, 300, 170), &frame, 3));
  HWND d = Child(inner.m_hWnd, WC_BUTTON, WS_TABSTOP | BS_OWNERDRAW, 0, 17);
  ::SetActiveWindow(frame.m_hWnd);
  ::SetFocus(frame.m_hWnd);
  const struct {
    unsigned modifiers;
    HWND focus;
  } steps[] = {{0, a}, {0, b}, {0, c}, {0, d}, {0, a}, {plat::testing::kShift, d}, {plat::testing::kShift, c}};
  for (const auto& s : steps) {
    Key(VK_TAB, s.modifiers);
    Pump();
    EXPECT_EQ(::GetFocus(), s.focus);
  }
  // A control that wants Tab keeps it.
  HWND edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 200,
                             10, 80, 20, pane, 16, nullptr);
  ::SetFocus(edit);
  Key(VK_TAB);
  Pump();
  EXPECT_EQ(::GetFocus(), edit);
  frame.DestroyWindow();
}

TEST_F(FrameworkTest, ABoxTakesTheFocusOnItsDefaultButtonAndGivesItBack) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(0, WS_POPUP | WS_VISIBLE, nullptr, nullptr, CRect(0, 0, 600, 400)));
  HWND pane = CreateWindowEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 50, frame.m_hWnd, 1, nullptr);
  HWND button = Child(pane, WC_BUTTON, WS_TABSTOP | BS_PUSHBUTTON, 100, 12);
  ::SetActiveWindow(frame.m_hWnd);
  ::SetFocus(button);
  static HWND focusInBox;
  static int focusId;
  for (UINT key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    focusInBox = nullptr;
    focusId = 0;
    fw::testing::gSteps = {[] {
                             focusInBox = ::GetActiveWindow();
                             focusId = ::GetDlgCtrlID(::GetFocus());
                           },
                           fw::testing::Press(key)};
    fw::testing::gNext = 0;
    UINT_PTR t = SetTimer(nullptr, 0, 0, &fw::testing::Step);
    // The box is owned by a child of the frame, as a view's box is.
    EXPECT_EQ(MessageBox(pane, "録画中です.", "確認", MB_YESNO | MB_DEFBUTTON2), IDNO);
    KillTimer(nullptr, t);
    EXPECT_NE(focusInBox, frame.m_hWnd);
    EXPECT_EQ(focusId, IDNO) << "the default button has the focus";
    EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
    EXPECT_EQ(::GetFocus(), button) << "the focus is back where it was";
  }
  frame.DestroyWindow();
}

// A modeless box as the program's error box is: Return closes it at once, and the window
// it came from is active again with its focus.
class CModelessBox : public CDialog {
 public:
  CModelessBox() {
    SetTemplate({0, "エラー", 120, 50, {{WC_BUTTON, "OK", IDOK, 35, 30, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, {}}}});
  }
  void OnOK() override { DestroyWindow(); }
};

TEST_F(FrameworkTest, AModelessBoxTakesTheFocusAndItsOwnerGetsItBack) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(0, WS_POPUP | WS_VISIBLE, nullptr, nullptr, CRect(0, 0, 600, 400)));
  HWND button = Child(frame.m_hWnd, WC_BUTTON, WS_TABSTOP | BS_PUSHBUTTON, 100, 12);
  ::SetActiveWindow(frame.m_hWnd);
  ::SetFocus(button);
  CModelessBox box;
  ASSERT_TRUE(box.Create(0, &frame));
  Pump();
  EXPECT_EQ(::GetActiveWindow(), box.m_hWnd);
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDOK);
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(box.m_hWnd, nullptr) << "Return closed the box";
  EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
  EXPECT_EQ(::GetFocus(), button);
  frame.DestroyWindow();
}

}  // namespace
