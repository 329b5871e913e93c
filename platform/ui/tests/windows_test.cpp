/*
 * Runs the window layer on the headless screen: tests build small window trees with the fixture's
 * Make, give windows a procedure through On or Record, then call the API or inject input and
 * compare handles, rectangles and message logs. Injected keys, buttons and wheel turns are queued,
 * so Pump comes before a check of the messages they cause. Windows made without a parent are
 * destroyed by the fixture; children and owned popups go with their parent or owner. Rectangles
 * given to Make are in parent coordinates for a child and in screen coordinates otherwise, which
 * is where most of the expected numbers come from.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/display_modes.h"
#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

class Windows : public UiTest {};

// Three nested levels make the offsets add up: the pane starts at (110, 70) on the screen, and the
// button at (115, 75). Going back into the pane's coordinates leaves (5, 5), the button's own
// position.
TEST_F(Windows, TreeGeometryAndWindowUnderAPoint) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {100, 50, 400, 350});
  HWND pane = Make(WS_CHILD | WS_VISIBLE, {10, 20, 210, 220}, top, 0xE900);
  HWND button = Make(WS_CHILD | WS_VISIBLE, {5, 5, 55, 25}, pane, 0xE900);  // ids may repeat
  POINT p{0, 0};
  ClientToScreen(button, &p);
  EXPECT_EQ(p, (POINT{115, 75}));
  ScreenToClient(pane, &p);
  EXPECT_EQ(p, (POINT{5, 5}));
  EXPECT_EQ(WindowFromPoint({120, 80}), button);
  EXPECT_EQ(WindowFromPoint({112, 72}), pane);
  EXPECT_EQ(WindowFromPoint({5, 5}), nullptr);
  // The button has the same id, but GetDlgItem looks at direct children, so the top window finds
  // the pane.
  EXPECT_EQ(GetDlgItem(top, 0xE900), pane);
  EXPECT_EQ(GetParent(button), pane);
  EXPECT_TRUE(IsChild(top, button));
  // Hiding the pane takes the button out of hit testing too, although the button's own WS_VISIBLE
  // bit stays set. IsWindowVisible follows the parents and so reports it as hidden.
  ShowWindow(pane, SW_HIDE);
  EXPECT_EQ(WindowFromPoint({120, 80}), top);
  EXPECT_FALSE(IsWindowVisible(button));
}

// A see-through child (a clock drawn over a bar) lets the pointer through to the window
// under it; a child of its own (the sleep timer's button) still takes it.
TEST_F(Windows, SeeThroughChildrenPassThePointerButNotTheirChildren) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 100});
  HWND under = Make(WS_CHILD | WS_VISIBLE, {0, 0, 300, 100}, top, 1);
  HWND strip = Make(WS_CHILD | WS_VISIBLE, {100, 10, 170, 41}, top, 2, WS_EX_TRANSPARENT);
  HWND button = Make(WS_CHILD | WS_VISIBLE, {38, 0, 70, 31}, strip, 3);
  // New children go to the bottom of the z-order, so the strip starts out behind `under`, which
  // covers the whole window. Without this raise both strip points would hit `under`.
  SetWindowPos(strip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The button starts at 38 inside a strip that starts at 100, so it covers x from 138 to 170: 150
  // is on it, while 110 is on the bare strip.
  EXPECT_EQ(WindowFromPoint({150, 20}), button);
  EXPECT_EQ(WindowFromPoint({110, 20}), under) << "through the strip";
  EXPECT_EQ(WindowFromPoint({250, 20}), under);
}

// Takes a child through the full-screen round trip: detach, change the style bits, cover the
// screen, then undo each step. SetParent leaves WS_CHILD and WS_POPUP alone, so the test swaps
// them itself.
TEST_F(Windows, ReparentingAPaneToAFullScreenPopupAndBack) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
  HWND pane = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 60}, frame, 1);
  SetParent(pane, nullptr);
  SetWindowLong(pane, GWL_STYLE, (GetWindowLong(pane, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
  SetWindowPos(pane, HWND_TOPMOST, 0, 0, 1024, 768, SWP_SHOWWINDOW);
  EXPECT_EQ(WindowFromPoint({500, 500}), pane);
  EXPECT_EQ(GetTopWindow(nullptr), pane);
  // The topmost flag is dropped while the pane is still top-level, because SetWindowPos changes
  // that flag on windows without a parent.
  SetWindowPos(pane, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetParent(pane, frame);
  SetWindowLong(pane, GWL_STYLE, (GetWindowLong(pane, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  // SetParent keeps the place on the screen, so the pane comes back at its full-screen size and
  // needs its old rectangle set again.
  MoveWindow(pane, 10, 10, 100, 50, TRUE);
  RECT r;
  GetWindowRect(pane, &r);
  EXPECT_EQ(r, (RECT{10, 10, 110, 60}));
  EXPECT_EQ(GetParent(pane), frame);
  DestroyWindow(frame);
  EXPECT_FALSE(IsWindow(pane));  // children go with their parent
}

// The placement keeps the rectangle a maximised window goes back to (a window's place is saved
// from it, not from the screen it fills).
TEST_F(Windows, ThePlacementKeepsTheNormalRectangle) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {10, 20, 310, 220});
  const RECT normal{10, 20, 310, 220};
  WINDOWPLACEMENT p;
  // Maximising saves the rectangle before the window is resized to the screen, and the placement
  // reports that saved copy.
  ShowWindow(top, SW_SHOWMAXIMIZED);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_NE(r, normal);
  ASSERT_TRUE(GetWindowPlacement(top, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWMAXIMIZED));
  EXPECT_EQ(p.rcNormalPosition, normal);
  // Restoring first puts the window back at its normal rectangle. Minimising does not change the
  // rectangle, so the second placement reads it straight from the window.
  ShowWindow(top, SW_RESTORE);
  ShowWindow(top, SW_MINIMIZE);
  ASSERT_TRUE(GetWindowPlacement(top, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWMINIMIZED));
  EXPECT_EQ(p.rcNormalPosition, normal);
  EXPECT_FALSE(GetWindowPlacement(nullptr, &p));
}

// The desktop handle counts as no parent: the pane becomes a top-level window without an owner,
// and the call returns the frame it left.
TEST_F(Windows, TheDesktopAsParentMakesATopLevelWindow) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
  HWND pane = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 60}, frame, 1);
  EXPECT_EQ(SetParent(pane, GetDesktopWindow()), frame);
  EXPECT_EQ(GetParent(pane), nullptr);
  EXPECT_EQ(GetAncestorTop(pane), pane);
  RECT r;
  GetWindowRect(pane, &r);
  EXPECT_EQ(r, (RECT{10, 10, 110, 60}));  // where it was on the screen
  // The pane was made as a child, so the fixture does not list it, and it no longer goes with the
  // frame. It has to be destroyed here.
  DestroyWindow(pane);
  DestroyWindow(frame);
}

// The region is a circle of radius 20 centred at (20, 20) in the button. The point (51, 51) is (1,
// 1) there, about 27 from the centre, so it falls through to the top window.
TEST_F(Windows, AShapedChildIsHitOnlyInsideItsRegion) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND button = Make(WS_CHILD | WS_VISIBLE, {50, 50, 90, 90}, top, 7);
  // SetWindowRgn copies the region and deletes the handle, so the test must not delete it again.
  SetWindowRgn(button, CreateEllipticRgn(0, 0, 40, 40), FALSE);
  EXPECT_EQ(WindowFromPoint({70, 70}), button);  // the centre
  EXPECT_EQ(WindowFromPoint({51, 51}), top);     // a corner outside the circle
  EXPECT_EQ(ChildWindowFromPoint(top, {51, 51}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, {70, 70}), button);
  DestroyWindow(top);
}

// Asks for a listed mode, then an unlisted one, then the original. The refused request must give
// DISP_CHANGE_BADMODE, and a null mode brings back the size read at the start.
TEST_F(Windows, TheHeadlessScreenSwitchesToAListedModeAndBack) {
  const int startX = GetSystemMetrics(SM_CXSCREEN), startY = GetSystemMetrics(SM_CYSCREEN);
  DEVMODE m;
  bool listed = false;
  for (DWORD i = 0; EnumDisplaySettings(nullptr, i, &m); ++i)
    listed |= m.dmPelsWidth == 1280 && m.dmPelsHeight == 800 && m.dmBitsPerPel == 32;
  ASSERT_TRUE(listed);
  m.dmPelsWidth = 1280, m.dmPelsHeight = 800;
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &m, nullptr, CDS_UPDATEREGISTRY, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &m));
  EXPECT_EQ(m.dmPelsHeight, 800u);
  // No such size is expected in the list, so this request is refused.
  m.dmPelsWidth = 1000, m.dmPelsHeight = 700;
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &m, nullptr, 0, nullptr), DISP_CHANGE_BADMODE);
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, nullptr, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), startX);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), startY);
}

// The procedure answers WM_GETMINMAXINFO with a minimum of 200 by 150, so a request for 100 by 100
// ends at 200 by 150. The window has no scroll bars, so its client area is the same size.
TEST_F(Windows, SizeLimitsHoldWhenTheProgramSizesTheWindow) {
  HWND w = Make(WS_POPUP, {0, 0, 300, 300});
  On(w, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_GETMINMAXINFO) {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      mmi->ptMinTrackSize = {200, 150};
    }
    return DefWindowProc(h, m, wp, lp);
  });
  SetWindowPos(w, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  RECT r;
  GetClientRect(w, &r);
  EXPECT_EQ(r, (RECT{0, 0, 200, 150}));
}

// The dialog order is a, x, y, b, since the plain panel hides z from it. The tree order is a, x,
// y, z, b. Both wrap at the ends, and a null start gives the first stop.
TEST_F(Windows, TabOrderTakesTheStopsOfAControlParentAndOfAWholeTree) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
  HWND a = Make(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 0, 50, 50}, top, 1);
  // A form inside: its stops count as the dialog's; a plain panel's do not.
  HWND form = Make(WS_CHILD | WS_VISIBLE, {0, 60, 200, 120}, top, 2, WS_EX_CONTROLPARENT);
  HWND x = Make(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 0, 50, 50}, form, 3);
  HWND y = Make(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {60, 0, 110, 50}, form, 4);
  HWND panel = Make(WS_CHILD | WS_VISIBLE, {0, 130, 200, 190}, top, 5);
  HWND z = Make(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 0, 50, 50}, panel, 6);
  HWND b = Make(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {210, 0, 260, 50}, top, 7);
  // The row starting from z shows the difference best: z is no stop of the dialog, so that search
  // starts over at a, while the tree search goes on to b.
  const struct {
    HWND from;
    BOOL previous;
    HWND dialogNext, treeNext;
  } cases[] = {
      {a, FALSE, x, x}, {x, FALSE, y, y}, {y, FALSE, b, z}, {z, FALSE, a, b},
      {b, FALSE, a, a}, {a, TRUE, b, b},  {x, TRUE, a, a},  {nullptr, FALSE, a, a},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetNextDlgTabItem(top, c.from, c.previous), c.dialogNext);
    EXPECT_EQ(GetNextTabStopInTree(top, c.from, c.previous), c.treeNext);
  }
}

// Checks first that moving the focus tells the old window who gets it, then that injected keys
// reach the focus window with the right message, key and state bits.
TEST_F(Windows, KeysGoToTheFocusWithTheirBits) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND a = Make(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 0, 50, 50}, top, 1);
  HWND b = Make(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {50, 0, 100, 50}, top, 2);
  std::vector<MSG> logA, logB;
  Record(a, logA);
  Record(b, logB);
  SetFocus(a);
  EXPECT_EQ(GetNextDlgTabItem(top, a, FALSE), b);
  SetFocus(GetNextDlgTabItem(top, a, FALSE));
  EXPECT_EQ(GetFocus(), b);
  ASSERT_FALSE(logA.empty());
  EXPECT_EQ(logA.back().message, WM_KILLFOCUS);
  // WM_KILLFOCUS carries the window that gets the focus.
  EXPECT_EQ(HWND(logA.back().wParam), b);
  // Drops the focus messages, so that the log compared below starts with the keys.
  logB.clear();

  // Rows are injected in order and depend on each other: the F20 row is a system key because Alt
  // went down in the row before it. The release of Alt no longer has the Alt bit, since the key is
  // already up by then.
  struct Key {
    UINT vk;
    bool down, repeat;
    UINT msg;
    LPARAM bits;  // of 29, 30, 31
  } keys[] = {
      {VK_F17, true, false, WM_KEYDOWN, 0},
      {VK_F17, true, true, WM_KEYDOWN, KF_REPEAT_BIT},
      {VK_F17, false, false, WM_KEYUP, KF_REPEAT_BIT | KF_UP_BIT},
      {VK_F24, true, false, WM_KEYDOWN, 0},
      {VK_F24, false, false, WM_KEYUP, KF_REPEAT_BIT | KF_UP_BIT},
      {VK_VOLUME_MUTE, true, false, WM_KEYDOWN, 0},
      {VK_MEDIA_PLAY_PAUSE, true, false, WM_KEYDOWN, 0},
      {VK_MENU, true, false, WM_SYSKEYDOWN, KF_ALTDOWN_BIT},
      {VK_F20, true, false, WM_SYSKEYDOWN, KF_ALTDOWN_BIT},  // remote key with Alt
      {VK_MENU, false, false, WM_SYSKEYUP, KF_REPEAT_BIT | KF_UP_BIT},
      {VK_RETURN, true, false, WM_KEYDOWN, 0},
  };
  for (const Key& k : keys) plat::ui::InjectKey(k.vk, k.down, k.repeat);
  Pump();
  // WM_CHAR lies between WM_KEYDOWN and WM_SYSKEYUP in number, so the range has to leave it out by
  // name.
  std::vector<MSG> got;
  for (const MSG& m : logB)
    if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR) got.push_back(m);
  // The sizes must match before the loop, which uses one index for both lists.
  ASSERT_EQ(got.size(), std::size(keys));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].message, keys[i].msg) << i;
    EXPECT_EQ(got[i].wParam, keys[i].vk) << i;
    EXPECT_EQ(got[i].lParam & (KF_ALTDOWN_BIT | KF_REPEAT_BIT | KF_UP_BIT), keys[i].bits) << i;
  }
  // Enter also arrives as a character.
  EXPECT_EQ(Filter(logB, {WM_CHAR}).size(), 1u);
  // Both characters fit in one UTF-16 unit, so the last message holds the whole second character.
  plat::ui::InjectText("録画");
  Pump();
  EXPECT_EQ(logB.back().message, WM_CHAR);
  EXPECT_EQ(logB.back().wParam, 0x753Bu);  // 画
}

// Alt+F4 with a nested child focused closes the top-level window once; other Alt keys close nothing.
TEST_F(Windows, AltF4InAFocusedChildClosesItsTopLevelWindow) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND pane = Make(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top, 1);
  HWND view = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, pane, 2);
  std::vector<MSG> topLog, paneLog;
  Record(pane, paneLog);
  // Records like Record does, but swallows WM_CLOSE; the default would destroy the window and the
  // focus check at the end would have nothing to look at.
  On(top, [&topLog](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    topLog.push_back(MSG{w, m, wp, lp, 0, {}});
    return m == WM_CLOSE ? 0 : DefWindowProc(w, m, wp, lp);  // kept open to count the closes
  });
  SetFocus(view);
  // A whole stroke of Alt plus a key. Pump then runs the chain that F4 starts, in which
  // WM_SYSCOMMAND is posted first and WM_CLOSE is posted by its default handling.
  auto altKey = [this](UINT vk) {
    plat::ui::InjectKey(VK_MENU, true);
    plat::ui::InjectKey(vk, true);
    plat::ui::InjectKey(vk, false);
    plat::ui::InjectKey(VK_MENU, false);
    Pump();
  };
  altKey(VK_F1);
  EXPECT_TRUE(Filter(topLog, {WM_SYSCOMMAND, WM_CLOSE}).empty());
  altKey(VK_F4);
  ASSERT_EQ(Filter(topLog, {WM_SYSCOMMAND, WM_CLOSE}), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
  auto sc = std::find_if(topLog.begin(), topLog.end(), [](const MSG& m) { return m.message == WM_SYSCOMMAND; });
  // The low four bits of the command are masked off before the comparison, as DefWindowProc does.
  EXPECT_EQ(sc->wParam & 0xFFF0, SC_CLOSE);
  EXPECT_TRUE(Filter(paneLog, {WM_SYSCOMMAND, WM_CLOSE}).empty());
  // The focused view gets the Alt and F1 presses as well, but its default handling ends them
  // there. One press therefore reaches the pane.
  EXPECT_EQ(Filter(paneLog, {WM_SYSKEYDOWN}).size(), 1u) << "only F4 goes up";
  EXPECT_EQ(GetFocus(), view);
}

// The child starts at (110, 110) on the screen, so the press at (120, 130) arrives as (10, 20).
// The second press is one pixel away and soon after, so it becomes a double click in place of a
// plain press.
TEST_F(Windows, MouseGoesToTheWindowUnderItWithDoubleClicksCaptureAndLeave) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top, 1);
  std::vector<MSG> log, topLog;
  Record(child, log);
  Record(top, topLog);
  plat::ui::InjectMouseMove({120, 130});
  TRACKMOUSEEVENT tme{TME_LEAVE, child};
  TrackMouseEvent(&tme);
  // InjectMouseButton is given the press message for both halves of a click; the last argument
  // tells a press from a release.
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {120, 130}, true);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {120, 130}, false);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {121, 130}, true);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {121, 130}, false);
  Pump();
  EXPECT_EQ(Filter(log, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  auto down = std::find_if(log.begin(), log.end(), [](const MSG& m) { return m.message == WM_LBUTTONDOWN; });
  EXPECT_EQ(GET_X_LPARAM(down->lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(down->lParam), 20);
  EXPECT_EQ(GetActiveWindow(), top);

  // With the capture, a move at (250, 250) still goes to the child, in its own coordinates: 250 -
  // 110 = 140, well outside its 50 pixels.
  SetCapture(child);
  plat::ui::InjectMouseMove({250, 250});  // outside, but captured
  Pump();
  EXPECT_EQ(log.back().message, WM_MOUSEMOVE);
  EXPECT_EQ(GET_X_LPARAM(log.back().lParam), 140);
  ReleaseCapture();
  // The same point again, now without the capture: the top window gets the move, and the child
  // gets the single WM_MOUSELEAVE it asked for.
  plat::ui::InjectMouseMove({250, 250});
  Pump();
  EXPECT_EQ(Filter(log, {WM_MOUSELEAVE}).size(), 1u);
  EXPECT_EQ(topLog.back().message, WM_MOUSEMOVE);
  // With nothing under the pointer to take it, the wheel ends at the focus.
  SetFocus(child);
  plat::ui::InjectWheel({250, 250}, -WHEEL_DELTA);
  Pump();
  ASSERT_EQ(log.back().message, WM_MOUSEWHEEL);
  EXPECT_EQ(SHORT(HIWORD(log.back().wParam)), -WHEEL_DELTA);
}

// The wheel goes to the window under the pointer (the grid pointed at scrolls while the focus
// is in the channel list); what the windows there leave to the default reaches the focus
// window's chain, once; with nothing enabled under the pointer the focus window has it.
TEST_F(Windows, TheWheelGoesToTheWindowUnderThePointerThenToTheFocus) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  HWND grid = Make(WS_CHILD | WS_VISIBLE, {10, 10, 110, 90}, top, 1);           // scrolls
  HWND list = Make(WS_CHILD | WS_VISIBLE, {150, 10, 250, 90}, top, 2);          // scrolls, has the focus
  HWND bar = Make(WS_CHILD | WS_VISIBLE, {10, 120, 110, 150}, top, 3);          // leaves it to the default
  HWND off = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, {150, 120, 250, 150}, top, 4);
  HWND field = Make(WS_CHILD | WS_VISIBLE, {5, 5, 50, 25}, list, 5);            // inside the focus window
  HWND behind = Make(WS_POPUP | WS_VISIBLE | WS_DISABLED, {500, 400, 700, 500});  // under a dialog
  std::map<HWND, int> turns;
  // Gives a window a procedure that counts its wheel messages and then either consumes them or
  // passes them to the default, which is what sends them on to the parent.
  auto count = [&](HWND h, bool scrolls) {
    On(h, [&turns, scrolls](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m != WM_MOUSEWHEEL) return DefWindowProc(w, m, wp, lp);
      ++turns[w];
      return scrolls ? 0 : DefWindowProc(w, m, wp, lp);
    });
  };
  count(grid, true);
  count(list, true);
  count(bar, false);
  count(off, false);
  count(field, false);
  count(top, false);
  count(behind, true);
  SetActiveWindow(top);
  SetFocus(list);
  // The whole map is compared, so a window visited twice, or one that should have been passed
  // over, fails the case. On the bar the turn goes to the bar, then to top, then to the focused
  // list, which consumes it.
  const struct {
    const char* where;
    POINT at;
    std::map<HWND, int> turns;
  } cases[] = {
      {"the grid", {150, 150}, {{grid, 1}}},
      {"the focused list", {300, 150}, {{list, 1}}},
      {"a bar that does not scroll", {150, 230}, {{bar, 1}, {top, 1}, {list, 1}}},
      {"a field inside the focused list", {260, 120}, {{field, 1}, {list, 1}}},
      {"a disabled child", {300, 230}, {{list, 1}}},
      {"a disabled window", {600, 450}, {{list, 1}}},
      {"nothing", {700, 600}, {{list, 1}}},
  };
  for (const auto& c : cases) {
    turns.clear();
    plat::ui::InjectWheel(c.at, -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(turns, c.turns) << c.where;
  }
}

// Neither window handles the release, so the default turns it into WM_CONTEXTMENU. The child's
// goes on to its parent, while the top window's stops there; top therefore sees two menus and the
// child one.
TEST_F(Windows, AnUnhandledRightReleaseAsksForTheContextMenuUpTheParents) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top, 1);
  std::vector<MSG> childLog, topLog;
  Record(child, childLog);
  Record(top, topLog);
  for (POINT at : {POINT{120, 130}, POINT{250, 260}}) {  // on the child, then on the top window
    plat::ui::InjectMouseButton(WM_RBUTTONDOWN, at, true);
    plat::ui::InjectMouseButton(WM_RBUTTONDOWN, at, false);
    Pump();
  }
  EXPECT_EQ(Filter(childLog, {WM_RBUTTONUP, WM_CONTEXTMENU}), (std::vector<UINT>{WM_RBUTTONUP, WM_CONTEXTMENU}));
  std::vector<MSG> menus;
  for (const MSG& m : topLog)
    if (m.message == WM_CONTEXTMENU) menus.push_back(m);
  ASSERT_EQ(menus.size(), 2u);
  // The window clicked and the point on the screen.
  EXPECT_EQ(menus[0].wParam, WPARAM(child));
  // The release arrived in client coordinates, and the menu message has the screen point again.
  EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), 120);
  EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), 130);
  EXPECT_EQ(menus[1].wParam, WPARAM(top));
  EXPECT_EQ(GET_X_LPARAM(menus[1].lParam), 250);
  EXPECT_EQ(GET_Y_LPARAM(menus[1].lParam), 260);
}

// The corner child answers HTBOTTOMRIGHT and the caption child HTCAPTION. The default handling of
// the press then starts a drag of the top-level frame, not of the child.
TEST_F(Windows, CaptionlessFrameMovesAndResizesFromAChildsHitCodes) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  HWND corner = Make(WS_CHILD | WS_VISIBLE, {290, 190, 300, 200}, frame, 1);
  HWND caption = Make(WS_CHILD | WS_VISIBLE, {0, 0, 300, 20}, frame, 2);
  // The children answer with non-client codes; the frame's default handling drags.
  On(corner, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return m == WM_NCHITTEST ? HTBOTTOMRIGHT : DefWindowProc(h, m, wp, lp);
  });
  On(caption, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return m == WM_NCHITTEST ? HTCAPTION : DefWindowProc(h, m, wp, lp);
  });
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {395, 295}, true);
  // The press must be handled before the pointer moves, since handling it is what stores the
  // drag's start point and rectangle.
  Pump();
  plat::ui::InjectMouseMove({415, 325});
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {415, 325}, false);
  RECT r;
  GetWindowRect(frame, &r);
  // The pointer went 20 right and 30 down, so the right and bottom edges follow while the left and
  // top edges stay.
  EXPECT_EQ(r, (RECT{100, 100, 420, 330}));
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {150, 105}, true);
  Pump();
  plat::ui::InjectMouseMove({160, 125});
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {160, 125}, false);
  GetWindowRect(frame, &r);
  // Dragging the caption by (10, 20) shifts all four edges and keeps the new size of 320 by 230.
  EXPECT_EQ(r, (RECT{110, 120, 430, 350}));
}

// Disabling the focus window takes the focus away at once, a later SetFocus on it does not
// succeed, and a press over it does not arrive there.
TEST_F(Windows, DisabledWindowsGetNoClicksAndLoseTheFocus) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND c = Make(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, top, 1);
  std::vector<MSG> log;
  Record(c, log);
  SetFocus(c);
  EnableWindow(c, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(c), nullptr);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {10, 10}, true);
  Pump();
  EXPECT_TRUE(Filter(log, {WM_LBUTTONDOWN}).empty());
}

// ShowCursor returns the new count, which goes from 0 to -1 and back. The rest checks that a class
// cursor is set when the pointer moves over its window.
TEST_F(Windows, CursorFromTheClassAndAShowCount) {
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  WNDCLASS wc;
  wc.lpszClassName = "TarvoHandWnd";
  wc.hCursor = LoadCursor(nullptr, IDC_HAND);
  RegisterClass(&wc);
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND link = CreateWindowEx(0, "TarvoHandWnd", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top, 1, nullptr);
  // Sets a different cursor first, so that the hand can only come from the class.
  SetCursor(IDC_ARROW);
  plat::ui::InjectMouseMove({5, 5});
  EXPECT_EQ(GetCursor(), IDC_HAND);
  plat::ui::InjectMouseMove({50, 50});  // the test class has no cursor: unchanged
  EXPECT_EQ(GetCursor(), IDC_HAND);
  DestroyWindow(link);
}

}  // namespace

namespace {

// A C++ window: its virtual procedure sees WM_CREATE, unhandled messages reach the class
// procedure, and the last call is OnFinalMessage.
class Pane : public plat::ui::WindowObject {
 public:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_CREATE) created = true;
    if (msg == WM_APP + 501) return 1;
    return Default(msg, wParam, lParam);
  }
  void OnFinalMessage() override { final = true; }
  bool created = false, final = false;
};

// The pane is attached before WM_NCCREATE is sent, so its own WndProc sees WM_CREATE. A message it
// does not answer goes through Default to the class procedure, which looks up the handler set with
// On.
TEST_F(Windows, WindowObjectsGetTheirMessagesFromCreateToTheEnd) {
  Pane pane;
  HWND top = Make(WS_POPUP, {0, 0, 100, 100});
  int classCalls = 0;
  HWND h = pane.Create(0, "TarvoTestWnd", "", WS_CHILD, {0, 0, 10, 10}, top, 386);
  ASSERT_NE(h, nullptr);
  On(h, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP + 7) ++classCalls;
    return DefWindowProc(w, m, wp, lp);
  });
  EXPECT_TRUE(pane.created);
  EXPECT_EQ(SendMessage(h, WM_APP + 501, 0, 0), 1);
  SendMessage(h, WM_APP + 7, 0, 0);
  EXPECT_EQ(classCalls, 1);
  // Destroying the parent ends the child too: OnFinalMessage runs, and the object's handle is
  // already null by then.
  DestroyWindow(top);
  EXPECT_TRUE(pane.final);
  EXPECT_EQ(pane.hwnd(), nullptr);
}

// A parent given without WS_CHILD becomes the owner. Activating the owner brings it above `other`
// with the popup on top of it, and destroying it destroys the popup.
TEST_F(Windows, OwnedPopupsStayAboveTheirOwner) {
  HWND owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND popup = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, owner, 0, WS_EX_TOOLWINDOW);
  HWND other = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // `other` was made last, so it starts in front of both.
  EXPECT_EQ(WindowFromPoint({10, 10}), other);
  SetActiveWindow(owner);
  EXPECT_EQ(WindowFromPoint({10, 10}), popup);
  EXPECT_EQ(WindowFromPoint({80, 80}), owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
}

// Windows are told of the new size by one WM_DISPLAYCHANGE with the width and height in lParam.
// The last call puts the first size back.
TEST_F(Windows, ScreenMetricsAndADisplayChangeThatIsNotKept) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
  HWND w = Make(WS_POPUP, {0, 0, 10, 10});
  std::vector<MSG> log;
  Record(w, log);
  ASSERT_TRUE(plat::ui::ChangeScreenSize(1280, 1024));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  ASSERT_EQ(Filter(log, {WM_DISPLAYCHANGE}).size(), 1u);
  EXPECT_EQ(log.back().lParam, MAKELPARAM(1280, 1024));
  plat::ui::ChangeScreenSize(1024, 768);
}

// Minimising leaves the rectangle alone, so even a partly off-screen place survives. While
// minimised the window is not hit, although (10, 710) lies inside its rectangle.
TEST_F(Windows, MinimiseAndRestoreKeepThePlacement) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, {-50, 700, 250, 900});  // partly off the screen
  std::vector<MSG> log;
  Record(w, log);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(WindowFromPoint({10, 710}), nullptr);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{-50, 700, 250, 900}));
  // Recording began after the window was made, so the WM_SIZE sent during creation is not among
  // these.
  std::vector<WPARAM> sizes;
  for (const MSG& m : log)
    if (m.message == WM_SIZE) sizes.push_back(m.wParam);
  EXPECT_EQ(sizes, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
  EXPECT_EQ(GetActiveWindow(), w);
}

}  // namespace
