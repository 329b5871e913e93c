/*
 * Draws the report list and keeps its current row, arrow-key lock and title tip. SubclassList, for
 * a dialog's control, and OnCreate, for a window the object makes itself, both end in SetUp, which
 * prepares colours, scroll bars, header and tip. m_CurrentItem is separate from the control's
 * selection: the delete methods keep it in step and DrawItem reads it. m_Lock is set and cleared
 * in PreTranslateMessage and obeyed in SetItemState. The header's column formats steer the cell
 * text as well as the tip.
 */
#include "app/common/kit/lists/report_list_ctrl.h"

#include <algorithm>

#include "app/common/kit/lists/list_skin.h"
#include "platform/controls/theme.h"
#include "platform/ui/scroll_bar.h"

// Slots 1 and 3 are fillers, as the header reads those colours itself. Without a design the
// defaults come back unchanged.
CReportListCtrl::CReportListCtrl() {
  COLORREF c[5] = {m_Background, 0, m_TextColor, 0, m_GridColor};
  kit::GetListColors(c);
  m_Background = c[0], m_TextColor = c[2], m_GridColor = c[4];
}

CReportListCtrl::~CReportListCtrl() {
  // A list this object made goes while the object can still hear it (a dialog's control
  // stays with the dialog).
  if (m_hWnd && !subclassedList_) DestroyWindow();
}

BOOL CReportListCtrl::SubclassList(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  // The window belongs to the dialog, so the destructor must leave it alone. SetUp is called here
  // because an existing window has already had its WM_CREATE and OnCreate will not run.
  subclassedList_ = true;
  SetUp();
  return TRUE;
}

int CReportListCtrl::OnCreate(CREATESTRUCT* cs) {
  const int r = CListCtrl::OnCreate(cs);
  if (r != -1) SetUp();
  return r;
}

void CReportListCtrl::SetUp() {
  // The header paints itself; the list's own painting never covers it.
  ModifyStyle(0, WS_CLIPCHILDREN);
  SetListViewColors();
  if (m_FlatScroll) SetUpFlatScrollBars();
  HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  // The handle test keeps a second run of SetUp from subclassing the header again.
  if (header && !m_Header.m_hWnd) m_Header.SubclassWindow(header);
  // Only owner-drawn lists get a tip, so the code that uses m_pTitleTip has to test it for null.
  if ((GetStyle() & LVS_OWNERDRAWFIXED) && !m_pTitleTip) {
    m_pTitleTip = std::make_unique<ZTitleTip>();
    m_pTitleTip->Create(this);
  }
}

void CReportListCtrl::SetListViewColors() {
  SetBkColor(m_Background);
  SetTextColor(m_TextColor);
  SetTextBkColor(m_Background);
}

void CReportListCtrl::SetUpFlatScrollBars() {
  // Must come before the other flat scroll bar calls, which work only on an initialised window.
  InitializeFlatSB(m_hWnd);
  FlatSB_EnableScrollBar(m_hWnd, SB_BOTH, ESB_ENABLE_BOTH);
  const std::pair<UINT, int> sizes[] = {
      {WSB_PROP_CXVSCROLL, SM_CXVSCROLL}, {WSB_PROP_CXHSCROLL, SM_CXHSCROLL}, {WSB_PROP_CYVSCROLL, SM_CYVSCROLL},
      {WSB_PROP_CYHSCROLL, SM_CYHSCROLL}, {WSB_PROP_CXHTHUMB, SM_CXHTHUMB},   {WSB_PROP_CYVTHUMB, SM_CYVTHUMB}};
  for (const auto& [prop, metric] : sizes) FlatSB_SetScrollProp(m_hWnd, prop, GetSystemMetrics(metric), FALSE);
  // Regular mode gives the bars their ordinary look, not the flat one. The properties are set
  // without a redraw; the last call shows both bars.
  FlatSB_SetScrollProp(m_hWnd, WSB_PROP_VSTYLE, FSB_REGULAR_MODE, FALSE);
  FlatSB_SetScrollProp(m_hWnd, WSB_PROP_HSTYLE, FSB_REGULAR_MODE, FALSE);
  FlatSB_ShowScrollBar(m_hWnd, SB_BOTH, TRUE);
}

void CReportListCtrl::OnDestroy() {
  if (m_pTitleTip) m_pTitleTip->DestroyWindow();
  m_pTitleTip.reset();
  // Releases the header while its window still exists, so that the window does not keep calling
  // into m_Header.
  if (m_Header.m_hWnd) m_Header.UnsubclassWindow();
  CListCtrl::OnDestroy();
}

void CReportListCtrl::SetColors(COLORREF background, COLORREF headerBackground, COLORREF text, COLORREF lines) {
  // The line colour serves twice, for the grid in the rows and for the dividers in the header.
  m_Background = background, m_TextColor = text, m_GridColor = lines;
  m_Header.SetColors(headerBackground, text, lines);
  // The list's own colours too, so the area below the rows matches them.
  if (m_hWnd) SetListViewColors();
}

int CReportListCtrl::GetTextWidth(const std::string& text) const { return GetStringWidth(" " + text + " "); }

BOOL CReportListCtrl::DeleteAllItems() {
  m_CurrentItem = -1;
  return CListCtrl::DeleteAllItems();
}

BOOL CReportListCtrl::DeleteItem(int index) {
  // With row 5 current, deleting row 2 makes it 4, deleting row 5 makes it -1, and deleting row 7
  // leaves it at 5.
  if (m_CurrentItem >= 0) {
    if (index == m_CurrentItem) m_CurrentItem = -1;
    else if (index < m_CurrentItem) --m_CurrentItem;
  }
  return CListCtrl::DeleteItem(index);
}

BOOL CReportListCtrl::SetItemState(int index, UINT state, UINT mask) {
  if (m_Lock) return FALSE;
  return CListCtrl::SetItemState(index, state, mask);
}

void CReportListCtrl::SetCurrentItem(int index) {
  m_CurrentItem = index;
  // A negative index takes the mark away and scrolls nowhere. The whole list is repainted, since
  // the old row and the new one both change.
  if (index >= 0) EnsureVisible(index, FALSE);
  Invalidate(FALSE);
}

void CReportListCtrl::SetSortArrow(int column, int direction) {
  const int count = m_Header.GetItemCount();
  for (int i = 0; i < count; ++i) {
    HDITEM item;
    item.mask = HDI_FORMAT;
    if (!m_Header.GetItem(i, &item)) continue;
    // Both bits are cleared on every column that can be read, so the former bar goes when another
    // column gets one. The rest of the format is written back as read, because it holds the
    // alignment the rows are drawn with.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == column && direction > 0) item.fmt |= HDF_SORTDOWN;
    if (i == column && direction < 0) item.fmt |= HDF_SORTUP;
    m_Header.SetItem(i, &item);
  }
  m_Header.Invalidate();
  m_Header.UpdateWindow();
}

BOOL CReportListCtrl::PreTranslateMessage(MSG* msg) {
  const bool arrow = msg->wParam == VK_UP || msg->wParam == VK_DOWN;
  switch (msg->message) {
    case WM_KEYDOWN:
      // Without an owner page the lock is not set, and selection changes pass as usual.
      if (arrow && m_pOwnerPage) m_Lock = true;
      HideTitleTip();
      break;
    case WM_SYSKEYDOWN: HideTitleTip(); break;
    case WM_KEYUP:
      // The lock ends before the page is told: SendMessage returns only after the page has handled
      // it, and a SetItemState call made there would otherwise be refused. Any key-up ends the
      // lock, but only that of an arrow key is reported.
      m_Lock = false;
      if (arrow && m_pOwnerPage && ::IsWindow(m_pOwnerPage->m_hWnd)) m_pOwnerPage->SendMessage(WM_APP_LIST_ARROW_UP);
      break;
    default: break;
  }
  return CListCtrl::PreTranslateMessage(msg);
}

namespace {
// A column that cannot be read counts as left-aligned.
int ColumnFormat(CHeaderCtrl& header, int column) {
  HDITEM item;
  item.mask = HDI_FORMAT;
  return header.GetItem(column, &item) ? item.fmt : HDF_LEFT;
}
}  // namespace

void CReportListCtrl::HideTitleTip() {
  if (!m_pTitleTip || !m_pTitleTip->m_hWnd || !m_pTitleTip->IsWindowVisible()) return;
  // A hidden window that still held the capture would go on taking the mouse input.
  if (::GetCapture() == m_pTitleTip->m_hWnd) ::ReleaseCapture();
  m_pTitleTip->ShowWindow(SW_HIDE);
}

void CReportListCtrl::OnMouseMove(UINT flags, CPoint p) {
  // Zero flags mean that no mouse button, Shift or Ctrl is down. The low two style bits hold the
  // view type, and the search for a cell fits only the report view.
  if (flags == 0 && m_pTitleTip && m_pTitleTip->m_hWnd && (GetStyle() & 0x3) == LVS_REPORT) ShowTitleTipAt(p);
  CListCtrl::OnMouseMove(flags, p);
}

void CReportListCtrl::ShowTitleTipAt(CPoint p) {
  CRect client;
  GetClientRect(&client);
  if (p.x >= client.right) return;
  // The page count takes in only rows that are fully visible. With top row 10, 8 rows a page and
  // 15 items, rows 10 to 14 are searched.
  const int last = std::min(GetTopIndex() + GetCountPerPage(), GetItemCount());
  for (int row = GetTopIndex(); row < last; ++row) {
    CRect r;
    GetItemRect(row, &r, LVIR_BOUNDS);
    if (p.y < r.top || p.y >= r.bottom) continue;
    // The row's left edge turns negative when the list is scrolled sideways, so adding widths from
    // there gives each column's true place.
    int x = r.left;
    for (int column = 0; column < m_Header.GetItemCount(); ++column) {
      const int width = GetColumnWidth(column);
      if (p.x >= x && p.x < x + width) {
        CRect cell(x, r.top - 1, std::min(x + width, int(client.right)), r.bottom - 1);
        int offset = 1;
        if (column == 0) {
          CRect label;
          GetItemRect(row, &label, LVIR_LABEL);
          // The first column's text starts after the icon: a label 18 pixels into the column gives
          // an offset of 19.
          offset = label.left - x + 1;
        }
        // The same 6 pixels that DrawCellText keeps free at the right of right-aligned text.
        const int margin = (ColumnFormat(m_Header, column) & HDF_JUSTIFYMASK) == LVCFMT_RIGHT ? 6 : 0;
        CRect icon;
        // Row 0 stands for the whole list here; it exists, since a row has been hit.
        GetItemRect(0, &icon, LVIR_ICON);
        m_pTitleTip->Show(cell, GetItemText(row, column), offset, margin, !icon.IsRectEmpty());
        return;
      }
      x += width;
    }
    return;
  }
}

namespace {

void Line(CDC& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}
}  // namespace

void CReportListCtrl::DrawItem(DRAWITEMSTRUCT* dis) {
  CDC dc(dis->hDC);
  const int saved = dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  const int index = int(dis->itemID);
  const bool focused = dis->itemState & ODS_FOCUS;
  const bool selected = dis->itemState & ODS_SELECTED;
  COLORREF back = m_Background;
  // Selection wins over the current mark: a row that is both gets kSelectedBackground.
  if (selected || (focused && (m_DrawFlags & kFocusAsSelected))) {
    back = kSelectedBackground;  // the text keeps the DC's colour
  } else if (index == m_CurrentItem) {
    back = kCurrentBackground;
    dc.SetTextColor(ctl::theme::kAccentText);  // the system's highlight text
  } else {
    dc.SetTextColor(m_TextColor);
  }
  dc.SetBkColor(back);
  CBrush brush(back);
  CRect row;
  GetItemRect(index, &row, LVIR_BOUNDS);
  dc.FillRect(row, brush);

  if (HIMAGELIST images = GetImageList(LVSIL_SMALL)) {
    const bool onFocused = m_DrawFlags & kIconOnFocused, onCurrent = m_DrawFlags & kIconOnCurrent;
    // With neither icon flag each row shows its icon. With kIconOnCurrent alone and row 3 current,
    // only row 3 does.
    if ((focused && onFocused) || (index == m_CurrentItem && onCurrent) || (!onFocused && !onCurrent)) {
      CRect icon;
      GetItemRect(index, &icon, LVIR_ICON);
      ImageList_Draw(images, GetItemImage(index), dc, icon.left, icon.top, ILD_TRANSPARENT);
    }
  }
  CRect label;
  GetItemRect(index, &label, LVIR_LABEL);
  kit::DrawCellText(dc, GetItemText(index, 0), label, ColumnFormat(m_Header, 0));

  const bool grid = m_DrawFlags & kGridLines;
  CPen pen(PS_SOLID, 2, m_GridColor);
  CSelectGuard penGuard(dc, pen);
  if (grid) {
    Line(dc, row.left + 1, row.top + 1, row.left + 1, row.bottom - 1);
    Line(dc, row.left, row.bottom - 1, row.right - 1, row.bottom - 1);
  }
  // Stays at the row's right edge when there is only one column.
  int lastRight = row.right;
  const int columns = m_Header.GetItemCount();
  for (int i = 1; i < columns; ++i) {
    CRect cell;
    if (!GetSubItemRect(index, i, LVIR_BOUNDS, &cell)) continue;
    cell.right = std::min(cell.right, row.right);
    // This fill also covers the bottom grid line drawn across the row above, so each cell draws
    // its own piece again below.
    dc.FillRect(cell, brush);
    CRect text;
    GetSubItemRect(index, i, LVIR_LABEL, &text);
    kit::DrawCellText(dc, GetItemText(index, i), text, ColumnFormat(m_Header, i));
    // Starts one pixel early to join the piece before it: a cell from 100 to 160 gets a line from
    // 99 to 159.
    const int from = cell.left == 0 ? 0 : cell.left - 1, to = std::min(cell.right, row.right) - 1;
    if (grid && to > from) Line(dc, from, cell.bottom - 1, to, cell.bottom - 1);
    lastRight = cell.right;
  }
  if (grid) {
    const int x = std::min(lastRight, row.right) - 1;
    Line(dc, x, row.top + 1, x, row.bottom - 1);
  }
  // Drawn after the cells, whose fills would cover it.
  if (!(m_DrawFlags & (kFocusAsSelected | kNoFocusRect)) && focused && !selected) dc.DrawFocusRect(row);
  dc.RestoreDC(saved);
}
