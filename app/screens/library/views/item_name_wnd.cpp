/*
 * Draws a library item's title, wrapped and centred in its cell, in colours that depend on whether
 * the item is selected. The title is the window's own text, read afresh at each paint.
 */
#include "app/screens/library/views/item_name_wnd.h"

#include <algorithm>

#include "platform/framework/window_class.h"

namespace {
constexpr const char* kClassName = "Library Item Name Static Window";
}  // namespace

BOOL CLibraryItemNameWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS, LoadCursor(nullptr, IDC_HAND));
  if (!CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE, r, parent, id)) return FALSE;
  m_Font.CreateFont(-std::max(1, int(r.bottom - r.top) / 6), 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0,
                    0, "ＭＳＰゴシック");
  return TRUE;
}

void CLibraryItemNameWnd::SetSelected(BOOL selected) {
  // An unchanged selection causes no repaint.
  if (selected == m_Selected) return;
  m_Selected = selected;
  if (m_hWnd) Invalidate(FALSE);
}

void CLibraryItemNameWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, m_Selected ? kSelectedBack : m_Look.nameBack);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_Selected ? RGB(255, 255, 255) : m_Look.nameText);
  const HGDIOBJ old = dc.SelectObject(m_Font);
  const std::string title = GetWindowText();
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;
  CRect measure = client;
  measure.DeflateRect(2, 0);
  // This call draws nothing: it only sets the rectangle to the height the wrapped title needs. In
  // a cell 40 high, a title of 12 then starts at 14, while one too tall keeps the cell's top.
  dc.DrawText(title, &measure, format | DT_CALCRECT);
  CRect r = client;
  r.DeflateRect(2, 0);
  // A title lower than the cell sits in its middle.
  if (measure.Height() < r.Height()) r.top += (r.Height() - measure.Height()) / 2;
  dc.DrawText(title, &r, format);
  dc.SelectObject(old);
}
