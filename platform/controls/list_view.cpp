#include "platform/controls/list_view.h"

#include <algorithm>
#include <numeric>
#include <strings.h>

#include "platform/controls/geometry.h"

namespace ctl {

namespace {
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr int kScrollBarWidth = 12;
}  // namespace

int ListView::InsertColumn(int index, const std::string& text, int format, int width) {
  if (index < 0 || index > int(columns_.size())) index = int(columns_.size());
  columns_.insert(columns_.begin() + index, Column{text, format, width});
  for (Item& it : items_)
    if (index > 0 && index <= int(it.cells.size())) it.cells.insert(it.cells.begin() + index, "");
  Invalidate();
  return index;
}

bool ListView::DeleteColumn(int index) {
  if (index < 0 || index >= int(columns_.size())) return false;
  columns_.erase(columns_.begin() + index);
  for (Item& it : items_)
    if (index < int(it.cells.size())) it.cells.erase(it.cells.begin() + index);
  Invalidate();
  return true;
}

int ListView::GetColumnWidth(int index) const {
  return index >= 0 && index < int(columns_.size()) ? columns_[index].width : 0;
}

bool ListView::SetColumnWidth(int index, int width) {
  if (index < 0 || index >= int(columns_.size())) return false;
  columns_[index].width = std::max(0, width);
  Invalidate();
  return true;
}

void ListView::SetSortMark(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  Invalidate();
}

void ListView::SetExtendedStyle(DWORD style) {
  bool checksBefore = HasChecks();
  exStyle_ = style;
  if (HasChecks() && !checksBefore)
    for (Item& it : items_)
      if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= kUnchecked;
  Invalidate();
}

int ListView::InsertItem(int index, const std::string& text, LPARAM data) {
  if (Style() & LVS_SORTASCENDING) {
    index = int(std::upper_bound(items_.begin(), items_.end(), text,
                                 [](const std::string& t, const Item& it) {
                                   return ::strcasecmp(t.c_str(), it.cells[0].c_str()) < 0;
                                 }) - items_.begin());
  } else if (index < 0 || index > int(items_.size())) {
    index = int(items_.size());
  }
  Item item;
  item.cells.assign(std::max<std::size_t>(1, columns_.size()), "");
  item.cells[0] = text;
  item.data = data;
  if (HasChecks()) item.state = kUnchecked;
  items_.insert(items_.begin() + index, std::move(item));
  if (focus_ >= index) ++focus_;
  if (anchor_ >= index) ++anchor_;
  Invalidate();
  return index;
}

bool ListView::DeleteItem(int index) {
  if (index < 0 || index >= int(items_.size())) return false;
  items_.erase(items_.begin() + index);
  if (focus_ == index) focus_ = -1;
  else if (focus_ > index) --focus_;
  if (anchor_ >= int(items_.size())) anchor_ = -1;
  top_ = std::clamp(top_, 0, std::max(0, int(items_.size()) - 1));
  Invalidate();
  return true;
}

bool ListView::DeleteAllItems() {
  items_.clear();
  focus_ = anchor_ = -1;
  top_ = 0;
  Invalidate();
  return true;
}

bool ListView::SetItemText(int index, int subItem, const std::string& text) {
  if (index < 0 || index >= int(items_.size()) || subItem < 0) return false;
  auto& cells = items_[index].cells;
  if (subItem >= int(cells.size())) cells.resize(std::size_t(subItem) + 1);
  cells[subItem] = text;
  Invalidate();
  return true;
}

std::string ListView::GetItemText(int index, int subItem) const {
  if (index < 0 || index >= int(items_.size()) || subItem < 0) return {};
  const auto& cells = items_[index].cells;
  return subItem < int(cells.size()) ? cells[subItem] : std::string();
}

bool ListView::SetItemData(int index, LPARAM data) {
  if (index < 0 || index >= int(items_.size())) return false;
  items_[index].data = data;
  return true;
}

LPARAM ListView::GetItemData(int index) const {
  return index >= 0 && index < int(items_.size()) ? items_[index].data : 0;
}

void ListView::ChangeState(int index, UINT state, UINT mask) {
  Item& it = items_[index];
  UINT old = it.state;
  it.state = (old & ~mask) | (state & mask);
  if (it.state == old) return;
  if (it.state & LVIS_FOCUSED) {
    if (focus_ >= 0 && focus_ != index && focus_ < int(items_.size())) {
      items_[focus_].state &= ~LVIS_FOCUSED;
    }
    focus_ = index;
  } else if (focus_ == index) {
    focus_ = -1;
  }
  Invalidate();
  NMLISTVIEW nm;
  nm.iItem = index;
  nm.uNewState = it.state;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = it.data;
  Notify(nm.hdr, LVN_ITEMCHANGED);
}

bool ListView::SetItemState(int index, UINT state, UINT mask) {
  if (index == -1) {
    for (int i = 0; i < int(items_.size()); ++i) ChangeState(i, state, mask);
    return true;
  }
  if (index < 0 || index >= int(items_.size())) return false;
  // One selection at most in single-selection mode.
  if ((Style() & LVS_SINGLESEL) && (mask & state & LVIS_SELECTED))
    for (int i = 0; i < int(items_.size()); ++i)
      if (i != index && (items_[i].state & LVIS_SELECTED)) ChangeState(i, 0, LVIS_SELECTED);
  ChangeState(index, state, mask);
  return true;
}

UINT ListView::GetItemState(int index, UINT mask) const {
  return index >= 0 && index < int(items_.size()) ? items_[index].state & mask : 0;
}

bool ListView::GetCheck(int index) const {
  return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

bool ListView::SetCheck(int index, bool checked) {
  return SetItemState(index, checked ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

int ListView::GetNextItem(int start, int flags) const {
  for (int i = std::max(0, start + 1); i < int(items_.size()); ++i)
    if (!(flags & LVNI_SELECTED) || (items_[i].state & LVIS_SELECTED)) return i;
  return -1;
}

int ListView::GetSelectedCount() const {
  return int(std::count_if(items_.begin(), items_.end(),
                           [](const Item& it) { return it.state & LVIS_SELECTED; }));
}

bool ListView::SortItems(const ListCompare& compare, LPARAM param) {
  if (!compare) return false;
  bool hadFocus = focus_ >= 0;
  std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
    return compare(a.data, b.data, param) < 0;
  });
  focus_ = -1;
  for (int i = 0; hadFocus && i < int(items_.size()); ++i)
    if (items_[i].state & LVIS_FOCUSED) focus_ = i;
  Invalidate();
  return true;
}

int ListView::GetCountPerPage() const {
  RECT r;
  GetClientRect(hwnd(), &r);
  return std::max(1, (Height(r) - kHeaderHeight) / kRowHeight);
}

bool ListView::EnsureVisible(int index) {
  if (index < 0 || index >= int(items_.size())) return false;
  int page = GetCountPerPage();
  if (index < top_) top_ = index;
  else if (index >= top_ + page) top_ = index - page + 1;
  Invalidate();
  return true;
}

RECT ListView::CheckBoxRect(const RECT& row) const {
  int top = row.top + (Height(row) - 13) / 2;
  return {row.left + 4, top, row.left + 17, top + 13};
}

bool ListView::GetItemRect(int index, RECT* r, int code) const {
  if (index < 0 || index >= int(items_.size()) || !r) return false;
  int total = std::accumulate(columns_.begin(), columns_.end(), 0,
                              [](int s, const Column& c) { return s + c.width; });
  *r = {0, RowTop(index), total, RowTop(index) + kRowHeight};
  if (code == LVIR_LABEL) {
    r->right = GetColumnWidth(0);
    if (HasChecks()) r->left = CheckBoxRect(*r).right + 2;
  }
  return true;
}

bool ListView::GetSubItemRect(int index, int subItem, int code, RECT* r) const {
  if (subItem < 0 || subItem >= int(columns_.size()) || !GetItemRect(index, r, LVIR_BOUNDS)) return false;
  if (subItem == 0 && code == LVIR_BOUNDS) return true;  // column 0's bounds are the row's
  int x = 0;
  for (int c = 0; c < subItem; ++c) x += columns_[c].width;
  r->left = x;
  r->right = x + columns_[subItem].width;
  return true;
}

int ListView::HitTest(ListHit& hit) const {
  hit.iItem = -1;
  hit.iSubItem = 0;
  hit.flags = LVHT_NOWHERE;
  if (hit.pt.y < kHeaderHeight) return -1;
  int index = top_ + (hit.pt.y - kHeaderHeight) / kRowHeight;
  if (index >= int(items_.size())) return -1;
  RECT row;
  GetItemRect(index, &row, LVIR_BOUNDS);
  if (hit.pt.x < row.left || hit.pt.x >= row.right) return -1;
  hit.iItem = index;
  int x = 0;
  for (int c = 0; c < int(columns_.size()); ++c) {
    if (hit.pt.x >= x && hit.pt.x < x + columns_[c].width) hit.iSubItem = c;
    x += columns_[c].width;
  }
  // Rows have no icons: anywhere but the check box is the label (of the row or a cell).
  hit.flags = HasChecks() && Contains(CheckBoxRect(row), hit.pt) ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
  return index;
}

void ListView::MoveFocus(int index) {
  if (index < 0 || index >= int(items_.size())) return;
  SetItemState(-1, 0, LVIS_SELECTED);
  SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  anchor_ = index;
  EnsureVisible(index);
}

void ListView::ClickRow(int index, UINT keys) {
  const bool multi = !(Style() & LVS_SINGLESEL);
  if (multi && (keys & MK_CONTROL)) {
    SetItemState(index, (items_[index].state ^ LVIS_SELECTED) | LVIS_FOCUSED,
                 LVIS_SELECTED | LVIS_FOCUSED);
    anchor_ = index;
  } else if (multi && (keys & MK_SHIFT) && anchor_ >= 0) {
    int lo = std::min(anchor_, index), hi = std::max(anchor_, index);
    for (int i = 0; i < int(items_.size()); ++i)
      ChangeState(i, i >= lo && i <= hi ? LVIS_SELECTED : 0, LVIS_SELECTED);
    ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    MoveFocus(index);
  }
}

LRESULT ListView::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      Control::OnMessage(WM_LBUTTONDOWN, wp, lp);
      ListHit hit;
      hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (hit.pt.y < kHeaderHeight) {
        if (msg == WM_LBUTTONDOWN && !(Style() & LVS_NOSORTHEADER)) {
          int x = 0;
          for (int c = 0; c < int(columns_.size()); x += columns_[c].width, ++c) {
            if (hit.pt.x >= x && hit.pt.x < x + columns_[c].width) {
              NMLISTVIEW nm;
              nm.iSubItem = c;
              Notify(nm.hdr, LVN_COLUMNCLICK);
            }
          }
        }
        return 0;
      }
      int index = HitTest(hit);
      if (index >= 0) {
        if (msg == WM_LBUTTONDOWN && (hit.flags & LVHT_ONITEMSTATEICON)) SetCheck(index, !GetCheck(index));
        else ClickRow(index, UINT(wp));
      }
      NMLISTVIEW nm;
      nm.iItem = index;
      nm.iSubItem = hit.iSubItem;
      nm.ptAction = hit.pt;
      Notify(nm.hdr, msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK);
      return 0;
    }
    case WM_MOUSEWHEEL:
      top_ = std::clamp(top_ - SHORT(HIWORD(wp)) / WHEEL_DELTA * 3, 0,
                        std::max(0, int(items_.size()) - GetCountPerPage()));
      Invalidate();
      return 0;
    case WM_KEYDOWN: {
      int n = int(items_.size());
      int page = GetCountPerPage();
      int at = focus_ < 0 ? 0 : focus_;
      switch (wp) {
        case VK_UP: MoveFocus(std::max(0, at - 1)); break;
        case VK_DOWN: MoveFocus(focus_ < 0 ? 0 : std::min(n - 1, at + 1)); break;
        case VK_HOME: MoveFocus(0); break;
        case VK_END: MoveFocus(n - 1); break;
        case VK_PRIOR: MoveFocus(std::max(0, at - page)); break;
        case VK_NEXT: MoveFocus(std::min(n - 1, at + page)); break;
        case VK_SPACE:
          if (HasChecks() && focus_ >= 0) SetCheck(focus_, !GetCheck(focus_));
          break;
        default: break;
      }
      return 0;
    }
    default:
      return Control::OnMessage(msg, wp, lp);
  }
}

LRESULT ListView::CustomDraw(DWORD stage, HDC dc, const RECT& r, int item, NMLVCUSTOMDRAW* out) {
  NMLVCUSTOMDRAW cd;
  if (out) cd = *out;
  cd.nmcd.dwDrawStage = stage;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = r;
  if (item >= 0) {
    cd.nmcd.dwItemSpec = DWORD_PTR(item);
    cd.nmcd.lItemlParam = items_[item].data;
    cd.nmcd.uItemState = ((items_[item].state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                         ((items_[item].state & LVIS_FOCUSED) && Focused() ? CDIS_FOCUS : 0);
  }
  LRESULT answer = Notify(cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (out) *out = cd;
  return answer;
}

void ListView::PaintHeader(HDC dc, const RECT& client) {
  RECT bar{client.left, client.top, client.right, client.top + kHeaderHeight};
  theme::Fill(dc, bar, theme::kHeader);
  int x = client.left;
  for (int c = 0; c < int(columns_.size()); ++c) {
    RECT cell{x, bar.top, x + columns_[c].width, bar.bottom};
    x = cell.right;
    if (Width(cell) <= 0) continue;
    RECT t = Inflated(cell, -6, 0);
    if (c == sortColumn_) {
      RECT mark{t.right - 10, t.top, t.right, t.bottom};
      theme::Arrow(dc, mark, sortAscending_ ? 0 : 1, theme::kText);
      t.right -= 12;
    }
    UINT align = columns_[c].format == LVCFMT_RIGHT ? DT_RIGHT : columns_[c].format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    theme::Text(dc, columns_[c].text, t, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, theme::kText, Font());
    RECT sep{cell.right - 1, bar.top + 4, cell.right, bar.bottom - 4};
    theme::Fill(dc, sep, theme::kBorder);
  }
  RECT line{bar.left, bar.bottom - 1, bar.right, bar.bottom};
  theme::Fill(dc, line, theme::kBorder);
}

void ListView::PaintRow(HDC dc, int index, const RECT& row, bool customItems) {
  const Item& it = items_[index];
  const bool selected = (it.state & LVIS_SELECTED) && (Focused() || (Style() & LVS_SHOWSELALWAYS));
  if (Style() & LVS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTVIEW;
    dis.itemID = UINT(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ((it.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                    ((it.state & LVIS_FOCUSED) && Focused() ? ODS_FOCUS : 0) |
                    (Enabled() ? 0 : ODS_DISABLED);
    dis.hDC = dc;
    dis.rcItem = row;
    dis.itemData = UINT_PTR(it.data);
    DrawItemByOwner(dis);
    return;
  }
  NMLVCUSTOMDRAW cd;
  cd.clrText = selected ? theme::kAccentText : theme::kText;
  cd.clrTextBk = selected ? theme::kAccent : theme::kField;
  LRESULT answer = CDRF_DODEFAULT;
  if (customItems) {
    answer = CustomDraw(CDDS_ITEMPREPAINT, dc, row, index, &cd);
    if (answer & CDRF_SKIPDEFAULT) return;
  }
  const bool fullRow = exStyle_ & LVS_EX_FULLROWSELECT;
  RECT fill = row;
  if (!fullRow) GetItemRect(index, &fill, LVIR_LABEL);
  theme::Fill(dc, fill, cd.clrTextBk);
  if (HasChecks()) theme::CheckBox(dc, CheckBoxRect(row), GetCheck(index), Enabled());
  int x = row.left;
  for (int c = 0; c < int(columns_.size()); ++c) {
    RECT cell{x, row.top, x + columns_[c].width, row.bottom};
    x = cell.right;
    if (c == 0 && HasChecks()) cell.left = CheckBoxRect(row).right + 2;
    RECT t = Inflated(cell, -6, 0);
    UINT align = columns_[c].format == LVCFMT_RIGHT ? DT_RIGHT : columns_[c].format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    COLORREF color = (c == 0 || fullRow) ? cd.clrText : theme::kText;
    theme::Text(dc, c < int(it.cells.size()) ? it.cells[c] : "", t,
                align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, color, Font());
  }
  if ((it.state & LVIS_FOCUSED) && Focused()) theme::FocusFrame(dc, fill);
  if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_ITEMPOSTPAINT, dc, row, index, &cd);
}

void ListView::Paint(HDC dc, const RECT& client) {
  PaintBackground(dc, client, WM_CTLCOLOREDIT, theme::kField);
  LRESULT answer = (Style() & LVS_OWNERDRAWFIXED) ? CDRF_DODEFAULT : CustomDraw(CDDS_PREPAINT, dc, client, -1);
  if (answer & CDRF_SKIPDEFAULT) return;
  int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top + kHeaderHeight, client.right, client.bottom);
  for (int i = top_; i < int(items_.size()) && RowTop(i) < client.bottom; ++i) {
    RECT row;
    GetItemRect(i, &row, LVIR_BOUNDS);
    PaintRow(dc, i, row, answer & CDRF_NOTIFYITEMDRAW);
  }
  // A plain bar when the rows do not fit.
  int page = GetCountPerPage(), n = int(items_.size());
  if (n > page) {
    RECT track{client.right - kScrollBarWidth, client.top + kHeaderHeight, client.right, client.bottom};
    theme::Fill(dc, track, theme::kFace);
    int h = Height(track);
    RECT thumb{track.left + 2, track.top + h * top_ / n, track.right - 2, track.top + h * std::min(n, top_ + page) / n};
    theme::Fill(dc, thumb, theme::kBorder);
  }
  RestoreDC(dc, saved);
  PaintHeader(dc, client);
  theme::Frame(dc, client, Focused() ? theme::kAccent : theme::kBorder);
  if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_POSTPAINT, dc, client, -1);
}

}  // namespace ctl
