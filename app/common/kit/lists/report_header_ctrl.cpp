/*
 * Paints the list header in one pass and holds the text drawing that the header and the rows
 * share. OnPaint walks the columns from left to right with the running left edge in x, and for
 * each lays down background, sort bar, divider and text in that order, so that later parts lie on
 * top. The sort bars follow format bits which the list's SetSortArrow sets.
 */
#include "app/common/kit/lists/report_header_ctrl.h"

#include <vector>

#include "app/common/kit/lists/list_skin.h"

namespace kit {

void DrawCellText(HDC dc, const std::string& text, RECT r, int format) {
  DRAWTEXTPARAMS margins;
  margins.iLeftMargin = 2;
  UINT align = DT_LEFT;
  // The list and header alignment values are the same numbers, so one switch serves both callers.
  switch (format & HDF_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      align = DT_RIGHT;
      margins.iRightMargin = 6;
      break;
    case LVCFMT_CENTER: align = DT_CENTER; break;
    default: break;
  }
  // Programme titles hold "&" as it is ("Q&A"): never a mnemonic mark.
  ::DrawTextEx(dc, text.c_str(), int(text.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX,
               &margins);
}

}  // namespace kit

CReportHeaderCtrl::CReportHeaderCtrl() {
  // Slots 0 and 4 are only fillers here; the members go in as defaults and come back unchanged
  // when no design answers.
  COLORREF c[5] = {0, m_Background, m_TextColor, m_LineColor, 0};
  kit::GetListColors(c);
  m_Background = c[1], m_TextColor = c[2], m_LineColor = c[3];
}

void CReportHeaderCtrl::SetColors(COLORREF background, COLORREF text, COLORREF lines) {
  m_Background = background, m_TextColor = text, m_LineColor = lines;
}

void CReportHeaderCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CPen pen(PS_SOLID, 2, m_LineColor);
  CBrush background(m_Background);
  CSelectGuard fontGuard(dc, GetFont());
  CSelectGuard penGuard(dc, pen);
  dc.SetTextColor(m_TextColor);
  dc.SetBkColor(m_Background);
  dc.SetBkMode(TRANSPARENT);
  int x = 0;
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    char text[260] = {};
    HDITEM item;
    item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = int(sizeof text);
    // A column that cannot be read is skipped and adds nothing to x.
    if (!GetItem(i, &item)) continue;
    CRect r(x, client.top, x + item.cxy, client.bottom);
    dc.FillRect(r, background);
    if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
      // In a header 20 pixels high the bar covers rows 0 and 1 when sorted up, 18 and 19 when
      // sorted down.
      const int y = (item.fmt & HDF_SORTUP) ? r.top : r.bottom - 2;
      dc.FillSolidRect(CRect(r.left, y, r.right, y + 2), kSortBarColor);
    }
    if (i > 0) {
      dc.MoveTo(r.left, r.top + 2);
      dc.LineTo(r.left, r.bottom - 2);
    }
    kit::DrawCellText(dc, text, CRect(x + 2, r.top, x + item.cxy, r.bottom), item.fmt);
    x += item.cxy;
  }
  // The strip right of the last column must be filled here, because OnEraseBkgnd paints nothing.
  if (x < client.right) {
    dc.FillRect(CRect(x, client.top, client.right, client.bottom), background);
    dc.MoveTo(x, client.top + 2);
    dc.LineTo(x, client.bottom - 2);
  }
}
