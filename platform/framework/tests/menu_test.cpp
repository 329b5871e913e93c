// Popup menus chosen with injected keys and mouse: the command posted to the owner or
// answered, grayed items and separators skipped or refused, submenus, alignment.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/controls/menu.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using namespace fw::testing;  // the fixture and its scripted steps

// Opens popup menus and chooses from them with injected input. TrackPopupMenu returns only when
// the menu has closed, so the input has to come from a timer started before the call, whose ticks
// are served by the menu's own message loop. The table test plays its steps through the fixture's
// Step and the shared gSteps and gNext; the other tests use small timer callbacks that share data
// through statics, as a callback without captures must. Every test creates a visible owner window,
// which is given to TrackPopupMenu, and destroys the menu and the owner when done.
enum : UINT { ID_PLAY = 100, ID_STOP, ID_REC, ID_SUB_A, ID_SUB_B };

// 0 再生 (checked), 1 停止 (grayed), 2 separator, 3 録画, 4 画質 ▸ {高画質, 標準}
HMENU MakeMenu() {
  // The submenu comes first because its handle is passed in place of a command when the 画質 item is
  // appended. From then on it belongs to `m`, and destroying `m` destroys it too.
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, ID_SUB_A, "高画質");
  AppendMenu(sub, MF_STRING, ID_SUB_B, "標準");
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING | MF_CHECKED, ID_PLAY, "再生");
  AppendMenu(m, MF_STRING | MF_GRAYED, ID_STOP, "停止");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, ID_REC, "録画");
  AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "画質");
  return m;
}

// Gives screen coordinates, ready for injection. The item has a rectangle only while its menu is
// open, so this must run during tracking.
POINT CenterOf(HMENU m, UINT pos) {
  RECT r{};
  EXPECT_TRUE(GetMenuItemRect(nullptr, m, pos, &r)) << "item " << pos << " is not shown";
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
// Moves to item `pos` of the menu `which()` gives, then presses and releases `button`.
std::function<void()> ClickItem(std::function<HMENU()> which, UINT pos, UINT button = WM_LBUTTONDOWN) {
  // Captures by value, so the step can outlive this call, but asks `which` for the menu only when
  // it runs: the handle may not exist yet when the step is made, and a submenu has no item
  // positions until it opens.
  return [=] {
    POINT p = CenterOf(which(), pos);
    plat::ui::InjectMouseMove(p);
    plat::ui::InjectMouseButton(button, p, true);
    plat::ui::InjectMouseButton(button, p, false);
  };
}
std::function<void()> Hover(std::function<HMENU()> which, UINT pos) {
  return [=] { plat::ui::InjectMouseMove(CenterOf(which(), pos)); };
}

// Zero can stand for nothing chosen because the commands start at 100.
struct TrackCase {
  const char* name;
  UINT flags;
  std::vector<std::function<void()>> steps;
  UINT command;  // 0: nothing chosen
};

TEST_F(FrameworkTest, PopupMenuChoosesByKeysAndMouse) {
  HMENU menu = nullptr;
  // Captured by reference: the table below is built while `menu` is still null, and each run
  // assigns a new one.
  auto top = [&] { return menu; };
  auto sub = [&] { return GetSubMenu(menu, 4); };
  // The keys trace the selection. Three Downs go to 0, 1 and then 3, passing the separator at 2.
  // Up from no selection lands on 4, Right opens the submenu with its first item selected, and
  // Down moves to the second, ID_SUB_B. After Escape closes only the submenu, item 4 is still
  // selected, so Up gives 3, ID_REC. Where a grayed item refuses Enter or a click, the menu stays
  // open and a final Escape has to end it.
  const TrackCase cases[] = {
      {"Down, Enter: the first item", 0, {Press(VK_DOWN), Press(VK_RETURN)}, ID_PLAY},
      {"Down stops on the grayed item; Enter refuses it",
       0,
       {Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN), Press(VK_ESCAPE)},
       0},
      {"the separator is skipped", 0, {Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_RETURN)}, ID_REC},
      {"Up wraps to the last, Right opens the submenu",
       0,
       {Press(VK_UP), Press(VK_RIGHT), Press(VK_DOWN), Press(VK_RETURN)},
       ID_SUB_B},
      {"Left closes the submenu, Escape the menu",
       0,
       {Press(VK_UP), Press(VK_RIGHT), Press(VK_LEFT), Press(VK_ESCAPE)},
       0},
      {"Escape in the submenu closes only it",
       0,
       {Press(VK_UP), Press(VK_RETURN), Press(VK_ESCAPE), Press(VK_UP), Press(VK_RETURN)},
       ID_REC},
      {"a click on an item", 0, {ClickItem(top, 3)}, ID_REC},
      {"a click on a grayed item does nothing", 0, {ClickItem(top, 1), Press(VK_ESCAPE)}, 0},
      {"hovering opens the submenu; a click there", 0, {Hover(top, 4), ClickItem(sub, 0)}, ID_SUB_A},
      {"a click outside cancels",
       0,
       {[] {
         // Tracking opens the menu at (400, 300), so this point is well outside it.
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {5, 5}, true);
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {5, 5}, false);
       }},
       0},
      {"the right button chooses with right-button tracking",
       TPM_RIGHTBUTTON,
       {ClickItem(top, 0, WM_RBUTTONDOWN)},
       ID_PLAY},
      {"the right button does not choose without it", 0, {ClickItem(top, 0, WM_RBUTTONDOWN), Press(VK_ESCAPE)}, 0},
  };
  // Every case runs twice, since the choice is reported by a posted WM_COMMAND or by the return
  // value, depending on TPM_RETURNCMD.
  for (bool returnCmd : {false, true}) {
    for (const TrackCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (returnCmd ? " (answered)" : " (posted)"));
      CWnd owner;
      ASSERT_TRUE(owner.CreateEx(0, fw::kDialogClass, "o", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
      menu = MakeMenu();
      // The steps and their index must be in place before the timer starts, and the timer before
      // TrackPopupMenu blocks.
      gSteps = c.steps;
      gNext = 0;
      UINT_PTR t = SetTimer(nullptr, 0, 0, &Step);
      int r = TrackPopupMenu(menu, c.flags | (returnCmd ? TPM_RETURNCMD : 0), 400, 300, 0, owner.m_hWnd, nullptr);
      KillTimer(nullptr, t);
      // A menu that closed too early would leave steps unplayed, even if the command happened to
      // match.
      EXPECT_EQ(gNext, c.steps.size()) << "the menu ended before all the input";
      MSG m;
      UINT posted = 0;
      // The command is posted, so it is still in the queue after tracking ends. Draining the whole
      // queue also keeps leftovers out of the next case.
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_COMMAND && m.hwnd == owner.m_hWnd) posted = UINT(m.wParam);
      if (returnCmd) {
        EXPECT_EQ(UINT(r), c.command);
        EXPECT_EQ(posted, 0u) << "nothing is posted with TPM_RETURNCMD";
      } else {
        // Without TPM_RETURNCMD the result only says whether something was chosen, not which
        // command.
        EXPECT_EQ(r, c.command ? 1 : 0);
        EXPECT_EQ(posted, c.command);
      }
      RECT gone;
      EXPECT_FALSE(GetMenuItemRect(nullptr, menu, 0, &gone)) << "the menu is hidden again";
      EXPECT_TRUE(DestroyMenu(menu));
      owner.DestroyWindow();
    }
  }
}

TEST_F(FrameworkTest, PopupMenuIsAlignedToThePointAndKeptOnTheScreen) {
  struct Case {
    UINT flags;
    POINT at;
    std::function<void(const RECT& first, const RECT& last)> check;
  };
  const Case cases[] = {
      {TPM_LEFTALIGN | TPM_TOPALIGN,
       {200, 100},
       [](const RECT& f, const RECT&) {
         // The items sit inside a one-pixel border, so the menu's own edge is one pixel beyond the
         // item's: an item starting at 201 means a menu placed at 200.
         EXPECT_EQ(f.left - 1, 200);
         EXPECT_EQ(f.top - 1, 100);
       }},
      {TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
       {600, 500},
       [](const RECT& f, const RECT& l) {
         EXPECT_EQ(f.right + 1, 600);
         // The menu's bottom edge follows from its last item, its top and sides from the first.
         EXPECT_EQ(l.bottom + 1, 500);
       }},
      {TPM_CENTERALIGN | TPM_VCENTERALIGN,
       {600, 400},
       [](const RECT& f, const RECT& l) {
         // Halving an odd width or height loses half a pixel, hence the tolerance of 1.
         EXPECT_NEAR((f.left + f.right) / 2, 600, 1);
         EXPECT_NEAR((f.top + l.bottom) / 2, 400, 1);
       }},
      {TPM_LEFTALIGN,
       {-50, 100000},
       [](const RECT& f, const RECT& l) {
         // The point (-50, 100000) is off the screen both ways: the menu is pushed right to 0 and
         // up until its bottom meets the screen's.
         EXPECT_EQ(f.left - 1, 0);
         EXPECT_EQ(l.bottom + 1, GetSystemMetrics(SM_CYSCREEN));
       }},
  };
  // Keys go to the focused window: the menu's owner has it.
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, fw::kDialogClass, "o", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  for (const Case& c : cases) {
    HMENU menu = MakeMenu();
    // The timer callback cannot capture, so the handle goes in and the rectangles come out through
    // statics.
    static RECT first, last;
    static HMENU shown;
    shown = menu;
    UINT_PTR t = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
      // Stops the timer at once so that the measuring and the Escape happen a single time.
      KillTimer(nullptr, id);
      GetMenuItemRect(nullptr, shown, 0, &first);
      // Both rectangles are read before Escape is injected, because a closed menu has none to
      // give.
      GetMenuItemRect(nullptr, shown, UINT(GetMenuItemCount(shown) - 1), &last);
      plat::ui::InjectKey(VK_ESCAPE, true);
      plat::ui::InjectKey(VK_ESCAPE, false);
    });
    EXPECT_EQ(TrackPopupMenu(menu, c.flags | TPM_RETURNCMD, c.at.x, c.at.y, 0, owner.m_hWnd, nullptr), 0);
    // Does the stopping if tracking ended before the callback ran.
    KillTimer(nullptr, t);
    c.check(first, last);
    DestroyMenu(menu);
  }
  owner.DestroyWindow();
}

TEST_F(FrameworkTest, MenuItemStatesByCommandAndPosition) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, fw::kDialogClass, "o", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  HMENU menu = MakeMenu();
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_EQ(GetMenuItemID(menu, 0), ID_PLAY);
  // A separator reports ID 0, while an item that opens a submenu reports -1.
  EXPECT_EQ(GetMenuItemID(menu, 2), 0u);
  EXPECT_EQ(GetMenuItemID(menu, 4), UINT(-1));
  // The call returns the state before the change: 再生 starts checked, so unchecking answers
  // MF_CHECKED and checking it again answers MF_UNCHECKED.
  EXPECT_EQ(CheckMenuItem(menu, ID_PLAY, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu, ID_PLAY, MF_CHECKED), MF_UNCHECKED);
  // Position 3 is 録画; the next line reads the mark back by its command to show that both ways
  // reach the same item.
  EXPECT_EQ(CheckMenuItem(menu, 3, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
  EXPECT_TRUE(GetMenuState(menu, ID_REC, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(menu, ID_STOP, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, ID_SUB_B, MF_GRAYED), MF_ENABLED) << "found in the submenu";
  // An unknown command answers -1, which no earlier state can be confused with.
  EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), DWORD(-1));
  // Enabled now, Stop can be chosen.
  UINT_PTR t = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
    // The count lasts from tick to tick: ticks 1 and 2 send Down, reaching item 0 and then 停止, and
    // tick 3 sends Enter after stopping the timer.
    static int n = 0;
    if (++n == 3) KillTimer(nullptr, id);
    UINT vk = n < 3 ? VK_DOWN : VK_RETURN;
    plat::ui::InjectKey(vk, true);
    plat::ui::InjectKey(vk, false);
  });
  EXPECT_EQ(UINT(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner.m_hWnd, nullptr)), ID_STOP);
  KillTimer(nullptr, t);
  DestroyMenu(menu);
  owner.DestroyWindow();
}

}  // namespace

// "録画\tCtrl+R": the label at the left, the shortcut right-aligned before the arrow column,
// no tab glyph between them.
TEST_F(FrameworkTest, MenuShortcutAfterATabIsRightAligned) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, fw::kDialogClass, "o", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  HMENU menu = CreatePopupMenu();
  // This long label sets the menu's width, leaving a wide gap between the short label and the
  // shortcut in the row below.
  AppendMenu(menu, MF_STRING, ID_PLAY, "とても長い項目の名前をここに書いておく");
  AppendMenu(menu, MF_STRING, ID_REC, "録画\tCtrl+R");
  static HMENU shown;
  static RECT item;
  static gfx::Canvas screen;
  shown = menu;
  UINT_PTR t = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    GetMenuItemRect(nullptr, shown, 1, &item);
    // The picture has to be taken while the menu is still on the screen, so before Escape; the
    // pixels are counted afterwards at leisure.
    screen = Capture();
    plat::ui::InjectKey(VK_ESCAPE, true);
    plat::ui::InjectKey(VK_ESCAPE, false);
  });
  TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner.m_hWnd, nullptr);
  KillTimer(nullptr, t);
  // Dark text pixels in a band of the item's columns.
  auto inkIn = [](int from, int to) {
    int ink = 0;
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = from; x < to; ++x)
        if (GetRValue(gfx::ColorFromPixel(screen.at(x, y))) < 100) ++ink;
    return ink;
  };
  // The last 18 pixels of the row are kept for the submenu arrow even though this menu has none.
  // With item.right at 400 the arrow column starts at 382, and the shortcut must leave ink in
  // columns 362 to 381.
  int arrowColumn = item.right - 18;
  EXPECT_GT(inkIn(arrowColumn - 20, arrowColumn), 0) << "shortcut not at the right edge";
  int mid = (item.left + item.right) / 2;
  // The 40 columns around the middle must hold no dark pixel at all, which rules out both a tab
  // glyph and a shortcut drawn straight after the label.
  EXPECT_EQ(inkIn(mid - 20, mid + 20), 0) << "something drawn between label and shortcut";
  DestroyMenu(menu);
  owner.DestroyWindow();
}
