/*
 * Holds the rows, the selection and the scroll position of a text list and turns mouse and
 * keyboard input into changes of them. Input goes through UserSelect, which reports to the parent,
 * while SetCurSel called from code stays silent. Scrolling goes through SetTop, which clamps top_
 * and then updates the bar with SyncBar. With onPick set, the list acts as a drop-down and answers
 * through that callback instead of notifying.
 */
#include "platform/controls/list_box.h"

#include <strings.h>
#include <algorithm>

#include "platform/controls/geometry.h"
#include "platform/controls/scroll_bar.h"

namespace ctl {

// Binary search, so the items must already be in order by the same case-blind comparison. Adding
// "PEAR" to "apple", "Pear" answers 2, after its equal.
int SortedIndex(const std::vector<ListEntry>& items, const std::string& text) {
  auto it = std::upper_bound(items.begin(), items.end(), text, [](const std::string& t, const ListEntry& e) {
    return ::strcasecmp(t.c_str(), e.text.c_str()) < 0;
  });
  return int(it - items.begin());
}

int FindExact(const std::vector<ListEntry>& items, int after, const std::string& text) {
  int n = int(items.size());
  int start = after < 0 || after >= n ? 0 : after + 1;
  // With 5 items and after = 2 the order is 3, 4, 0, 1, 2, so the starting item is tried last. An
  // empty list skips the loop and with it the division by n.
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (::strcasecmp(items[i].text.c_str(), text.c_str()) == 0) return i;
  }
  return -1;
}

int ListBox::AddString(const std::string& text) {
  int at = (Style() & LBS_SORT) ? SortedIndex(items_, text) : int(items_.size());
  return InsertString(at, text);
}

int ListBox::InsertString(int index, const std::string& text) {
  if (index < 0 || index > int(items_.size())) index = int(items_.size());
  items_.insert(items_.begin() + index, ListEntry{text, 0});
  // The selection stays on the same item, which has moved down by one.
  if (sel_ >= index) ++sel_;
  SyncBar();
  Invalidate();
  return index;
}

int ListBox::DeleteString(int index) {
  if (index < 0 || index >= int(items_.size())) return LB_ERR;
  items_.erase(items_.begin() + index);
  if (sel_ == index) sel_ = -1;
  else if (sel_ > index) --sel_;
  // Fewer rows may leave top_ too far down: with 10 rows, 4 visible and top_ 6, deleting one
  // brings the limit to 5. SetTop clamps it and updates the bar.
  SetTop(top_);
  Invalidate();
  return int(items_.size());
}

void ListBox::ResetContent() {
  items_.clear();
  sel_ = -1;
  SetTop(0);
  Invalidate();
}

int ListBox::SetCurSel(int index) {
  if (index < 0 || index >= int(items_.size())) {
    sel_ = -1;
    Invalidate();
    return LB_ERR;
  }
  sel_ = index;
  EnsureVisible(index);
  Invalidate();
  return index;
}

std::string ListBox::GetText(int index) const {
  return index >= 0 && index < int(items_.size()) ? items_[index].text : std::string();
}

UINT_PTR ListBox::GetItemData(int index) const {
  // The failure value is LB_ERR cast to UINT_PTR, so an item storing that same value looks like a
  // bad index.
  return index >= 0 && index < int(items_.size()) ? items_[index].data : UINT_PTR(LB_ERR);
}

int ListBox::SetItemData(int index, UINT_PTR data) {
  if (index < 0 || index >= int(items_.size())) return LB_ERR;
  items_[index].data = data;
  return 0;
}

int ListBox::VisibleRows() const {
  RECT r;
  GetClientRect(hwnd(), &r);
  // The 2 pixels are the top and bottom border: a client height of 102 gives 5 rows. At least 1 is
  // answered, so paging moves even in a very low list.
  return std::max(1, (Height(r) - 2) / kItemHeight);
}

void ListBox::EnsureVisible(int index) {
  // Scrolls no further than needed. With 5 rows visible from top_ 0, index 9 gives 9 - 5 + 1 = 5,
  // which puts it on the last row.
  if (index < top_) SetTop(index);
  else if (index >= top_ + VisibleRows()) SetTop(index - VisibleRows() + 1);
}

void ListBox::SetTop(int top) {
  int to = std::clamp(top, 0, std::max(0, int(items_.size()) - VisibleRows()));
  if (to != top_) Invalidate();
  top_ = to;
  SyncBar();
}

void ListBox::SyncBar() {
  // The layer shows the bar when the rows overflow and hides it when they fit (or, with
  // LBS_DISABLENOSCROLL, keeps it disabled).
  if (!wantsBar_) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  si.nMin = 0;
  // The range is inclusive, so 12 items give nMax 11.
  si.nMax = std::max(0, int(items_.size()) - 1);
  si.nPage = UINT(VisibleRows());
  si.nPos = top_;
  SetScrollInfo(hwnd(), SB_VERT, &si, TRUE);
}

void ListBox::Scrolled(WORD code, int thumb) {
  if (auto to = ScrollTarget(code, thumb, top_, 1, VisibleRows(), int(items_.size()))) SetTop(*to);
}

void ListBox::UserSelect(int index) {
  // Choosing the row already selected does nothing, so the parent gets no repeated LBN_SELCHANGE.
  if (index < 0 || index >= int(items_.size()) || index == sel_) return;
  SetCurSel(index);
  if (!onPick && (Style() & LBS_NOTIFY)) Command(LBN_SELCHANGE);
}

LRESULT ListBox::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN: {
      Control::OnMessage(msg, wp, lp);
      // The first row starts below the 1 pixel border, hence the - 1. A click under the last item
      // is ignored.
      int row = top_ + (GET_Y_LPARAM(lp) - 1) / kItemHeight;
      if (row < int(items_.size())) {
        UserSelect(row);
        // Called outside UserSelect so that clicking the row already selected still counts as a
        // pick.
        if (onPick) onPick(row);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (!onPick && (Style() & LBS_NOTIFY)) Command(LBN_DBLCLK);
      return 0;
    case WM_CREATE:
      // A list made with WS_VSCROLL shows its bar only while the rows overflow.
      wantsBar_ = Style() & WS_VSCROLL;
      SyncBar();
      return Control::OnMessage(msg, wp, lp);
    // A taller list shows more rows, so top_ may have to come back to avoid a gap at the end.
    case WM_SIZE: SetTop(top_); return Control::OnMessage(msg, wp, lp);
    case WM_VSCROLL: Scrolled(LOWORD(wp), HIWORD(wp)); return 0;
    case WM_MOUSEWHEEL: SetTop(top_ - WheelLines(wp)); return 0;
    case WM_KEYDOWN: {
      int n = int(items_.size());
      if (n == 0) return 0;
      // Without a selection sel_ is -1, so both Up and Down land on row 0.
      int to = sel_;
      switch (wp) {
        case VK_UP: to = std::max(0, sel_ - 1); break;
        case VK_DOWN: to = std::min(n - 1, sel_ + 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_PRIOR: to = std::max(0, sel_ - VisibleRows()); break;
        case VK_NEXT: to = std::min(n - 1, sel_ + VisibleRows()); break;
        case VK_RETURN:
          if (onPick) onPick(sel_);
          return 0;
        case VK_ESCAPE:
          if (onPick) onPick(-1);
          return 0;
        default: return 0;
      }
      UserSelect(to);
      return 0;
    }
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void ListBox::Paint(HDC dc, const RECT& client) {
  COLORREF textColor = PaintBackground(dc, client, WM_CTLCOLORLISTBOX, theme::kField);
  theme::Frame(dc, client, Focused() || onPick ? theme::kAccent : theme::kBorder);
  int saved = SaveDC(dc);
  // Rows are clipped to the inside of the frame just drawn, because the last one may be cut off by
  // the bottom edge.
  IntersectClipRect(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
  for (int i = top_, y = client.top + 1; i < int(items_.size()) && y < client.bottom; ++i, y += kItemHeight) {
    RECT row{client.left + 1, y, client.right - 1, y + kItemHeight};
    bool selected = i == sel_;
    // The callback draws the whole row, selection included; the default fill and text are skipped.
    if (drawItem) {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_COMBOBOX;
      dis.itemID = UINT(i);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = selected ? ODS_SELECTED : 0;
      dis.hDC = dc;
      dis.rcItem = row;
      dis.itemData = items_[i].data;
      drawItem(dis);
      continue;
    }
    if (selected) theme::Fill(dc, row, theme::kAccent);
    RECT t{row.left + 4, row.top, row.right - 4, row.bottom};
    theme::Text(dc, items_[i].text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                selected ? theme::kAccentText : textColor, Font());
  }
  RestoreDC(dc, saved);
}

}  // namespace ctl
