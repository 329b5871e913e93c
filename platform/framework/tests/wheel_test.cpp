// The mouse wheel: it goes to the window under the pointer (else to the focus window), climbs
// to the first window that scrolls with it, and scrolls by the system's lines per notch (parts
// of a notch add up).
#include <gtest/gtest.h>

#include "platform/controls/list_box.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

// A view with a scroll position to look at; it records what it was told to scroll by.
class CTallView : public CScrollView {
 public:
  std::vector<UINT> vscrolls;

 protected:
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override {
    vscrolls.push_back(code);
    CScrollView::OnVScroll(code, pos, bar);
  }
};

// Keeps the wheel messages that reach it.
class CWheelSink : public CWnd {
 public:
  int wheels = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_MOUSEWHEEL) ++wheels;
    return CWnd::WindowProc(msg, wp, lp);
  }
};

TEST_F(FrameworkTest, TheWheelScrollsTheViewThatHoldsTheFocusByThreeLinesANotch) {
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  CWheelSink top;
  ASSERT_TRUE(top.CreateEx(0, fw::kDialogClass, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  CTallView view;
  ASSERT_TRUE(view.CreateEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1));
  view.SetScrollSizes(CScrollView::MM_TEXT, CSize(200, 1000), CSize(0, 0), CSize(0, 10));
  // A field in the view has the focus: a one-line field does not scroll, the view does.
  HWND field = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 100, 20, view.m_hWnd, 2, nullptr);
  ::SetActiveWindow(top.m_hWnd);
  ::SetFocus(field);
  const POINT far{700, 600};  // the pointer over no window: the focus window has the wheel
  const struct {
    const char* name;
    int delta;
    int y;
  } steps[] = {
      {"one notch down", -WHEEL_DELTA, 30},  {"two notches", -2 * WHEEL_DELTA, 90}, {"half a notch", -60, 90},
      {"the other half", -60, 120},          {"back up", WHEEL_DELTA, 90},          {"past the top", 20 * WHEEL_DELTA, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    Wheel(far, s.delta);
    Pump();
    EXPECT_EQ(view.GetScrollPosition().y, s.y);
  }
  EXPECT_FALSE(view.vscrolls.empty()) << "a view that follows its scrolling sees the wheel's";
  EXPECT_EQ(top.wheels, 0) << "the view took every turn";
  // A view that fits its window hands the wheel on.
  view.SetScrollSizes(CScrollView::MM_TEXT, CSize(100, 50));
  Wheel(far, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(top.wheels, 1);
  top.DestroyWindow();
}

// The view under the pointer scrolls, not the one holding the focus; over a part that does
// not scroll the focus window has the turn.
TEST_F(FrameworkTest, TheWheelScrollsTheViewUnderThePointer) {
  CWheelSink top;
  ASSERT_TRUE(top.CreateEx(0, fw::kDialogClass, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  CTallView pointed, focused;
  ASSERT_TRUE(pointed.CreateEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 100), &top, 1));
  ASSERT_TRUE(focused.CreateEx(0, fw::kDialogClass, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 350, 100), &top, 2));
  for (CTallView* v : {&pointed, &focused})
    v->SetScrollSizes(CScrollView::MM_TEXT, CSize(150, 1000), CSize(0, 0), CSize(0, 10));
  ::SetActiveWindow(top.m_hWnd);
  ::SetFocus(focused.m_hWnd);
  Wheel({50, 50}, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(pointed.GetScrollPosition().y, 30);
  EXPECT_EQ(focused.GetScrollPosition().y, 0);
  Wheel({100, 250}, -WHEEL_DELTA);  // the frame below the views
  Pump();
  EXPECT_EQ(pointed.GetScrollPosition().y, 30);
  EXPECT_EQ(focused.GetScrollPosition().y, 30);
  top.DestroyWindow();
}

TEST_F(FrameworkTest, AListBoxScrollsThreeItemsANotchAndAddsUpFineTurns) {
  CWheelSink top;
  ASSERT_TRUE(top.CreateEx(0, fw::kDialogClass, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  HWND h = CreateWindowEx(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 100, 60, top.m_hWnd, 3, nullptr);
  auto* list = ctl::ControlOf<ctl::ListBox>(h);
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 40; ++i) list->AddString("番組 " + std::to_string(i));
  ::SetActiveWindow(top.m_hWnd);
  ::SetFocus(h);
  for (int delta : {-40, -40, -40, -WHEEL_DELTA}) Wheel({0, 0}, delta);
  Pump();
  EXPECT_EQ(list->GetTopIndex(), 6);
  EXPECT_EQ(top.wheels, 0);
  top.DestroyWindow();
}

}  // namespace
