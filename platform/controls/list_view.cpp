/*
 * A report-style list: rows of text cells under a header child window that owns the columns, their
 * widths and formats. The rows live in items_, with focus_, anchor_, top_ and scrollX_ as indexes
 * and offsets that changes must keep valid. Input ends in SetItemState or ChangeState, which
 * notifies the parent, and scrolling in ScrollTo, which calls SyncBars and through it
 * LayoutHeader. Painting asks GetItemRect for the same geometry that HitTest uses, so what is
 * drawn and what is clicked agree. The header reports back through HeaderNotice.
 */
#include "platform/controls/list_view.h"

#include <strings.h>
#include <algorithm>
#include <utility>

#include "platform/controls/geometry.h"
#include "platform/controls/scroll_bar.h"

namespace ctl {

namespace {
// The state image number sits in bits 12 to 15 of an item's state: 1 is an empty check box, 2 a
// ticked one, and 0 means no state image.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr int kLineWidth = 16;  // pixels one step of the horizontal bar moves
}  // namespace

void ListView::CreateHeader() {
  RECT client;
  GetClientRect(hwnd(), &client);
  header_ =
      CreateWindowEx(0, WC_HEADER, "", WS_CHILD | HDS_HORZ, 0, 0, Width(client), Header::kHeight, hwnd(), 0, nullptr);
  // The complement differs from the style in all bits, so both blocks in FollowStyle see their bit
  // as changed.
  followedStyle_ = ~Style();  // so that FollowStyle sets everything
  FollowStyle();
}

// Carries the list's header styles over to the header window. OnMessage calls it ahead of each
// message, so a style bit changed from outside takes effect with the next message, without a
// notice of its own.
void ListView::FollowStyle() {
  const DWORD style = Style();
  if (!header_ || style == followedStyle_) return;
  const DWORD changed = style ^ followedStyle_;
  // Stored before the header is touched: the calls below can send messages back to this window,
  // and a nested call must find nothing left to do.
  followedStyle_ = style;
  if (changed & LVS_NOSORTHEADER) {
    DWORD h = DWORD(GetWindowLong(header_, GWL_STYLE));
    // Without sorting the header loses its button look; HeaderNotice separately holds back
    // LVN_COLUMNCLICK.
    h = (style & LVS_NOSORTHEADER) ? h & ~HDS_BUTTONS : h | HDS_BUTTONS;
    SetWindowLong(header_, GWL_STYLE, LONG(h));
  }
  if (changed & LVS_NOCOLUMNHEADER) {
    DWORD h = DWORD(GetWindowLong(header_, GWL_STYLE));
    h = (style & LVS_NOCOLUMNHEADER) ? h | HDS_HIDDEN : h & ~HDS_HIDDEN;
    SetWindowLong(header_, GWL_STYLE, LONG(h));
    ShowWindow(header_, (style & LVS_NOCOLUMNHEADER) ? SW_HIDE : SW_SHOWNA);
    LayoutHeader();
    Invalidate();
  }
}

// The header answers HDM_LAYOUT with the place it wants in the client area. It is then moved left
// by scrollX_ and widened by the same amount, so its right end stays put: with scrollX_ 40 and
// width 300 it runs from -40 to 300.
void ListView::LayoutHeader() {
  if (!header_) return;
  RECT area;
  GetClientRect(hwnd(), &area);
  WINDOWPOS pos;
  HDLAYOUT layout{&area, &pos};
  SendMessage(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  // The header scrolls sideways with the cells.
  SetWindowPos(header_, nullptr, pos.x - scrollX_, pos.y, pos.cx + scrollX_, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Brings both scroll positions back into range and then sets both bars and the header to match.
// Call it after anything that changes the number of rows, the column widths or the client size.
void ListView::SyncBars() {
  if (!hwnd() || syncingBars_) return;
  // Setting a bar can resize the client area and bring a WM_SIZE, which calls SyncBars again; the
  // flag stops that recursion.
  syncingBars_ = true;
  // Twice: a bar that comes or goes changes the room the other one has.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client;
    GetClientRect(hwnd(), &client);
    top_ = std::clamp(top_, 0, std::max(0, int(items_.size()) - GetCountPerPage()));
    SCROLLINFO v;
    v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    v.nMax = std::max(0, int(items_.size()) - 1);
    v.nPage = UINT(GetCountPerPage());
    v.nPos = top_;
    SetScrollInfo(hwnd(), SB_VERT, &v, TRUE);
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, TotalWidth() - Width(client)));
    SCROLLINFO h;
    h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Ranges are inclusive. Columns 500 wide in a client of 300 give nMax 499 and page 300, so the
    // bar's last position is 499 - 300 + 1 = 200, the same limit as the clamp on scrollX_.
    h.nMax = std::max(0, TotalWidth() - 1);
    h.nPage = UINT(std::max(0, Width(client)));
    h.nPos = scrollX_;
    SetScrollInfo(hwnd(), SB_HORZ, &h, TRUE);
  }
  syncingBars_ = false;
  // Done last, since the header's place depends on the final scrollX_ and on the client area the
  // bars have left.
  LayoutHeader();
}

// Both targets are clamped before the comparison, so scrolling on at an end causes no repaint.
// Callers may therefore pass values out of range, as the wheel and arrow keys do.
void ListView::ScrollTo(int top, int x) {
  RECT client;
  GetClientRect(hwnd(), &client);
  top = std::clamp(top, 0, std::max(0, int(items_.size()) - GetCountPerPage()));
  x = std::clamp(x, 0, std::max(0, TotalWidth() - Width(client)));
  if (top == top_ && x == scrollX_) return;
  top_ = top;
  scrollX_ = x;
  Invalidate();
  SyncBars();
}

void ListView::Scrolled(int bar, WORD code, int thumb) {
  const bool vert = bar == SB_VERT;
  RECT client;
  GetClientRect(hwnd(), &client);
  const int at = vert ? top_ : scrollX_;
  const int line = vert ? 1 : kLineWidth;
  const int page = vert ? GetCountPerPage() : Width(client);
  // Vertical positions count rows, horizontal ones pixels. An empty answer means the code asks for
  // no movement.
  auto to = ScrollTarget(code, thumb, at, line, page, vert ? int(items_.size()) : TotalWidth());
  if (!to) return;
  if (vert) ScrollTo(*to, scrollX_);
  else ScrollTo(top_, *to);
}

// Where the rows start: below the header, or at the top without one.
int ListView::HeaderHeight() const {
  if (!header_ || !IsWindowVisible(header_)) return 0;
  RECT r;
  GetWindowRect(header_, &r);
  // The header's bottom edge is taken from its window in screen coordinates and turned into client
  // ones, so this reflects where the header is now.
  POINT bottom{0, r.bottom};
  ScreenToClient(hwnd(), &bottom);
  return bottom.y;
}

int ListView::GetColumnCount() const {
  Header* h = Columns();
  return h ? h->GetItemCount() : 0;
}

// The offset is in unscrolled coordinates; callers take scrollX_ off themselves. Passing the
// column count gives the total width.
int ListView::ColumnLeft(int column) const {
  int x = 0;
  for (int c = 0; c < column; ++c) x = Advance(x, GetColumnWidth(c));
  return x;
}

int ListView::TotalWidth() const { return ColumnLeft(GetColumnCount()); }

int ListView::InsertColumn(int index, const std::string& text, int format, int width) {
  Header* h = Columns();
  if (!h) return -1;
  HDITEM item;
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = const_cast<char*>(text.c_str());
  item.cxy = ClampItemWidth(width);
  item.fmt = format | HDF_STRING;
  index = h->InsertItem(index, item);
  // Cells to the right move along with their columns. A first column at index 0 inserts nothing,
  // because a row has one cell even when it was added before any column. A row shorter than index
  // is left alone, as missing cells read as empty text.
  for (Item& it : items_)
    if (index > 0 && index <= int(it.cells.size())) it.cells.insert(it.cells.begin() + index, "");
  Invalidate();
  SyncBars();
  return index;
}

bool ListView::DeleteColumn(int index) {
  Header* h = Columns();
  // The header checks the index, and the cells are touched only once it has agreed, so rows and
  // columns stay in step.
  if (!h || !h->DeleteItem(index)) return false;
  for (Item& it : items_)
    if (index < int(it.cells.size())) it.cells.erase(it.cells.begin() + index);
  Invalidate();
  SyncBars();
  return true;
}

int ListView::GetColumnWidth(int index) const {
  Header* h = Columns();
  return h ? h->ItemWidth(index) : 0;
}

bool ListView::SetColumnWidth(int index, int width) {
  Header* h = Columns();
  HDITEM item;
  item.mask = HDI_WIDTH;
  item.cxy = ClampItemWidth(width);
  return h && h->SetItem(index, item);  // the header's HDN_ITEMCHANGED repaints the rows
}

// Clears the arrows on the other columns too, so at most one column is marked; a column of -1
// removes the mark altogether. Columns whose format stays the same are not set again, which spares
// needless header notices.
void ListView::SetSortMark(int column, bool ascending) {
  Header* h = Columns();
  for (int c = 0; h && c < h->GetItemCount(); ++c) {
    HDITEM item;
    item.mask = HDI_FORMAT;
    item.fmt = h->ItemFormat(c) & ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c == column) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
    if (item.fmt != h->ItemFormat(c)) h->SetItem(c, item);
  }
}

HIMAGELIST ListView::SetImageList(HIMAGELIST list, int which) {
  HIMAGELIST* slot = which == LVSIL_SMALL ? &smallImages_ : which == LVSIL_STATE ? &stateImages_ : nullptr;
  if (!slot) return nullptr;
  // The previous list is handed back and not destroyed here, so it remains the caller's to free.
  HIMAGELIST old = std::exchange(*slot, list);
  Invalidate();
  return old;
}

HIMAGELIST ListView::GetImageList(int which) const {
  return which == LVSIL_SMALL ? smallImages_ : which == LVSIL_STATE ? stateImages_ : nullptr;
}

int ListView::GetStringWidth(const std::string& text) const {
  HDC dc = CreateCompatibleDC(nullptr);
  // Measured in the list's own font; a fresh DC would use its default font and give another width.
  SelectObject(dc, Font());
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
  DeleteDC(dc);
  return size.cx;
}

void ListView::SetBkColor(COLORREF c) {
  bk_ = c;
  Invalidate();
}

void ListView::SetTextColor(COLORREF c) {
  text_ = c;
  Invalidate();
}

void ListView::SetTextBkColor(COLORREF c) {
  textBk_ = c;
  Invalidate();
}

void ListView::SetExtendedStyle(DWORD style) {
  // Read before exStyle_ changes, so that switching check boxes on can be told from their being on
  // already.
  bool checksBefore = HasChecks();
  // Flat bars are the same window bars in their flatter look.
  if ((style ^ exStyle_) & LVS_EX_FLATSB) {
    if (style & LVS_EX_FLATSB) InitializeFlatSB(hwnd());
    else UninitializeFlatSB(hwnd());
  }
  exStyle_ = style;
  // Rows that existed before get an empty box. Rows that already have a state image keep it, so
  // ticks survive switching the boxes off and on again.
  if (HasChecks() && !checksBefore)
    for (Item& it : items_)
      if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= kUnchecked;
  Invalidate();
}

int ListView::InsertItem(int index, const std::string& text, LPARAM data) {
  // In a sorted list the index passed in is ignored. The binary search compares first cells
  // without regard to case and puts equal texts after each other, so the rows must already be in
  // that order.
  if (Style() & LVS_SORTASCENDING) {
    index = int(std::upper_bound(items_.begin(), items_.end(), text,
                                 [](const std::string& t, const Item& it) {
                                   return ::strcasecmp(t.c_str(), it.cells[0].c_str()) < 0;
                                 }) -
                items_.begin());
  } else if (index < 0 || index > int(items_.size())) {
    index = int(items_.size());
  }
  Item item;
  // At least one cell is made even without columns, because the label is stored in cells[0].
  item.cells.assign(std::size_t(std::max(1, GetColumnCount())), "");
  item.cells[0] = text;
  item.data = data;
  if (HasChecks()) item.state = kUnchecked;
  items_.insert(items_.begin() + index, std::move(item));
  // Focus and anchor are indexes, so they move along with the rows pushed down.
  if (focus_ >= index) ++focus_;
  if (anchor_ >= index) ++anchor_;
  Invalidate();
  SyncBars();
  return index;
}

bool ListView::DeleteItem(int index) {
  if (index < 0 || index >= int(items_.size())) return false;
  items_.erase(items_.begin() + index);
  // A deleted row takes the focus with it; otherwise focus_ follows its row up by one.
  if (focus_ == index) focus_ = -1;
  else if (focus_ > index) --focus_;
  if (anchor_ >= int(items_.size())) anchor_ = -1;
  Invalidate();
  SyncBars();
  return true;
}

bool ListView::DeleteAllItems() {
  items_.clear();
  focus_ = anchor_ = -1;
  top_ = 0;
  Invalidate();
  SyncBars();
  return true;
}

bool ListView::SetItemText(int index, int subItem, const std::string& text) {
  if (index < 0 || index >= int(items_.size()) || subItem < 0) return false;
  auto& cells = items_[index].cells;
  // Writing to a cell the row lacks fills the gap with empty ones: sub-item 3 in a row of one cell
  // makes four. The column itself need not exist.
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

bool ListView::SetItemImage(int index, int image) {
  if (index < 0 || index >= int(items_.size())) return false;
  items_[index].image = image;
  Invalidate();
  return true;
}

int ListView::GetItemImage(int index) const {
  return index >= 0 && index < int(items_.size()) ? items_[index].image : -1;
}

// Replaces just the state bits named in mask and tells the parent. The index is not checked here,
// so callers must pass a valid one. From 0x2001, state 2 with mask 2 gives 0x2003: the row is
// selected and keeps its focus and its tick.
void ListView::ChangeState(int index, UINT state, UINT mask) {
  Item& it = items_[index];
  UINT old = it.state;
  it.state = (old & ~mask) | (state & mask);
  // No change, no notice: the parent hears LVN_ITEMCHANGED only for real changes.
  if (it.state == old) return;
  if (it.state & LVIS_FOCUSED) {
    // One row has the focus at a time. The row losing it has its bit cleared directly, without a
    // notice of its own.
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
  // Sent last, when the state and focus_ are already updated, so a handler that asks the list sees
  // the new values.
  Notify(nm.hdr, LVN_ITEMCHANGED);
}

bool ListView::SetItemState(int index, UINT state, UINT mask) {
  if (index == -1) {
    // The size is read again on each pass, because the notice sent for a row may lead the parent
    // to change the list.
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

bool ListView::GetCheck(int index) const { return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2; }

bool ListView::SetCheck(int index, bool checked) {
  return SetItemState(index, checked ? kChecked : kUnchecked, LVIS_STATEIMAGEMASK);
}

int ListView::GetNextItem(int start, int flags) const {
  // The search starts after start, so -1 begins at row 0, and it does not wrap. Passing the last
  // answer back in walks through the matches.
  for (int i = std::max(0, start + 1); i < int(items_.size()); ++i)
    if (!(flags & LVNI_SELECTED) || (items_[i].state & LVIS_SELECTED)) return i;
  return -1;
}

int ListView::GetSelectedCount() const {
  return int(std::count_if(items_.begin(), items_.end(), [](const Item& it) { return it.state & LVIS_SELECTED; }));
}

bool ListView::SortItems(const ListCompare& compare, LPARAM param) {
  if (!compare) return false;
  bool hadFocus = focus_ >= 0;
  // The callback compares the data values of two items, not their texts or indexes. Items it calls
  // equal keep their order.
  std::stable_sort(items_.begin(), items_.end(),
                   [&](const Item& a, const Item& b) { return compare(a.data, b.data, param) < 0; });
  // Sorting moves the rows but not focus_, so the focused row is found again by its state bit.
  focus_ = -1;
  for (int i = 0; hadFocus && i < int(items_.size()); ++i)
    if (items_[i].state & LVIS_FOCUSED) focus_ = i;
  Invalidate();
  return true;
}

int ListView::GetCountPerPage() const {
  RECT r;
  GetClientRect(hwnd(), &r);
  // Counts whole rows below the header, so a row cut off at the bottom is left out. The minimum of
  // 1 keeps paging and clamping meaningful in a tiny window.
  return std::max(1, (Height(r) - HeaderHeight()) / kRowHeight);
}

bool ListView::EnsureVisible(int index) {
  if (index < 0 || index >= int(items_.size())) return false;
  int page = GetCountPerPage();
  if (index < top_) ScrollTo(index, scrollX_);
  else if (index >= top_ + page) ScrollTo(index - page + 1, scrollX_);
  return true;
}

RECT ListView::CheckBoxRect(const RECT& row) const {
  // The box is 13 pixels square and centred in the row; in a row 20 high it starts 3 pixels down.
  int top = row.top + (Height(row) - 13) / 2;
  return {row.left + 4, top, row.left + 17, top + 13};
}

// Gives the x where the state image's area ends and the small picture begins. A state image list
// takes precedence over check boxes: pictures 16 wide end at row.left + 20, a check box at
// row.left + 19.
int ListView::StateRight(const RECT& row) const {
  if (stateImages_) {
    int cx = 0;
    ImageList_GetIconSize(stateImages_, &cx, nullptr);
    return row.left + 2 + cx + 2;
  }
  return HasChecks() ? CheckBoxRect(row).right + 2 : row.left;
}

// Rectangles are in client coordinates, already scrolled both ways, so a row scrolled out of view
// gets one outside the client area. A code not handled below leaves the full row in r.
bool ListView::GetItemRect(int index, RECT* r, int code) const {
  if (index < 0 || index >= int(items_.size()) || !r) return false;
  *r = {-scrollX_, RowTop(index), TotalWidth() - scrollX_, RowTop(index) + kRowHeight};
  if (code == LVIR_BOUNDS) return true;
  // Column 0 holds the state image, the small picture (empty without a small image list)
  // and the label.
  int cx = 0;
  if (smallImages_) ImageList_GetIconSize(smallImages_, &cx, nullptr);
  RECT icon{StateRight(*r), r->top, StateRight(*r) + cx, r->bottom};
  // With no state image, a picture 16 wide and column 0 at 100, the icon spans 0 to 16 and the
  // label 18 to 100. The max keeps the label's right edge from falling left of the picture when
  // the column is very narrow.
  RECT label{icon.right + (cx ? 2 : 0), r->top, std::max(icon.right, r->left + GetColumnWidth(0)), r->bottom};
  if (code == LVIR_ICON) *r = icon;
  else if (code == LVIR_LABEL) *r = label;
  else if (code == LVIR_SELECTBOUNDS) *r = {icon.left, r->top, label.right, r->bottom};
  return true;
}

bool ListView::GetSubItemRect(int index, int subItem, int code, RECT* r) const {
  if (subItem < 0 || subItem >= GetColumnCount() || !GetItemRect(index, r, LVIR_BOUNDS)) return false;
  if (subItem == 0) return code == LVIR_BOUNDS || GetItemRect(index, r, code);  // column 0's bounds are the row's
  // Cells other than the first have no picture, so code makes no difference to them and the answer
  // is the whole cell.
  r->left += ColumnLeft(subItem);
  r->right = Advance(r->left, GetColumnWidth(subItem));
  return true;
}

int ListView::HitTest(ListHit& hit) const {
  // Set up front as a miss, so the early returns below leave hit consistent.
  hit.iItem = -1;
  hit.iSubItem = 0;
  hit.flags = LVHT_NOWHERE;
  if (hit.pt.y < HeaderHeight()) return -1;
  int index = top_ + (hit.pt.y - HeaderHeight()) / kRowHeight;
  if (index >= int(items_.size())) return -1;
  RECT row;
  GetItemRect(index, &row, LVIR_BOUNDS);
  if (hit.pt.x < row.left || hit.pt.x >= row.right) return -1;
  hit.iItem = index;
  int x = -scrollX_;
  for (int c = 0; c < GetColumnCount(); ++c) {
    // Half-open ranges: a point on the border between two columns belongs to the right one, and a
    // column of width 0 is never hit.
    if (hit.pt.x >= x && hit.pt.x < Advance(x, GetColumnWidth(c))) hit.iSubItem = c;
    x = Advance(x, GetColumnWidth(c));
  }
  // Anywhere but the state image and the picture is the label (of the row or a cell).
  RECT icon;
  GetItemRect(index, &icon, LVIR_ICON);
  if ((stateImages_ || HasChecks()) && hit.pt.x < StateRight(row)) hit.flags = LVHT_ONITEMSTATEICON;
  else if (Contains(icon, hit.pt)) hit.flags = LVHT_ONITEMICON;
  else hit.flags = LVHT_ONITEMLABEL;
  return index;
}

// Makes one row the whole selection, as a plain click or an arrow key does. An index out of range
// is ignored, which is what lets the key handler call it on an empty list.
void ListView::MoveFocus(int index) {
  if (index < 0 || index >= int(items_.size())) return;
  // This also deselects the target itself, so moving to a row already selected sends the parent a
  // deselect and then a select.
  SetItemState(-1, 0, LVIS_SELECTED);
  SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  anchor_ = index;
  EnsureVisible(index);
}

void ListView::ClickRow(int index, UINT keys) {
  const bool multi = !(Style() & LVS_SINGLESEL);
  if (multi && (keys & MK_CONTROL)) {
    // The XOR flips the selected bit while the OR sets the focus: a selected row ends up focused
    // but not selected, and the other rows keep their state.
    SetItemState(index, (items_[index].state ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    anchor_ = index;
  } else if (multi && (keys & MK_SHIFT) && anchor_ >= 0) {
    // The anchor stays where it is, so a further shift-click spans a new range from the same row.
    // With anchor 5, clicking 2 selects 2 to 5, and clicking 8 next selects 5 to 8.
    int lo = std::min(anchor_, index), hi = std::max(anchor_, index);
    for (int i = 0; i < int(items_.size()); ++i) ChangeState(i, i >= lo && i <= hi ? LVIS_SELECTED : 0, LVIS_SELECTED);
    ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    MoveFocus(index);
  }
}

LRESULT ListView::HeaderNotice(WPARAM wp, NMHDR* hdr) {
  auto* nm = reinterpret_cast<NMHEADER*>(hdr);
  if (hdr->code == HDN_ITEMCLICK && !(Style() & LVS_NOSORTHEADER)) {
    NMLISTVIEW col;
    col.iSubItem = nm->iItem;
    Notify(col.hdr, LVN_COLUMNCLICK);
  }
  // A width change alters the total width, so the horizontal range must follow along with the
  // rows.
  if (hdr->code == HDN_ITEMCHANGED) {
    Invalidate();
    SyncBars();
  }
  // Every header notice also goes on to the list's parent, which may refuse changes.
  HWND parent = GetParent(hwnd());
  // The notice is passed on unaltered, still naming the header as sender, and the parent's answer
  // goes back to the header. Without a parent the answer is 0.
  return parent ? SendMessage(parent, WM_NOTIFY, wp, reinterpret_cast<LPARAM>(hdr)) : 0;
}

LRESULT ListView::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  FollowStyle();
  switch (msg) {
    case WM_CREATE: CreateHeader(); return 0;
    case WM_SIZE: SyncBars(); return 0;
    case WM_VSCROLL:
    // The thumb position is 16 bits wide in the message and is read as signed.
    case WM_HSCROLL: Scrolled(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wp), SHORT(HIWORD(wp))); return 0;
    case WM_SETFONT:
      if (header_) SendMessage(header_, WM_SETFONT, wp, lp);
      return Control::OnMessage(msg, wp, lp);
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr && header_ && hdr->hwndFrom == header_) return HeaderNotice(wp, hdr);
      return Control::OnMessage(msg, wp, lp);
    }
    case WM_DRAWITEM:
      // An owner-drawn header item: its owner is the list's parent.
      if (HWND parent = GetParent(hwnd())) return SendMessage(parent, msg, wp, lp);
      return 0;
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(header_);
    case LVM_SETBKCOLOR: SetBkColor(COLORREF(lp)); return TRUE;
    case LVM_SETTEXTCOLOR: SetTextColor(COLORREF(lp)); return TRUE;
    case LVM_SETTEXTBKCOLOR: SetTextBkColor(COLORREF(lp)); return TRUE;
    case LVM_GETBKCOLOR: return LRESULT(bk_);
    case LVM_GETTEXTCOLOR: return LRESULT(text_);
    case LVM_GETTEXTBKCOLOR: return LRESULT(textBk_);
    case LVM_SETIMAGELIST: return reinterpret_cast<LRESULT>(SetImageList(reinterpret_cast<HIMAGELIST>(lp), int(wp)));
    case LVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(GetImageList(int(wp)));
    case LVM_GETITEMCOUNT: return GetItemCount();
    case LVM_GETSTRINGWIDTH: return lp ? GetStringWidth(reinterpret_cast<const char*>(lp)) : 0;
    case LVM_ENSUREVISIBLE: return EnsureVisible(int(wp));
    case LVM_GETTOPINDEX: return top_;
    case LVM_GETCOUNTPERPAGE: return GetCountPerPage();
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      // The caller passes the wanted code in r->left. It is read as an argument before GetItemRect
      // overwrites the rectangle.
      return r && GetItemRect(int(wp), r, r->left);
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      // Here the rectangle carries two inputs: the sub-item in top and the code in left.
      return r && GetSubItemRect(int(wp), r->top, r->left, r);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      // All three buttons messages are given to the base class as a plain left press, so it treats
      // them alike.
      Control::OnMessage(WM_LBUTTONDOWN, wp, lp);
      ListHit hit;
      hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      int index = HitTest(hit);
      if (index >= 0) {
        // A click on the state image ticks only check boxes; other state images are the owner's.
        if (msg == WM_LBUTTONDOWN && HasChecks() && (hit.flags & LVHT_ONITEMSTATEICON))
          SetCheck(index, !GetCheck(index));
        else ClickRow(index, UINT(wp));
      }
      // Sent after the selection or tick has changed, and also for a click on empty space, where
      // iItem is -1.
      NMLISTVIEW nm;
      nm.iItem = index;
      nm.iSubItem = hit.iSubItem;
      nm.ptAction = hit.pt;
      Notify(nm.hdr, msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK);
      return 0;
    }
    case WM_MOUSEWHEEL: ScrollTo(top_ - WheelLines(wp), scrollX_); return 0;
    case WM_KEYDOWN: {
      int n = int(items_.size());
      int page = GetCountPerPage();
      int at = focus_ < 0 ? 0 : focus_;
      switch (wp) {
        case VK_UP: MoveFocus(std::max(0, at - 1)); break;
        // Without a focus, Down goes to row 0 rather than 1, since at already stands for row 0
        // there.
        case VK_DOWN: MoveFocus(focus_ < 0 ? 0 : std::min(n - 1, at + 1)); break;
        case VK_HOME: MoveFocus(0); break;
        case VK_END: MoveFocus(n - 1); break;
        case VK_PRIOR: MoveFocus(std::max(0, at - page)); break;
        case VK_NEXT: MoveFocus(std::min(n - 1, at + page)); break;
        case VK_LEFT: ScrollTo(top_, scrollX_ - kLineWidth); break;
        case VK_RIGHT: ScrollTo(top_, scrollX_ + kLineWidth); break;
        case VK_SPACE:
          if (HasChecks() && focus_ >= 0) SetCheck(focus_, !GetCheck(focus_));
          break;
        default: break;
      }
      return 0;
    }
    default: return Control::OnMessage(msg, wp, lp);
  }
}

// Sends one NM_CUSTOMDRAW stage to the parent and returns its answer. Stages for the whole list
// pass item -1 and leave the item fields alone. With out given, its colours go to the parent and
// whatever the parent changed comes back in it.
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

void ListView::PaintImages(HDC dc, int index, const RECT& row) {
  const Item& it = items_[index];
  const int stateImage = int((it.state & LVIS_STATEIMAGEMASK) >> 12);
  if (stateImages_ && stateImage > 0) {
    int cy = 0;
    ImageList_GetIconSize(stateImages_, nullptr, &cy);
    // State images count from 1 while the list counts from 0, so state 1 draws picture 0.
    ImageList_Draw(stateImages_, stateImage - 1, dc, row.left + 2, row.top + (Height(row) - cy) / 2, ILD_TRANSPARENT);
  } else if (!stateImages_ && HasChecks()) {
    theme::CheckBox(dc, CheckBoxRect(row), GetCheck(index), Enabled());
  }
  if (smallImages_) {
    RECT icon;
    GetItemRect(index, &icon, LVIR_ICON);
    int cy = 0;
    ImageList_GetIconSize(smallImages_, nullptr, &cy);
    // An image number outside the list makes ImageList_Draw do nothing, so the space for the
    // picture simply stays blank.
    ImageList_Draw(smallImages_, it.image, dc, icon.left, icon.top + (Height(icon) - cy) / 2, ILD_TRANSPARENT);
  }
}

void ListView::PaintRow(HDC dc, int index, const RECT& row, bool customItems) {
  const Item& it = items_[index];
  // A selection is hidden while the list lacks the focus, unless LVS_SHOWSELALWAYS is set.
  const bool selected = (it.state & LVIS_SELECTED) && (Focused() || (Style() & LVS_SHOWSELALWAYS));
  // The owner draws the entire row and gets the true selected bit, even where the default drawing
  // would hide the selection. Custom draw is not offered for such rows.
  if (Style() & LVS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTVIEW;
    dis.itemID = UINT(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ((it.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                    ((it.state & LVIS_FOCUSED) && Focused() ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
    dis.hDC = dc;
    dis.rcItem = row;
    dis.itemData = UINT_PTR(it.data);
    ::SetTextColor(dc, text_ == CLR_DEFAULT ? theme::kText : text_);
    ::SetBkColor(dc, textBk_ == CLR_DEFAULT || textBk_ == CLR_NONE ? theme::kField : textBk_);
    DrawItemByOwner(dis);
    return;
  }
  NMLVCUSTOMDRAW cd;
  const COLORREF text = text_ == CLR_DEFAULT ? theme::kText : text_;
  cd.clrText = selected ? theme::kAccentText : text;
  cd.clrTextBk = selected ? theme::kAccent : textBk_ == CLR_DEFAULT ? theme::kField : textBk_;
  LRESULT answer = CDRF_DODEFAULT;
  if (customItems) {
    // The parent sees the colours already chosen and may replace them in cd; the fill and text
    // below use what comes back.
    answer = CustomDraw(CDDS_ITEMPREPAINT, dc, row, index, &cd);
    if (answer & CDRF_SKIPDEFAULT) return;
  }
  const bool fullRow = exStyle_ & LVS_EX_FULLROWSELECT;
  RECT fill = row;
  // Without full-row selection, the highlight and the focus frame cover just the label of column
  // 0.
  if (!fullRow) GetItemRect(index, &fill, LVIR_LABEL);
  if (cd.clrTextBk != CLR_NONE) theme::Fill(dc, fill, cd.clrTextBk);
  PaintImages(dc, index, row);
  int x = row.left;
  for (int c = 0; c < GetColumnCount(); ++c) {
    RECT cell{x, row.top, Advance(x, GetColumnWidth(c)), row.bottom};
    x = cell.right;
    RECT t = Inflated(cell, -6, 0);
    if (c == 0) {
      RECT label;
      GetItemRect(index, &label, LVIR_LABEL);
      // The label already starts 2 pixels after a picture, so the text begins 4 after it; without
      // pictures it is inset 6, like the other cells.
      t.left = label.left + (smallImages_ ? 2 : 6);
    }
    int justify = Columns()->ItemFormat(c) & HDF_JUSTIFYMASK;
    UINT align = justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    // The selection or custom text colour reaches the other columns only in full-row mode, where
    // the fill lies behind them too.
    COLORREF color = (c == 0 || fullRow) ? cd.clrText : text;
    theme::Text(dc, c < int(it.cells.size()) ? it.cells[c] : "", t,
                align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, color, Font());
  }
  // Drawn after the fill and the text so that neither covers it.
  if ((it.state & LVIS_FOCUSED) && Focused()) theme::FocusFrame(dc, fill);
  if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_ITEMPOSTPAINT, dc, row, index, &cd);
}

void ListView::Paint(HDC dc, const RECT& client) {
  if (bk_ == CLR_DEFAULT) PaintBackground(dc, client, WM_CTLCOLOREDIT, theme::kField);
  else if (bk_ != CLR_NONE) theme::Fill(dc, client, bk_);
  // The whole-list stage decides how far custom draw goes: without CDRF_NOTIFYITEMDRAW in the
  // answer, the rows are painted without asking the parent.
  LRESULT answer = (Style() & LVS_OWNERDRAWFIXED) ? CDRF_DODEFAULT : CustomDraw(CDDS_PREPAINT, dc, client, -1);
  if (answer & CDRF_SKIPDEFAULT) return;
  int saved = SaveDC(dc);
  // Rows are kept off the header's strip. The last one may be partly visible, since the loop runs
  // until a row starts below the client area.
  IntersectClipRect(dc, client.left, client.top + HeaderHeight(), client.right, client.bottom);
  for (int i = top_; i < int(items_.size()) && RowTop(i) < client.bottom; ++i) {
    RECT row;
    GetItemRect(i, &row, LVIR_BOUNDS);
    PaintRow(dc, i, row, answer & CDRF_NOTIFYITEMDRAW);
  }
  RestoreDC(dc, saved);
  // Drawn after the clip is lifted and over the rows, so that row fills reaching the edge do not
  // hide the border.
  theme::Frame(dc, client, Focused() ? theme::kAccent : theme::kBorder);
  if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(CDDS_POSTPAINT, dc, client, -1);
}

}  // namespace ctl
