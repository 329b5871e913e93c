/*
 * Checks the scroll bars that belong to a window itself: the room they take from the client area,
 * the limits on page and position, when a bar shows, what mouse input on it sends, and the flat
 * bar properties. Injected mouse input is handled during Pump, where the bar turns it into
 * WM_VSCROLL codes. The bar only reports what was asked for; the window's procedure has to set the
 * new position, which the tests then read back. Ranges include both ends, so 0..99 holds 100
 * units.
 */
#include <gtest/gtest.h>

#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

class ScrollBars : public UiTest {
 protected:
  // Presses and releases the left button at p. Both calls name WM_LBUTTONDOWN, which picks the
  // button; the last argument tells press from release. Call Pump afterwards to have the input
  // handled.
  static void Click(POINT p) {
    plat::ui::InjectMouseMove(p);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
    plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, false);
  }
  // Sets range, page and position together, so that nothing from an earlier call stays behind in
  // the bar.
  static SCROLLINFO Info(int min, int max, int page, int pos) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = min, si.nMax = max, si.nPage = UINT(page), si.nPos = pos;
    return si;
  }
};

TEST_F(ScrollBars, BarsTakeTheirEdgesFromTheClientAreaForSizeHitsPaintAndChildren) {
  HWND w = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 200, 100});
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), bar);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c, (RECT{0, 0, 200 - bar, 100 - bar}));
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  EXPECT_EQ(origin.x, 0);  // the bars are at the right and bottom: the client starts at the window's corner

  // The last point is the corner where the two bars would meet, which belongs to neither of them.
  struct Hit {
    POINT at;
    LRESULT code;
  } hits[] = {{{10, 10}, HTCLIENT}, {{195, 10}, HTVSCROLL}, {{10, 95}, HTHSCROLL}, {{195, 95}, HTNOWHERE}};
  // WM_NCHITTEST takes screen coordinates. The window stands at 0,0, so they equal its own.
  for (const Hit& h : hits)
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(h.at.x, h.at.y)), h.code) << h.at.x << "," << h.at.y;

  // A child across the whole window is clipped to the client area and gets no clicks on the bars.
  HWND child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 200, 100}, w, 1);
  Paints(w, RGB(0, 0, 255));
  Paints(child, RGB(255, 0, 0));
  InvalidateRect(w, nullptr, TRUE);
  Pump();
  EXPECT_EQ(ScreenAt(50, 50), RGB(255, 0, 0));
  EXPECT_EQ(ScreenAt(195, 50), RGB(244, 244, 242));  // the trough
  // The point is on the horizontal bar. Just the child's red is ruled out, whichever part of the
  // bar is there.
  EXPECT_NE(ScreenAt(50, 95), RGB(255, 0, 0));
  EXPECT_EQ(WindowFromPoint({195, 50}), w);
  EXPECT_EQ(WindowFromPoint({50, 50}), child);
  // The point is inside the child's rectangle, but the child is cut at the client edge, so the
  // parent answers.
  EXPECT_EQ(ChildWindowFromPoint(w, {195, 50}), w);

  // Hiding a bar gives its edge back, with WM_SIZE.
  std::vector<MSG> log;
  Record(w, log);
  ShowScrollBar(w, SB_VERT, FALSE);
  GetClientRect(w, &c);
  // The width is whole again while the horizontal bar still takes its share of the height.
  EXPECT_EQ(c, (RECT{0, 0, 200, 100 - bar}));
  auto sizes = Filter(log, {WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL, 0);
  ShowScrollBar(w, SB_BOTH, FALSE);
  GetClientRect(w, &c);
  EXPECT_EQ(c, (RECT{0, 0, 200, 100}));
}

TEST_F(ScrollBars, SetScrollInfoClampsPageAndPosition) {
  HWND w = Make(WS_POPUP | WS_VSCROLL, {0, 0, 100, 100});
  // The page is held to 0..max - min + 1, then the position to min..max - (page - 1), or up to max
  // for page 0. So 0..100 with page 10 ends at 100 - 9 = 91, and 0..9 with page 20 gets page 10,
  // which leaves 0 as the one position.
  struct Case {
    int min, max, page, pos;
    int wantPage, wantPos;
  } cases[] = {
      {0, 100, 0, 50, 0, 50},  {0, 100, 0, 150, 0, 100}, {0, 100, 10, 95, 10, 91},
      {0, 100, 10, -5, 10, 0}, {10, 20, 0, 5, 0, 10},    {0, 100, 1, 100, 1, 100},
      {0, 9, 20, 5, 10, 0},    {5, 5, 0, 7, 0, 5},       {0, 99, 100, 50, 100, 0},
  };
  for (const Case& k : cases) {
    SCROLLINFO si = Info(k.min, k.max, k.page, k.pos);
    int answered = SetScrollInfo(w, SB_VERT, &si, TRUE);
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(int(got.nPage), k.wantPage) << k.min << ".." << k.max << " page " << k.page;
    EXPECT_EQ(got.nPos, k.wantPos) << k.min << ".." << k.max << " pos " << k.pos;
    // SetScrollInfo answers the position after clamping, not the one asked for.
    EXPECT_EQ(answered, k.wantPos);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), k.wantPos);
  }
  // SetScrollPos answers the old position; the range calls round-trip.
  SCROLLINFO si = Info(0, 0, 0, 0);
  SetScrollInfo(w, SB_VERT, &si, TRUE);  // no page left from above
  // This call leaves the page as it is. The 100 of the last case would cover the range 0..50 and
  // pin the position at 0.
  SetScrollRange(w, SB_VERT, 0, 50, TRUE);
  SetScrollPos(w, SB_VERT, 20, TRUE);
  // The answer is the position before the call, while the 80 asked for is cut to the end of the
  // range, 50.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 80, TRUE), 20);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 50);
  int lo = -1, hi = -1;
  GetScrollRange(w, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 50);
}

TEST_F(ScrollBars, ABarComesAndGoesWithSomethingToScrollUnlessAskedToStayDisabled) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // Showing and hiding a bar goes through the window's style bit, so the bit tells whether the bar
  // is there.
  auto shown = [&] { return (GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) != 0; };
  EXPECT_FALSE(shown());
  SCROLLINFO si = Info(0, 99, 50, 0);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(shown());
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
  // A page of 100 covers the 100 units of 0..99, so nothing is left to scroll and the bar goes.
  si = Info(0, 99, 100, 0);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_FALSE(shown());
  // The same numbers with this flag bring the bar back, but disabled.
  si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(shown());
  // Disabled: a click on its arrow scrolls nothing.
  std::vector<MSG> log;
  Record(w, log);
  Pump();
  Click({95, 95});
  Pump();
  EXPECT_TRUE(Filter(log, {WM_VSCROLL}).empty());
}

// Clicks on a 200x200 window's vertical bar, range 0..99 with a page of 10, which scrolls
// where it is told (as a program does).
class ScrollClicks : public ScrollBars {
 protected:
  void SetUp() override {
    ScrollBars::SetUp();
    w_ = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 200, 200});
    SCROLLINFO si = Info(0, 99, 10, 0);
    SetScrollInfo(w_, SB_VERT, &si, TRUE);
    // Plays the part of a scrolling program and records each message. A page step is 10, the page
    // given above.
    On(w_, [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m != WM_VSCROLL) return DefWindowProc(h, m, wp, lp);
      codes_.push_back(LOWORD(wp));
      highs_.push_back(HIWORD(wp));
      lparams_.push_back(lp);
      int pos = GetScrollPos(h, SB_VERT);
      switch (LOWORD(wp)) {
        case SB_LINEUP: pos -= 1; break;
        case SB_LINEDOWN: pos += 1; break;
        case SB_PAGEUP: pos -= 10; break;
        case SB_PAGEDOWN: pos += 10; break;
        case SB_THUMBTRACK:
        // The high word carries a position for the two thumb codes, so it is taken as it stands.
        case SB_THUMBPOSITION: pos = HIWORD(wp); break;
      }
      // No bounds check is needed, as SetScrollPos clamps: a line up from 0 asks for -1 and stays
      // at 0.
      SetScrollPos(h, SB_VERT, pos, TRUE);
      return 0;
    });
    Pump();
  }
  // The codes with repeats of the first (auto-repeat on a slow machine) folded.
  std::vector<WORD> Folded() const {
    std::vector<WORD> out;
    // Thumb tracking is kept unfolded, since each of those messages stands for a move of its own.
    for (WORD c : codes_)
      if (out.empty() || out.back() != c || c == SB_THUMBTRACK) out.push_back(c);
    return out;
  }
  HWND w_ = nullptr;
  std::vector<WORD> codes_, highs_;
  std::vector<LPARAM> lparams_;
};

TEST_F(ScrollClicks, ArrowsAndTroughSendLineAndPageCodesThenEndScroll) {
  // Starting in the middle leaves trough on both sides of the thumb. The cases run on from one
  // another: 50, 51, 50, 60, 50.
  SetScrollPos(w_, SB_VERT, 50, TRUE);
  struct Case {
    POINT at;
    WORD code;
    int posAfter;
  } cases[] = {
      {{191, 195}, SB_LINEDOWN, 51},  // down arrow
      {{191, 5}, SB_LINEUP, 50},      // up arrow
      {{191, 180}, SB_PAGEDOWN, 60},  // trough below the thumb
      {{191, 25}, SB_PAGEUP, 50},     // trough above it
  };
  for (const Case& k : cases) {
    codes_.clear();
    Click(k.at);
    Pump();
    EXPECT_EQ(Folded(), (std::vector<WORD>{k.code, SB_ENDSCROLL})) << k.at.y;
    EXPECT_EQ(GetScrollPos(w_, SB_VERT), k.posAfter) << k.at.y;
  }
  // A window's own bar sends 0 here; a handle would mean a scroll bar control.
  for (LPARAM lp : lparams_) EXPECT_EQ(lp, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollClicks, DraggingTheThumbTracksThenSetsThePosition) {
  // Trough 17..183 (166 px), thumb 17 px: 149 px of travel for positions 0..90.
  POINT p{191, 17 + 8};
  plat::ui::InjectMouseMove(p);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, p, true);
  Pump();
  EXPECT_EQ(GetCapture(), w_);
  // The offsets count from the press, not from the last move: 10 * 90 / 149 rounds to 6, 30 gives
  // 18 and 50 gives 30.
  for (int dy : {10, 30, 50}) {
    plat::ui::InjectMouseMove({p.x, p.y + dy});
    Pump();
  }
  SCROLLINFO si;
  // The track position is read before the button is released, while the drag still runs.
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(w_, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, 30);  // 50 * 90 / 149, rounded
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {p.x, p.y + 50}, false);
  Pump();
  // Compared without folding: one track code for each of the three moves, then the final position
  // and the end. So highs_[3] belongs to SB_THUMBPOSITION.
  EXPECT_EQ(codes_, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(highs_[0], 6);
  EXPECT_EQ(highs_[3], 30);
  EXPECT_EQ(GetScrollPos(w_, SB_VERT), 30);
  EXPECT_EQ(GetCapture(), nullptr);
  // Past the end the thumb stops at the last position.
  codes_.clear();
  // At position 30 the thumb begins near 17 + 30 * 149 / 90 = 67, so a press at 75 takes hold of
  // it again.
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {p.x, p.y + 50}, true);
  Pump();
  // This is far below the window, which still gets the move because it holds the capture. The last
  // position is 99 - 10 + 1 = 90.
  plat::ui::InjectMouseMove({p.x, 400});
  Pump();
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {p.x, 400}, false);
  Pump();
  EXPECT_EQ(GetScrollPos(w_, SB_VERT), 90);
}

// The properties work once InitializeFlatSB has run, and its counterpart must bring the system
// sizes back.
TEST_F(ScrollBars, FlatPropertiesSizeAndStyleTheWindowBars) {
  HWND w = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 200, 100});
  ASSERT_TRUE(InitializeFlatSB(w));
  struct Case {
    int prop;
    int value;
  } cases[] = {
      {WSB_PROP_CXVSCROLL, 10},         {WSB_PROP_CYHSCROLL, 12},
      {WSB_PROP_CYVSCROLL, 9},          {WSB_PROP_CXHSCROLL, 8},
      {WSB_PROP_CYVTHUMB, 6},           {WSB_PROP_CXHTHUMB, 7},
      {WSB_PROP_VSTYLE, FSB_FLAT_MODE}, {WSB_PROP_HSTYLE, FSB_ENCARTA_MODE},
  };
  for (const Case& k : cases) {
    EXPECT_TRUE(FlatSB_SetScrollProp(w, UINT(k.prop), k.value, TRUE)) << k.prop;
    int got = -1;
    EXPECT_TRUE(FlatSB_GetScrollProp(w, k.prop, &got));
    EXPECT_EQ(got, k.value) << k.prop;
  }
  // 7 is fine as a size above but is not one of the styles, so the call must refuse it.
  EXPECT_FALSE(FlatSB_SetScrollProp(w, WSB_PROP_VSTYLE, 7, TRUE));
  RECT c;
  GetClientRect(w, &c);
  // The vertical bar's width of 10 and the horizontal bar's height of 12 come off: 200 - 10 and
  // 100 - 12.
  EXPECT_EQ(c, (RECT{0, 0, 190, 88}));
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(191, 10)), HTVSCROLL);
  // The flat calls are the window bars'.
  SCROLLINFO si = Info(0, 50, 5, 20);
  // The position is set through the flat call and read through both, to show that they share one
  // state.
  FlatSB_SetScrollInfo(w, SB_HORZ, &si, TRUE);
  EXPECT_EQ(GetScrollPos(w, SB_HORZ), 20);
  EXPECT_EQ(FlatSB_GetScrollPos(w, SB_HORZ), 20);
  EXPECT_EQ(UninitializeFlatSB(w), 0);
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
}

}  // namespace
