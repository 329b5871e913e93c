/*
 * Holds a tree of items owned through unique_ptr and shows it as a flat list of equally high rows.
 * Handles are raw item pointers, so the public methods look them up with Contains before using
 * them. Visible flattens the open branches, and top_, scrolling, hit testing and painting all
 * count in its row numbers. Mouse and keyboard input ends in Select and SetExpanded, which ask the
 * parent, change the state and then report it. Whatever changes the number of rows must end in
 * SetTop or SyncBar, so that the scroll bar matches.
 */
#include "platform/controls/tree_view.h"

#include <algorithm>
#include <functional>

#include "platform/controls/scroll_bar.h"

namespace ctl {

namespace {
constexpr UINT kVkAdd = 0x6B, kVkSubtract = 0x6D;
constexpr int kButton = 9;  // the +/- box
bool Special(HTREEITEM h) { return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST; }
}  // namespace

std::vector<std::unique_ptr<TreeItem>>& TreeView::SiblingsOf(TreeItem* parent) {
  return parent ? parent->children : roots_;
}
const std::vector<std::unique_ptr<TreeItem>>& TreeView::SiblingsOf(const TreeItem* parent) const {
  return parent ? parent->children : roots_;
}

// Searches the whole tree comparing addresses and never reads through item, so a handle to a
// deleted item can be passed. The reserved TVI_ values are not items and are refused. The cost
// grows with the number of items.
bool TreeView::Contains(const TreeItem* item) const {
  if (!item || Special(const_cast<HTREEITEM>(item))) return false;
  std::function<bool(const std::vector<std::unique_ptr<TreeItem>>&)> walk = [&](const auto& list) {
    for (const auto& i : list)
      if (i.get() == item || walk(i->children)) return true;
    return false;
  };
  return walk(roots_);
}

// Lists the rows from top to bottom, each parent before its children. A closed item hides its
// whole branch, yet the items inside keep their own expanded flags and reappear as they were.
std::vector<TreeItem*> TreeView::Visible() const {
  std::vector<TreeItem*> rows;
  std::function<void(const std::vector<std::unique_ptr<TreeItem>>&)> walk = [&](const auto& list) {
    for (const auto& i : list) {
      rows.push_back(i.get());
      if (i->expanded) walk(i->children);
    }
  };
  walk(roots_);
  return rows;
}

int TreeView::Level(const TreeItem* item) const {
  int n = 0;
  for (const TreeItem* p = item->parent; p; p = p->parent) ++n;
  return n;
}

// With TVS_LINESATROOT every level moves one indent to the right, which leaves a column for the
// lines and buttons of the root items.
int TreeView::LabelLeft(const TreeItem* item) const {
  int levels = Level(item) + ((Style() & TVS_LINESATROOT) ? 1 : 0);
  return 2 + levels * kIndent;
}

// Counts whole rows inside the one-pixel frame. It is at least 1, so that paging still moves in a
// tiny window.
int TreeView::VisibleRows() const {
  RECT c;
  GetClientRect(hwnd(), &c);
  return std::max(1, int(c.bottom - c.top - 2) / kItemHeight);
}

UINT TreeView::GetCount() const {
  UINT n = 0;
  std::function<void(const std::vector<std::unique_ptr<TreeItem>>&)> walk = [&](const auto& list) {
    for (const auto& i : list) ++n, walk(i->children);
  };
  walk(roots_);
  return n;
}

// An `after` of null or TVI_LAST appends. An unknown parent, or an `after` that is not a child of
// that parent, inserts nothing and answers null.
HTREEITEM TreeView::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after, LPARAM data) {
  if (parent == TVI_ROOT) parent = nullptr;
  if (parent && !Contains(parent)) return nullptr;
  auto& list = SiblingsOf(parent);
  auto item = std::make_unique<TreeItem>();
  item->text = text;
  item->data = data;
  item->parent = parent;
  // Taken before the item is moved into the list. It stays valid when the vector grows, because
  // only the unique_ptr moves and not the item.
  HTREEITEM h = item.get();
  auto at = list.end();
  if (after == TVI_FIRST) {
    at = list.begin();
  } else if (after != TVI_LAST && after) {
    at = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.get() == after; });
    if (at == list.end()) return nullptr;
    ++at;
  }
  list.insert(at, std::move(item));
  SyncBar();
  Invalidate();
  return h;
}

// Null and TVI_ROOT both empty the whole tree, so a caller must check a handle that may be null.
// No notices are sent.
BOOL TreeView::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT || !item) {
    roots_.clear();
    sel_ = nullptr;
    SetTop(0);
    Invalidate();
    return TRUE;
  }
  if (!Contains(item)) return FALSE;
  // Clears the selection if it is the item or lies anywhere below it. This comes before the erase,
  // which destroys the branch and the parent links walked here.
  for (TreeItem* s = sel_; s; s = s->parent)
    if (s == item) sel_ = nullptr;
  auto& list = SiblingsOf(item->parent);
  list.erase(std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.get() == item; }));
  // Fewer rows may leave top_ past the end; SetTop clamps it and updates the bar.
  SetTop(top_);
  Invalidate();
  return TRUE;
}

// The codes in the first switch concern the whole tree and ignore item; the others need an item in
// the tree.
HTREEITEM TreeView::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT: return roots_.empty() ? nullptr : roots_.front().get();
    case TVGN_CARET: return sel_;
    case TVGN_FIRSTVISIBLE: {
      auto rows = Visible();
      return top_ < int(rows.size()) ? rows[std::size_t(top_)] : nullptr;
    }
    default: break;
  }
  if (!Contains(item)) return nullptr;
  switch (code) {
    case TVGN_PARENT: return item->parent;
    case TVGN_CHILD: return item->children.empty() ? nullptr : item->children.front().get();
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      const auto& list = SiblingsOf(item->parent);
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.get() == item; });
      if (code == TVGN_NEXT) return it + 1 == list.end() ? nullptr : (it + 1)->get();
      return it == list.begin() ? nullptr : (it - 1)->get();
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      // Visible here means not inside a closed branch, whether or not the row is scrolled into
      // view. An item in a closed branch has no neighbours and gives null.
      auto rows = Visible();
      auto it = std::find(rows.begin(), rows.end(), item);
      if (it == rows.end()) return nullptr;
      if (code == TVGN_NEXTVISIBLE) return it + 1 == rows.end() ? nullptr : *(it + 1);
      return it == rows.begin() ? nullptr : *(it - 1);
    }
    default: return nullptr;
  }
}

BOOL TreeView::SetItemText(HTREEITEM item, const std::string& text) {
  if (!Contains(item)) return FALSE;
  item->text = text;
  Invalidate();
  return TRUE;
}

BOOL TreeView::SetItemData(HTREEITEM item, LPARAM data) {
  if (!Contains(item)) return FALSE;
  item->data = data;
  return TRUE;
}

// Both bits are worked out from sel_ and the expanded flag, so there is no stored state to keep in
// step.
UINT TreeView::GetItemState(HTREEITEM item, UINT mask) const {
  if (!Contains(item)) return 0;
  UINT s = (item == sel_ ? TVIS_SELECTED : 0) | (item->expanded ? TVIS_EXPANDED : 0);
  return s & mask;
}

// Every change of selection that can notify passes here. Selecting the current item again succeeds
// without notices, a non-zero answer to TVN_SELCHANGING keeps the old selection, and a null item
// clears it.
bool TreeView::Select(TreeItem* item, UINT action) {
  if (item == sel_) return true;
  NMTREEVIEW nm;
  nm.action = action;
  nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  nm.itemOld.hItem = sel_;
  nm.itemOld.lParam = sel_ ? sel_->data : 0;
  nm.itemNew.hItem = item;
  nm.itemNew.lParam = item ? item->data : 0;
  nm.itemNew.state = TVIS_SELECTED;
  // Asks with a copy, so that nothing the handler writes into it reaches the TVN_SELCHANGED
  // notice.
  NMTREEVIEW asking = nm;
  if (Notify(asking.hdr, TVN_SELCHANGING)) return false;
  if (item && !Contains(item)) return false;  // deleted while the parent was asked
  sel_ = item;
  if (item) {
    for (TreeItem* p = item->parent; p; p = p->parent) p->expanded = true;
    EnsureVisible(item);
  }
  Invalidate();
  // Sent after sel_ has changed, so a handler that asks for the selection gets the new one.
  Notify(nm.hdr, TVN_SELCHANGED);
  return true;
}

// Answers FALSE for an unknown item and also when the parent refuses the change.
BOOL TreeView::SelectItem(HTREEITEM item) {
  if (item && !Contains(item)) return FALSE;
  return Select(item, TVC_UNKNOWN);
}

COLORREF TreeView::SetBkColor(COLORREF c) {
  COLORREF was = bk_;
  // Only a real change repaints. Paint asks the parent for colours, and a parent that sets the
  // same colour while answering would otherwise cause another paint each time.
  if (c != bk_) {
    bk_ = c;
    Invalidate();
  }
  return was;
}

// Answers whether the state changed. An item without children cannot be opened, but one left open
// after losing its children can still be closed.
bool TreeView::SetExpanded(TreeItem* item, bool open, bool notify) {
  if (item->expanded == open || (open && item->children.empty())) return false;
  if (notify) {
    NMTREEVIEW asking;
    asking.action = open ? TVE_EXPAND : TVE_COLLAPSE;
    asking.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    asking.itemNew.hItem = item;
    asking.itemNew.state = item->expanded ? TVIS_EXPANDED : 0;
    asking.itemNew.lParam = item->data;
    // The item is looked up again because the handler may have deleted it while being asked.
    if (Notify(asking.hdr, TVN_ITEMEXPANDING) || !Contains(item)) return false;
  }
  item->expanded = open;
  if (!open) {
    // Starts at the parent of the selected item, so closing the selected item itself leaves the
    // selection alone. A selection deeper in the branch would be hidden and moves up to the item.
    // Select opens only the ancestors of item, so the branch stays closed. Its selection notices
    // go out even when notify is false.
    for (TreeItem* s = sel_ ? sel_->parent : nullptr; s; s = s->parent)
      if (s == item) {
        Select(item, notify ? TVC_BYKEYBOARD : TVC_UNKNOWN);
        break;
      }
  }
  SetTop(top_);
  Invalidate();
  if (notify) {
    NMTREEVIEW nm;
    nm.action = open ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    nm.itemNew.hItem = item;
    nm.itemNew.state = open ? TVIS_EXPANDED : 0;
    nm.itemNew.lParam = item->data;
    Notify(nm.hdr, TVN_ITEMEXPANDED);
  }
  return true;
}

// The change made by a program: no expanding or expanded notices. TRUE means that the item and
// code were valid, even if the item was already in that state or has no children.
BOOL TreeView::Expand(HTREEITEM item, UINT code) {
  if (!Contains(item)) return FALSE;
  bool open = code == TVE_TOGGLE ? !item->expanded : code == TVE_EXPAND;
  if (code != TVE_EXPAND && code != TVE_COLLAPSE && code != TVE_TOGGLE) return FALSE;
  SetExpanded(item, open, false);
  return TRUE;
}

// Opens the ancestors without notices, which gives the item a row, then scrolls no further than
// needed. With 10 rows in view from row 0, row 14 moves the top to 5 and becomes the last full
// row.
BOOL TreeView::EnsureVisible(HTREEITEM item) {
  if (!Contains(item)) return FALSE;
  for (TreeItem* p = item->parent; p; p = p->parent) p->expanded = true;
  auto rows = Visible();
  int row = int(std::find(rows.begin(), rows.end(), item) - rows.begin());
  if (row < top_) SetTop(row);
  else if (row >= top_ + VisibleRows()) SetTop(row - VisibleRows() + 1);
  Invalidate();
  return TRUE;
}

// Keeps the last page full: with 30 rows and room for 10 the top is at most 20. The bar is updated
// even when the top stays, because callers pass top_ again after the number of rows or the window
// size has changed.
void TreeView::SetTop(int top) {
  int to = std::clamp(top, 0, std::max(0, int(Visible().size()) - VisibleRows()));
  if (to != top_) Invalidate();
  top_ = to;
  SyncBar();
}

void TreeView::SyncBar() {
  // The layer shows the bar while the rows overflow and hides it when they fit.
  if (!hwnd()) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The maximum is the last row, inclusive. With 30 rows and a page of 10 the range is 0 to 29,
  // and the furthest position, 29 - 10 + 1 = 20, equals the limit in SetTop.
  si.nMax = std::max(0, int(Visible().size()) - 1);
  si.nPage = UINT(VisibleRows());
  si.nPos = top_;
  SetScrollInfo(hwnd(), SB_VERT, &si, TRUE);
}

void TreeView::Scrolled(WORD code, int thumb) {
  if (auto to = ScrollTarget(code, thumb, top_, 1, VisibleRows(), int(Visible().size()))) SetTop(*to);
}

// Fails for an item in a closed branch. An item that is only scrolled away still gets a rectangle,
// above or below the client area.
BOOL TreeView::GetItemRect(HTREEITEM item, RECT* r, BOOL textOnly) const {
  if (!Contains(item) || !r) return FALSE;
  auto rows = Visible();
  auto it = std::find(rows.begin(), rows.end(), item);
  if (it == rows.end()) return FALSE;
  RECT c;
  GetClientRect(hwnd(), &c);
  int y = 1 + (int(it - rows.begin()) - top_) * kItemHeight;
  *r = {c.left + 1, y, c.right - 1, y + kItemHeight};
  if (textOnly) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Font());
    SIZE s{};
    GetTextExtentPoint32(dc, item->text.c_str(), int(item->text.size()), &s);
    DeleteDC(dc);
    r->left = LabelLeft(item);
    // The extra 6 pixels are a margin of 3 on each side; Paint starts the text 3 pixels in.
    r->right = r->left + int(s.cx) + 6;
  }
  return TRUE;
}

// The reverse of GetItemRect: it takes off the one-pixel frame, divides by the row height and adds
// top_. A point on the top frame or below the last row gives null and TVHT_NOWHERE. flags may be
// null.
HTREEITEM TreeView::HitTest(POINT p, UINT* flags) const {
  UINT f = TVHT_NOWHERE;
  HTREEITEM hit = nullptr;
  auto rows = Visible();
  int row = p.y >= 1 ? top_ + (p.y - 1) / kItemHeight : -1;
  if (row >= 0 && row < int(rows.size())) {
    hit = rows[std::size_t(row)];
    RECT label{};
    GetItemRect(hit, &label, TRUE);
    // The whole column left of the label counts as the button, at full row height, not just the
    // box that is drawn. It counts only where Paint draws a box: on items with children that have
    // such a column.
    int buttonLeft = label.left - kIndent;
    if (p.x >= label.left && p.x < label.right) f = TVHT_ONITEMLABEL;
    else if (p.x >= label.right) f = TVHT_ONITEMRIGHT;
    else if (p.x >= buttonLeft && (Style() & TVS_HASBUTTONS) && !hit->children.empty() &&
             (hit->parent || (Style() & TVS_LINESATROOT)))
      f = TVHT_ONITEMBUTTON;
    else f = TVHT_ONITEMINDENT;
  }
  if (flags) *flags = f;
  return hit;
}

LRESULT TreeView::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      Control::OnMessage(msg, wp, lp);
      UINT f = 0;
      HTREEITEM hit = HitTest({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &f);
      if (!hit) return 0;
      // The button opens or closes without selecting. As a double click is handled like a press,
      // two quick clicks toggle twice.
      if (f == TVHT_ONITEMBUTTON) {
        SetExpanded(hit, !hit->expanded, true);
        return 0;
      }
      if (f == TVHT_ONITEMLABEL || f == TVHT_ONITEMRIGHT || f == TVHT_ONITEMINDENT) {
        Select(hit, TVC_BYMOUSE);
        if (msg == WM_LBUTTONDBLCLK && f == TVHT_ONITEMLABEL) SetExpanded(hit, !hit->expanded, true);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: SetTop(top_ - WheelLines(wp)); return 0;
    case WM_VSCROLL: Scrolled(LOWORD(wp), HIWORD(wp)); return 0;
    // A new height changes how many rows fit, so the top is clamped again.
    case WM_SIZE: SetTop(top_); return Control::OnMessage(msg, wp, lp);
    case WM_KEYDOWN: {
      auto rows = Visible();
      if (rows.empty()) return 0;
      // Without a selection the search ends at rows.size(), which sets none; the arrow and page
      // keys then start at the first row.
      int at = int(std::find(rows.begin(), rows.end(), sel_) - rows.begin());
      int last = int(rows.size()) - 1;
      bool none = at > last;
      // Clamping makes Up on the first row select that row again, which Select accepts without
      // notices.
      auto go = [&](int row) { Select(rows[std::size_t(std::clamp(row, 0, last))], TVC_BYKEYBOARD); };
      switch (wp) {
        case VK_UP: go(none ? 0 : at - 1); break;
        case VK_DOWN: go(none ? 0 : at + 1); break;
        case VK_HOME: go(0); break;
        case VK_END: go(last); break;
        case VK_PRIOR: go(none ? 0 : at - VisibleRows()); break;
        case VK_NEXT: go(none ? 0 : at + VisibleRows()); break;
        // Right opens a closed item, and on an open one goes to its first child.
        case VK_RIGHT:
          if (!sel_ || sel_->children.empty()) break;
          if (!sel_->expanded) SetExpanded(sel_, true, true);
          else Select(sel_->children.front().get(), TVC_BYKEYBOARD);
          break;
        // Left closes an open item, and on a closed one goes to its parent.
        case VK_LEFT:
          if (!sel_) break;
          if (sel_->expanded) SetExpanded(sel_, false, true);
          else if (sel_->parent) Select(sel_->parent, TVC_BYKEYBOARD);
          break;
        case kVkAdd:
          if (sel_) SetExpanded(sel_, true, true);
          break;
        case kVkSubtract:
          if (sel_) SetExpanded(sel_, false, true);
          break;
        default: break;
      }
      return 0;
    }
    case WM_CHAR:
      // A keypad key may already have been handled in WM_KEYDOWN. Once that has taken effect,
      // SetExpanded finds nothing to change and sends no second pair of notices.
      if (sel_ && (wp == '+' || wp == '-')) SetExpanded(sel_, wp == '+', true);
      return 0;
    case TVM_SELECTITEM: return wp == TVGN_CARET ? SelectItem(reinterpret_cast<HTREEITEM>(lp)) : FALSE;
    case TVM_SETBKCOLOR: return LRESULT(SetBkColor(COLORREF(lp)));
    case TVM_GETBKCOLOR: return LRESULT(GetBkColor());
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void TreeView::Paint(HDC dc, const RECT& client) {
  // The parent is asked even with a colour of our own: its answer may set that colour.
  COLORREF textColor = PaintBackground(dc, client, WM_CTLCOLOREDIT, theme::kField);
  if (bk_ != kDefaultBk) theme::Fill(dc, client, bk_);
  theme::Frame(dc, client, Focused() ? theme::kAccent : theme::kBorder);
  int saved = SaveDC(dc);
  // Keeps rows off the frame just drawn; the loop below may paint a last row that is only partly
  // in view.
  IntersectClipRect(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
  DWORD style = Style();
  bool buttons = style & TVS_HASBUTTONS, lines = style & TVS_HASLINES;
  auto rows = Visible();
  for (int i = top_, y = client.top + 1; i < int(rows.size()) && y < client.bottom; ++i, y += kItemHeight) {
    TreeItem* item = rows[std::size_t(i)];
    int left = LabelLeft(item);
    int cy = y + kItemHeight / 2;
    // True when the item has a line and button column: every child, and root items only with
    // TVS_LINESATROOT.
    bool atRoot = item->parent || (style & TVS_LINESATROOT);
    if (lines && atRoot) {
      // From the middle of the button column to the label, and up (and down) the column.
      int cx = left - kIndent / 2;
      theme::Fill(dc, {cx, cy, left - 2, cy + 1}, theme::kGrayText);
      bool more = GetNextItem(item, TVGN_NEXT) != nullptr;
      bool first = !item->parent && roots_.front().get() == item;
      // The very first root has nothing above it, so its line starts at mid-row. The last of its
      // siblings has nothing below, so its line stops there.
      theme::Fill(dc, {cx, first ? cy : y, cx + 1, more ? y + kItemHeight : cy + 1}, theme::kGrayText);
      // The columns of the ancestors that have siblings below.
      int ax = cx - kIndent;
      // Steps one indent left for each ancestor and stops at a root that has no column.
      for (TreeItem* a = item->parent; a && (a->parent || (style & TVS_LINESATROOT)); a = a->parent, ax -= kIndent)
        if (GetNextItem(a, TVGN_NEXT)) theme::Fill(dc, {ax, y, ax + 1, y + kItemHeight}, theme::kGrayText);
    }
    if (buttons && atRoot && !item->children.empty()) {
      int cx = left - kIndent / 2;
      // With kButton 9 the box runs from cx - 4 to cx + 5, exclusive, so it has a middle pixel for
      // the strokes.
      RECT b{cx - kButton / 2, cy - kButton / 2, cx - kButton / 2 + kButton, cy - kButton / 2 + kButton};
      theme::Fill(dc, b, theme::kField);
      theme::Frame(dc, b, theme::kBorder);
      theme::Fill(dc, {b.left + 2, cy, b.right - 2, cy + 1}, theme::kText);
      // The horizontal stroke alone is the minus of an open item; this one makes it a plus.
      if (!item->expanded) theme::Fill(dc, {cx, b.top + 2, cx + 1, b.bottom - 2}, theme::kText);
    }
    RECT label{};
    GetItemRect(item, &label, TRUE);
    label.right = std::min(label.right, client.right - 1);
    // Without the focus the selection shows only with TVS_SHOWSELALWAYS, in the paler header
    // colour and with normal text.
    bool selected = item == sel_ && (Focused() || (style & TVS_SHOWSELALWAYS));
    if (selected) theme::Fill(dc, label, Focused() ? theme::kAccent : theme::kHeader);
    RECT t{label.left + 3, label.top, label.right, label.bottom};
    theme::Text(dc, item->text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                selected && Focused() ? theme::kAccentText : textColor, Font());
  }
  RestoreDC(dc, saved);
}

}  // namespace ctl
