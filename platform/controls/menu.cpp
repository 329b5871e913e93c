/*
 * Keeps popup menus as trees of items and runs them in a modal message loop until a command is
 * chosen or the menu is cancelled. The handle functions at the end build, query and change the
 * tree; tracking then opens one window per level and keeps the open levels as a stack, deepest
 * last. Opening a level measures its items and stores their rectangles, which painting, hit
 * testing and the rectangle query all read back. Keyboard and mouse share one selection per level.
 * Closing a level clears its window handle, which is also the mark that a menu is in use.
 */
#include "platform/controls/menu.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/controls/theme.h"

namespace ctl {

struct Menu {
  struct Item {
    UINT flags = 0;
    UINT id = 0;
    // Owned here: deleting a menu deletes its whole tree of submenus.
    std::unique_ptr<Menu> sub;
    std::string text;
  };
  std::vector<Item> items;
  // Non-null also means busy: destroying or tracking this menu again is refused until the level is
  // closed.
  HWND shown = nullptr;  // the window while tracked
  // Screen coordinates, right and bottom exclusive.
  RECT frame{};
  // Built when the menu opens, one entry per item in the same order, since painting and hit
  // testing index it by item number. The entries outlive the window.
  std::vector<RECT> rects;  // of each item, in the window
  // May rest on a grayed item, which is highlighted but can't be chosen; -1 is no selection.
  int selected = -1;
};

namespace {

constexpr const char* kMenuClass = "TarvoPopupMenu";
// The mark and arrow widths are used both to measure a menu and to place its text, so the two must
// keep the same formula or labels get cut off.
constexpr int kItemHeight = 22, kSeparatorHeight = 7, kBorder = 1, kMarkWidth = 22, kArrowWidth = 18, kShortcutGap = 24;

// By position only this level is searched; by command the search goes depth first through submenus
// and the first match wins when ids repeat. Popups and separators never match by command, as their
// id stays 0.
Menu::Item* Find(HMENU m, UINT item, UINT flags) {
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (auto& i : m->items) {
    if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == item) return &i;
    if (i.sub)
      if (Menu::Item* found = Find(i.sub.get(), item, flags)) return found;
  }
  return nullptr;
}

// The key of an item's mnemonic: the character after a single "&", upper case (0 for none).
UINT Mnemonic(const std::string& text) {
  for (std::size_t n = 0; n + 1 < text.size(); ++n) {
    if (text[n] != '&') continue;
    if (text[n + 1] == '&') {
      // Steps over both characters of the pair, so in "A&&B &Copy" the second "&" isn't taken for
      // a marker and the answer is 'C'.
      ++n;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[n + 1]);
    return c < 0x80 ? UINT(std::toupper(c)) : 0;
  }
  return 0;
}

// An item's text is its label, then after a tab the shortcut shown at the right edge.
std::pair<std::string, std::string> LabelAndShortcut(const std::string& text) {
  std::size_t tab = text.find('\t');
  // Without a tab the second part is empty, which callers take as no shortcut; "Open\tCtrl+O"
  // gives "Open" and "Ctrl+O".
  if (tab == std::string::npos) return {text, {}};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// The text as shown: "&&" is one "&", a single "&" only marks the mnemonic.
std::string Shown(const std::string& text) {
  std::string out;
  for (std::size_t n = 0; n < text.size(); ++n) {
    // Skips the marker and copies what follows, so "&&" yields one "&". A lone "&" at the very end
    // is kept.
    if (text[n] == '&' && n + 1 < text.size()) ++n;
    out += text[n];
  }
  return out;
}

// Grayed items pass here but fail Choosable: the highlight may stop on them, while Enter, a click
// or a mnemonic does nothing.
bool Selectable(const Menu::Item& i) { return !(i.flags & MF_SEPARATOR); }
bool Choosable(const Menu::Item& i) { return !(i.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void Paint(HWND hwnd, Menu& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{0, 0, m.frame.right - m.frame.left, m.frame.bottom - m.frame.top};
  theme::Fill(dc, client, theme::kField);
  theme::Frame(dc, client, theme::kBorder);
  for (std::size_t n = 0; n < m.items.size(); ++n) {
    const Menu::Item& i = m.items[n];
    RECT r = m.rects[n];
    if (i.flags & MF_SEPARATOR) {
      // A one-pixel line at mid-height: a separator from 23 to 30 is drawn at 26.
      int y = (r.top + r.bottom) / 2;
      theme::Fill(dc, {r.left + 4, y, r.right - 4, y + 1}, theme::kHeader);
      continue;
    }
    bool sel = int(n) == m.selected;
    bool gray = i.flags & (MF_GRAYED | MF_DISABLED);
    if (sel) theme::Fill(dc, r, gray ? theme::kHeader : theme::kAccent);
    // Gray wins over selected, so a disabled item keeps its gray text under the highlight.
    COLORREF fg = gray ? theme::kGrayText : sel ? theme::kAccentText : theme::kText;
    if (i.flags & MF_CHECKED) {
      // A tick of two strokes in the mark column.
      HPEN pen = CreatePen(PS_SOLID, 2, fg);
      HGDIOBJ old = SelectObject(dc, pen);
      int cx = r.left + kMarkWidth / 2, cy = (r.top + r.bottom) / 2;
      MoveToEx(dc, cx - 5, cy, nullptr);
      LineTo(dc, cx - 2, cy + 3);
      LineTo(dc, cx + 4, cy - 4);
      // The pen has to leave the DC before it is deleted.
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    // Label and shortcut share this rectangle, one aligned left and the other right; the measured
    // width leaves a gap between them.
    RECT t{r.left + kMarkWidth, r.top, r.right - kArrowWidth, r.bottom};
    auto [label, shortcut] = LabelAndShortcut(i.text);
    theme::PrefixedText(dc, label, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, fg);
    if (!shortcut.empty()) theme::Text(dc, shortcut, t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, fg);
    if (i.sub) theme::Arrow(dc, {r.right - kArrowWidth + 5, r.top + 6, r.right - 5, r.bottom - 6}, 3, fg);
  }
  EndPaint(hwnd, &ps);
}

void RegisterMenuClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc;
    wc.lpszClassName = kMenuClass;
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
      // Null for messages that arrive during window creation, before Open stores the pointer;
      // those take the default path.
      auto* m = reinterpret_cast<Menu*>(GetWindowLongPtr(h, GWLP_USERDATA));
      if (msg == WM_PAINT && m) {
        Paint(h, *m);
        return 0;
      }
      // Paint fills the whole client area, so erasing first would only add flicker.
      if (msg == WM_ERASEBKGND) return 1;
      return DefWindowProc(h, msg, wp, lp);
    };
    RegisterClass(&wc);
  });
}

// One tracking of a menu and the submenus opened from it.
class Tracker {
 public:
  Tracker(UINT flags) : flags_(flags) {}
  ~Tracker() {
    while (!open_.empty()) CloseLast();
  }

  // Measures, places and shows one level, then makes it the last open one. Callers pass a menu
  // that isn't already shown.
  void Open(Menu* m, int x, int y, UINT align) {
    RegisterMenuClass();
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, theme::DialogFont());
    int width = 80, height = 2 * kBorder;
    for (const auto& i : m->items) {
      auto [label, shortcut] = LabelAndShortcut(i.text);
      std::string shown = Shown(label);
      SIZE s{}, k{};
      GetTextExtentPoint32(dc, shown.c_str(), int(shown.size()), &s);
      if (!shortcut.empty()) GetTextExtentPoint32(dc, shortcut.c_str(), int(shortcut.size()), &k);
      int gap = shortcut.empty() ? 0 : kShortcutGap;
      // The widest item decides, with 80 as the minimum: a 100-pixel label with a 40-pixel
      // shortcut needs 100 + 24 + 40 + 22 + 18 + 2 = 206.
      width = std::max(width, int(s.cx + gap + k.cx) + kMarkWidth + kArrowWidth + 2 * kBorder);
      height += (i.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    }
    DeleteDC(dc);
    if (align & TPM_RIGHTALIGN) x -= width;
    else if (align & TPM_CENTERALIGN) x -= width / 2;
    if (align & TPM_BOTTOMALIGN) y -= height;
    else if (align & TPM_VCENTERALIGN) y -= height / 2;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Pushes the menu back onto the screen: 206 wide at x 1800 on a 1920 screen moves to 1714. The
    // inner max keeps the upper bound from going below 0, which clamp doesn't allow; an oversized
    // menu starts at 0.
    x = std::clamp(x, 0, std::max(0, sw - width));
    y = std::clamp(y, 0, std::max(0, sh - height));
    m->frame = {x, y, x + width, y + height};
    m->rects.clear();
    // Rectangles are stacked from inside the border: item, separator, item gives 1-23, 23-30 and
    // 30-52 in a window 53 high.
    int top = kBorder;
    for (const auto& i : m->items) {
      int h = (i.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
      m->rects.push_back({kBorder, top, width - kBorder, top + h});
      top += h;
    }
    m->selected = -1;
    m->shown = CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, x, y, width, height, nullptr, 0, nullptr);
    SetWindowLongPtr(m->shown, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m));
    ShowWindow(m->shown, SW_SHOWNOACTIVATE);
    open_.push_back(m);
  }

  // Needs at least one open level. Resetting the handle lets the menu be tracked or destroyed
  // again.
  void CloseLast() {
    Menu* m = open_.back();
    open_.pop_back();
    DestroyWindow(m->shown);
    m->shown = nullptr;
    m->selected = -1;
  }

  // Opens the submenu of the selected item of the last menu beside it.
  void OpenSub(bool selectFirst) {
    Menu* m = open_.back();
    if (m->selected < 0) return;
    Menu::Item& i = m->items[std::size_t(m->selected)];
    // An empty submenu is not opened, just like a disabled one.
    if (!i.sub || (i.flags & (MF_GRAYED | MF_DISABLED)) || i.sub->items.empty()) return;
    const RECT& r = m->rects[std::size_t(m->selected)];
    // Overlaps the parent by two pixels; taking off the border lines up the submenu's first item
    // with the item that opened it, unless the screen edge moves it.
    Open(i.sub.get(), m->frame.right - 2, m->frame.top + r.top - kBorder, 0);
    // Open has already made the submenu the last level, so this selects in it and not in the
    // parent.
    if (selectFirst) Move(1);
  }

  void Select(Menu* m, int n) {
    if (m->selected == n) return;
    m->selected = n;
    InvalidateRect(m->shown, nullptr, FALSE);
  }

  // The next selectable item of the last menu in direction `dir`, wrapping around.
  void Move(int dir) {
    Menu* m = open_.back();
    int count = int(m->items.size());
    int n = m->selected;
    for (int k = 0; k < count; ++k) {
      // With no selection, down starts at the first item and up at the last. Adding count keeps
      // the remainder from going negative: up from item 0 of 5 gives (0 - 1 + 5) % 5 = 4.
      n = n < 0 ? (dir > 0 ? 0 : count - 1) : (n + dir + count) % count;
      if (Selectable(m->items[std::size_t(n)])) {
        Select(m, n);
        return;
      }
    }
  }

  // The menu level and item under screen point p (level -1 when outside every menu).
  std::pair<int, int> HitTest(POINT p) const {
    // Deepest level first, because a submenu lies over the edge of its parent.
    for (int level = int(open_.size()) - 1; level >= 0; --level) {
      const Menu* m = open_[std::size_t(level)];
      if (p.x < m->frame.left || p.x >= m->frame.right || p.y < m->frame.top || p.y >= m->frame.bottom) continue;
      for (std::size_t n = 0; n < m->items.size(); ++n) {
        const RECT& r = m->rects[n];
        if (p.y - m->frame.top >= r.top && p.y - m->frame.top < r.bottom) return {level, int(n)};
      }
      // Inside the menu but on its border: not an item, yet not outside either, so a press here
      // doesn't cancel.
      return {level, -1};
    }
    return {-1, -1};
  }

  // Answers whether the tracking ends; `chosen` is then the command (0 for none).
  bool Handle(const MSG& msg, UINT& chosen) {
    switch (msg.message) {
      case WM_KEYDOWN: return Key(UINT(msg.wParam), chosen);
      case WM_MOUSEMOVE: {
        auto [level, n] = HitTest(msg.pt);
        // Leaving all the menus keeps the selection and the open submenus as they are.
        if (level < 0) return false;
        while (int(open_.size()) > level + 1 && open_.back()->selected >= 0 && open_[std::size_t(level)]->selected != n)
          CloseLast();
        if (n < 0 || !Selectable(open_.back()->items[std::size_t(n)])) return false;
        if (open_.back()->selected != n) {
          Select(open_.back(), n);
          OpenSub(false);
        }
        return false;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        // A click outside every menu cancels it.
        return HitTest(msg.pt).first < 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        if (msg.message == WM_RBUTTONUP && !(flags_ & TPM_RIGHTBUTTON)) return false;
        auto [level, n] = HitTest(msg.pt);
        // A release outside is ignored, so letting go of the button that opened the menu doesn't
        // close it.
        if (level < 0 || n < 0) return false;
        const Menu::Item& i = open_[std::size_t(level)]->items[std::size_t(n)];
        if (!Choosable(i) || i.sub) return false;
        chosen = i.id;
        return true;
      }
      default: return false;
    }
  }

  bool Key(UINT vk, UINT& chosen) {
    Menu* m = open_.back();
    switch (vk) {
      case VK_UP: Move(-1); return false;
      case VK_DOWN: Move(1); return false;
      case VK_RIGHT: OpenSub(true); return false;
      case VK_LEFT:
        if (open_.size() > 1) CloseLast();
        return false;
      case VK_ESCAPE:
        // At the first level Escape ends the tracking with `chosen` still 0; deeper it closes just
        // one level.
        if (open_.size() == 1) return true;
        CloseLast();
        return false;
      case VK_RETURN: {
        if (m->selected < 0) return false;
        const Menu::Item& i = m->items[std::size_t(m->selected)];
        if (i.sub) {
          OpenSub(true);
          return false;
        }
        if (!Choosable(i)) return false;
        chosen = i.id;
        return true;
      }
      default: return MnemonicKey(vk, chosen);
    }
  }

  // The item whose mnemonic is `vk`: a command is chosen, a submenu opened.
  bool MnemonicKey(UINT vk, UINT& chosen) {
    Menu* m = open_.back();
    for (std::size_t n = 0; n < m->items.size(); ++n) {
      const Menu::Item& i = m->items[n];
      // Letter and digit key codes equal their upper-case ASCII codes, so the mnemonic compares
      // directly with the key. Items that can't be chosen are passed over, letting a later one
      // with the same letter answer.
      if (!Choosable(i) || Mnemonic(LabelAndShortcut(i.text).first) != vk) continue;
      Select(m, int(n));
      if (i.sub) {
        OpenSub(true);
        return false;
      }
      chosen = i.id;
      return true;
    }
    return false;
  }

 private:
  UINT flags_;
  // Borrowed pointers into the caller's menu tree, each the submenu of the one before; never empty
  // once the first menu is open.
  std::vector<Menu*> open_;
};

bool IsInput(UINT msg) {
  return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
}

}  // namespace
}  // namespace ctl

using ctl::Menu;

HMENU CreatePopupMenu() { return new Menu; }

BOOL DestroyMenu(HMENU menu) {
  // An open level's window and the tracker still point at the menu, so it can't be deleted now.
  if (!menu || menu->shown) return FALSE;
  delete menu;
  return TRUE;
}

// On success a submenu passed in belongs to this menu, and destroying it separately would free it
// twice. On failure the caller still owns it.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSub, const char* text) {
  if (!menu) return FALSE;
  Menu::Item item;
  item.flags = flags;
  if (flags & MF_POPUP) {
    if (!idOrSub) return FALSE;
    item.sub.reset(reinterpret_cast<Menu*>(idOrSub));
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = UINT(idOrSub);
  }
  if (text) item.text = text;
  menu->items.push_back(std::move(item));
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu::Item* i = ctl::Find(menu, item, flags);
  if (!i) return DWORD(-1);
  // Answers the previous mark, 0 when unticked, so a missing item needs the distinct -1.
  DWORD was = i->flags & MF_CHECKED;
  i->flags = (i->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return was;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu::Item* i = ctl::Find(menu, item, flags);
  if (!i) return DWORD(-1);
  DWORD was = i->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together: passing neither enables the item, and either one alone is
  // enough to disable it.
  i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return was;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Menu::Item* i = ctl::Find(menu, item, flags);
  return i ? i->flags : UINT(-1);
}

int GetMenuItemCount(HMENU menu) { return menu ? int(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int pos) {
  if (!menu || pos < 0 || pos >= int(menu->items.size())) return UINT(-1);
  const Menu::Item& i = menu->items[std::size_t(pos)];
  // A separator answers 0, the id it was given by default.
  return i.sub ? UINT(-1) : i.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  if (!menu || pos < 0 || pos >= int(menu->items.size())) return nullptr;
  return menu->items[std::size_t(pos)].sub.get();
}

BOOL GetMenuItemRect(HWND, HMENU menu, UINT pos, RECT* r) {
  // Old rectangles remain after closing, so the window handle decides whether they still count.
  if (!menu || !menu->shown || pos >= menu->rects.size()) return FALSE;
  *r = menu->rects[pos];
  // From window to screen coordinates: a top of 23 in a menu placed at y 200 becomes 223.
  r->left += menu->frame.left, r->right += menu->frame.left;
  r->top += menu->frame.top, r->bottom += menu->frame.top;
  return TRUE;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!menu || menu->shown || menu->items.empty()) return 0;
  UINT chosen = 0;
  bool quit = false;
  WPARAM quitCode = 0;
  {
    // Lives in its own block so that all menu windows are gone before the quit or the command is
    // posted.
    ctl::Tracker tracker(flags);
    tracker.Open(menu, x, y, flags);
    plat::ui::LoopScope loop;
    MSG msg;
    for (;;) {
      if (!GetMessage(&msg, nullptr, 0, 0)) {
        quit = true;
        quitCode = msg.wParam;
        break;
      }
      // Keys and the mouse belong to the menu while it is shown; the rest goes on as usual.
      if (ctl::IsInput(msg.message)) {
        if (tracker.Handle(msg, chosen)) break;
        // Input is swallowed even when unused, so no window behind the menu reacts to it.
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // The loop above consumed the quit message; posting it again lets the outer loop end too.
  if (quit) PostQuitMessage(int(quitCode));
  if (flags & TPM_RETURNCMD) return int(chosen);
  // Posted rather than sent, so the owner handles the command after this call has returned.
  if (chosen && owner && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, chosen, 0);
  return chosen != 0;
}
