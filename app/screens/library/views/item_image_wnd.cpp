/*
 * Draws a library item's thumbnail cell and turns mouse presses on it into messages for the parent
 * frame. SetState stores what to show and asks for a repaint, and OnPaint then lays the picture,
 * the marks and the days left over each other in that order.
 */
#include "app/screens/library/views/item_image_wnd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/time.h"
#include "platform/framework/window_class.h"

namespace {
constexpr const char* kClassName = "Library Item Image Static Window";
constexpr COLORREF kGrey = RGB(176, 176, 176);

double OleNow() {
  return plat::OleDateFromSystemTime(plat::GetLocalTime());
}
}  // namespace

BOOL CLibraryItemImageWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS, LoadCursor(nullptr, IDC_HAND));
  if (!CreateEx(0, kClassName, kClassName, WS_CHILD | WS_VISIBLE, r, parent, id)) return FALSE;
  // A negative height asks for a character height: a cell 60 high gives -10. The lower bound of 1
  // keeps out 0, which would mean the default size.
  m_Font.CreateFont(-std::max(1, int(r.bottom - r.top) / 6), 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    "ＭＳＰゴシック");
  return TRUE;
}

void CLibraryItemImageWnd::SetState(HBITMAP thumbnail, int unwatched, int renewal, int expiryDays,
                                    catalogue::CatalogDate start) {
  m_Thumbnail = thumbnail;
  m_Unwatched = unwatched, m_Renewal = renewal, m_Expiry = expiryDays, m_Start = start;
  if (m_hWnd) Invalidate(FALSE);
}

// Times of day are cut off, so the count changes at midnight only. Start 45000.75 with 3 expiry
// days, seen at 45001.25, gives 45000 + 3 - 45001 = 2. A start that is not valid gives 0.
int CLibraryItemImageWnd::DaysLeft(catalogue::CatalogDate start, int expiryDays, double now) {
  if (start.status != catalogue::CatalogDate::kValid) return 0;
  const double days = std::floor(start.value) + expiryDays - std::floor(now);
  return days > 0 ? int(days) : 0;
}

int CLibraryItemImageWnd::DaysShown() const { return DaysLeft(m_Start, m_Expiry, OleNow()); }

void CLibraryItemImageWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The whole cell is filled here because OnEraseBkgnd erases nothing.
  dc.FillSolidRect(client, m_Look.imageBack);
  if (m_Thumbnail) {
    BITMAP bm{};
    ::GetObject(m_Thumbnail, sizeof bm, &bm);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    const HGDIOBJ old = mem.SelectObject(m_Thumbnail);
    dc.SetStretchBltMode(HALFTONE);
    // The picture is stretched to the full cell, whatever its proportions.
    dc.StretchBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    mem.SelectObject(old);
  } else {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kGrey);
    const HGDIOBJ old = dc.SelectObject(m_Font);
    CRect r = client;
    dc.DrawText("NO IMAGE", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
  }
  // The marks side by side from the top left, ANDed over the picture.
  int x = 0;
  const auto mark = [&](bool on, const CBitmap& bitmap) {
    if (!on) return;
    if (bitmap.m_hObject) {
      CDC mem;
      mem.CreateCompatibleDC(&dc);
      const HGDIOBJ old = mem.SelectObject(bitmap.m_hObject);
      dc.BitBlt(x, 0, kMarkSide, kMarkSide, &mem, 0, 0, SRCAND);
      mem.SelectObject(old);
    }
    // The place is used up even when the bitmap is missing. With the unwatched and expiry marks
    // on, they sit at 0 and 14 and the days start at 28.
    x += kMarkStep;
  };
  mark(m_Unwatched != 0, m_Look.newMark);
  mark(m_Renewal != 0, m_Look.renewalMark);
  mark(m_Expiry > 0, m_Look.expiryMark);
  if (m_Expiry > 0) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kGrey);
    const HGDIOBJ old = dc.SelectObject(m_Look.markFont);
    dc.TextOut(x, 0, std::to_string(DaysShown()));
    dc.SelectObject(old);
  }
}

void CLibraryItemImageWnd::OnLButtonDown(UINT flags, CPoint p) {
  // The item frame takes the press at the same screen point (selection, dragging).
  CWnd* frame = GetParent();
  if (!frame) return;
  POINT pt = p;
  ::ClientToScreen(m_hWnd, &pt);
  ::ScreenToClient(frame->m_hWnd, &pt);
  frame->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
}

// While a press holds the capture for the view, this release arrives through
// CContentDrag::Release, and only if the pointer never left the click rectangle.
void CLibraryItemImageWnd::OnLButtonUp(UINT, CPoint) {
  if (CWnd* frame = GetParent()) frame->SendMessage(WM_LIBRARY_ITEM, 1, 0);
}
