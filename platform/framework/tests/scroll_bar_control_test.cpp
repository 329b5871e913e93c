// Scroll bars in use: the ScrollBar control, the list box and the combo box's drop-down
// list with their vertical bar, and the scroll view's window bars, driven by clicks, keys
// and the wheel.
#include <gtest/gtest.h>

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

// A top-level window that records the scroll messages its children send it.
class ScrollHost : public FrameworkTest {
 protected:
  struct Scroll {
    UINT msg;
    WORD code;
    WORD pos;
    LPARAM from;
  };
  void SetUp() override {
    FrameworkTest::SetUp();
    WNDCLASS wc;
    wc.lpszClassName = "ScrollHostTest";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == WM_VSCROLL || m == WM_HSCROLL) Log().push_back({m, LOWORD(wp), HIWORD(wp), lp});
      return DefWindowProc(h, m, wp, lp);
    };
    RegisterClass(&wc);
    Log().clear();
    host_ = CreateWindowEx(0, "ScrollHostTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0, nullptr);
  }
  void TearDown() override {
    DestroyWindow(host_);
    FrameworkTest::TearDown();
  }
  static std::vector<Scroll>& Log() {
    static std::vector<Scroll> log;
    return log;
  }
  HWND Child(const char* cls, DWORD style, RECT r, int id) {
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          host_, UINT_PTR(id), nullptr);
  }
  static void ClickAt(POINT p) {
    plat::ui::InjectMouseMove(p);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
    Pump();
  }
  // The codes logged, repeats of one code (auto-repeat on a slow machine) folded.
  static std::vector<WORD> Codes() {
    std::vector<WORD> out;
    for (const Scroll& s : Log())
      if (out.empty() || out.back() != s.code || s.code == SB_THUMBTRACK) out.push_back(s.code);
    return out;
  }
  HWND host_ = nullptr;
};

TEST_F(ScrollHost, TheScrollBarControlTellsItsParentWithItsOwnWindow) {
  HWND vert = Child(WC_SCROLLBAR, SBS_VERT, {10, 10, 27, 210}, 1);
  HWND horz = Child(WC_SCROLLBAR, SBS_HORZ, {40, 10, 240, 27}, 2);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 99, si.nPage = 10, si.nPos = 0;
  for (HWND h : {vert, horz}) SendMessage(h, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
  Pump();

  struct Case {
    POINT at;
    HWND from;
    UINT msg;
    WORD code;
  } cases[] = {
      {{18, 205}, vert, WM_VSCROLL, SB_LINEDOWN},  {{18, 180}, vert, WM_VSCROLL, SB_PAGEDOWN},
      {{18, 15}, vert, WM_VSCROLL, SB_LINEUP},     {{235, 18}, horz, WM_HSCROLL, SB_LINERIGHT},
      {{200, 18}, horz, WM_HSCROLL, SB_PAGERIGHT}, {{45, 18}, horz, WM_HSCROLL, SB_LINELEFT},
  };
  for (const Case& k : cases) {
    Log().clear();
    ClickAt(k.at);
    EXPECT_EQ(Codes(), (std::vector<WORD>{k.code, SB_ENDSCROLL})) << k.at.x << "," << k.at.y;
    for (const Scroll& s : Log()) {
      EXPECT_EQ(s.msg, k.msg);
      EXPECT_EQ(s.from, reinterpret_cast<LPARAM>(k.from));
    }
  }
  // The parent decides: the position has not moved by itself.
  EXPECT_EQ(SendMessage(vert, SBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(SendMessage(vert, SBM_SETPOS, 95, TRUE), 0);
  EXPECT_EQ(SendMessage(vert, SBM_GETPOS, 0, 0), 90);
  int lo = -1, hi = -1;
  SendMessage(horz, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);

  // A disabled arrow sends nothing; the other still works.
  SendMessage(vert, SBM_ENABLE_ARROWS, ESB_DISABLE_DOWN, 0);
  Log().clear();
  ClickAt({18, 205});
  EXPECT_TRUE(Log().empty());
  ClickAt({18, 15});
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL}));

  // Dragging the thumb of the horizontal one: tracks, then the position, then the end.
  Log().clear();
  POINT grab{40 + 17 + 5, 18};
  plat::ui::InjectMouseMove(grab);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, grab, true);
  Pump();
  plat::ui::InjectMouseMove({grab.x + 40, grab.y + 30});  // off the bar sideways still tracks
  Pump();
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {grab.x + 40, grab.y + 30}, false);
  Pump();
  ASSERT_EQ(Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_GT(Log()[0].pos, 0);
  EXPECT_EQ(Log()[1].pos, Log()[0].pos);
  EXPECT_EQ(Log()[1].from, reinterpret_cast<LPARAM>(horz));
}

TEST_F(ScrollHost, AListBoxShowsItsBarWhenRowsOverflowAndScrollsToTheSelection) {
  // Five rows of 20 pixels (and the 1-pixel frame) show at once.
  HWND list = Child(WC_LISTBOX, WS_VSCROLL | LBS_NOTIFY, {10, 10, 210, 112}, 1);
  auto* lb = ctl::ControlOf<ctl::ListBox>(list);
  auto barShown = [&] { return (GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0; };
  for (int i = 0; i < 3; ++i) lb->AddString("行 " + std::to_string(i));
  EXPECT_FALSE(barShown());
  for (int i = 3; i < 30; ++i) lb->AddString("行 " + std::to_string(i));
  EXPECT_TRUE(barShown());
  RECT c;
  GetClientRect(list, &c);
  EXPECT_EQ(c.right, 200 - GetSystemMetrics(SM_CXVSCROLL));

  lb->SetCurSel(20);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 16);  // row 20 is the last one shown
  SetFocus(list);
  struct Step {
    std::function<void()> act;
    int top;
  } steps[] = {
      {[] { Key(VK_HOME); }, 0},
      {[] { Key(VK_END); }, 25},
      {[] {
         ClickAt({202, 20});
       },
       24},  // the bar's up arrow
      {[] {
         ClickAt({202, 100});
       },
       25},  // its down arrow: the last page already shows
      {[] {
         plat::ui::InjectWheel({100, 50}, WHEEL_DELTA);
       },
       22},
      {[] {
         ClickAt({202, 30});
       },
       17},  // the trough above the thumb: a page up
  };
  for (const Step& s : steps) {
    s.act();
    Pump();
    EXPECT_EQ(GetScrollPos(list, SB_VERT), s.top);
  }
  // A click on the first row shown selects the row scrolled to.
  ClickAt({50, 15});
  EXPECT_EQ(lb->GetCurSel(), 17);

  // Emptied, the bar goes; with LBS_DISABLENOSCROLL it stays, disabled.
  lb->ResetContent();
  EXPECT_FALSE(barShown());
  HWND fixed = Child(WC_LISTBOX, WS_VSCROLL | LBS_DISABLENOSCROLL, {220, 10, 390, 112}, 2);
  ctl::ControlOf<ctl::ListBox>(fixed)->AddString("一つ");
  EXPECT_TRUE(GetWindowLong(fixed, GWL_STYLE) & WS_VSCROLL);
  Log().clear();
  ClickAt({385, 105});
  EXPECT_EQ(GetScrollPos(fixed, SB_VERT), 0);
}

TEST_F(ScrollHost, AComboBoxDropDownScrollsByItsBarAndTheWheel) {
  HWND combo = Child(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 210, 200}, 1);
  for (int i = 0; i < 20; ++i) ctl::ControlOf<ctl::ComboBox>(combo)->AddString("項目 " + std::to_string(i));
  RECT field;
  GetClientRect(combo, &field);
  EXPECT_EQ(field.right, 200);  // the style's bar is the list's, not the field's
  SetFocus(combo);
  Key(VK_F4);
  Pump();
  HWND drop = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
    char cls[32];
    GetClassName(h, cls, sizeof cls);
    if (std::string(cls) == WC_LISTBOX) drop = h;
    return TRUE;
  });
  ASSERT_NE(drop, nullptr);
  EXPECT_TRUE(GetWindowLong(drop, GWL_STYLE) & WS_VSCROLL);  // 20 items, 8 rows shown
  plat::ui::InjectWheel({50, 50}, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(GetScrollPos(drop, SB_VERT), 3);
  RECT r;
  GetWindowRect(drop, &r);
  ClickAt({r.right - 8, r.bottom - 5});  // the bar's down arrow
  EXPECT_EQ(GetScrollPos(drop, SB_VERT), 4);
  EXPECT_TRUE(IsWindow(drop));  // a click on the bar picks nothing
}

class TestScrollView : public CScrollView {};

TEST_F(ScrollHost, TheScrollViewShowsItsBarsOnlyWhenAsked) {
  WNDCLASS wc;
  wc.lpszClassName = "ScrollViewTest";
  RegisterClass(&wc);
  TestScrollView view;
  ASSERT_TRUE(view.CreateEx(0, "ScrollViewTest", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  view.SetScrollSizes(CScrollView::MM_TEXT, CSize(500, 400), CSize(0, 0), CSize(10, 10));
  DWORD bars = WS_VSCROLL | WS_HSCROLL;
  EXPECT_EQ(view.GetStyle() & bars, 0u);
  view.ScrollToPosition(CPoint(1000, 1000));
  EXPECT_EQ(POINT(view.GetScrollPosition()), (POINT{300, 300}));  // clamped to total - window

  view.ShowScrollBars(TRUE);
  EXPECT_EQ(view.GetStyle() & bars, bars);
  CRect c;
  view.GetClientRect(&c);
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(c, CRect(0, 0, 200 - bar, 100 - bar));
  EXPECT_EQ(POINT(view.GetScrollPosition()), (POINT{300, 300}));  // still within 500 - (200 - bar)
  EXPECT_EQ(GetScrollPos(view.m_hWnd, SB_VERT), 300);
  view.ScrollToPosition(CPoint(0, 0));
  ClickAt({195, 100 - bar - 5});  // the vertical bar's down arrow
  EXPECT_EQ(POINT(view.GetScrollPosition()), (POINT{0, 10}));
  EXPECT_EQ(GetScrollPos(view.m_hWnd, SB_VERT), 10);

  view.SetScrollSizes(CScrollView::MM_TEXT, CSize(150, 50));  // fits: the bars go
  EXPECT_EQ(view.GetStyle() & bars, 0u);
  view.ShowScrollBars(FALSE);
  view.DestroyWindow();
}

}  // namespace
