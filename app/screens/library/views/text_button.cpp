/*
 * Draws the window's caption over a face painted by the base classes, in a colour picked at each
 * paint from the check, focus and hover state. The setters store state and, once a window exists,
 * invalidate it, so a change shows at the next DrawItem.
 */
#include "app/screens/library/views/text_button.h"

CTextButton::CTextButton() {
  m_Font.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
}

void CTextButton::SetTextAndColours(COLORREF normal, COLORREF checked, COLORREF hover,
                                   const std::optional<std::string>& text) {
  m_Normal = normal, m_Checked = checked, m_Hover = hover;
  // Before the window exists a caption passed in is dropped, while the colours are kept.
  if (text && m_hWnd) SetWindowText(*text);
  if (m_hWnd) Invalidate(FALSE);
}

void CTextButton::SetCheck(BOOL checked) {
  if (checked == GetCheck()) return;
  CBButtonEx::SetCheck(checked);
  if (m_hWnd) Invalidate(FALSE);
}

COLORREF CTextButton::TextColourNow(UINT itemState) const {
  if (GetCheck()) return m_Checked;
  if ((itemState & ODS_FOCUS) || IsHovering()) return m_Hover;
  return m_Normal;
}

void CTextButton::DrawItem(DRAWITEMSTRUCT* dis) {
  if (m_FitFace) CScaledButton::DrawItem(dis);
  else CBButtonEx2::DrawItem(dis);
  const std::string caption = GetWindowText();
  if (caption.empty()) return;
  CDC dc(dis->hDC);
  const int saved = dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TextColourNow(dis->itemState));
  dc.SelectObject(m_Font);
  CRect r = dis->rcItem;
  r.DeflateRect(3, 0);
  dc.DrawText(caption, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc.RestoreDC(saved);
  // The DC belongs to the sender of the draw request; with the handle cleared, the wrapper's
  // destructor has nothing to delete.
  dc.m_hDC = nullptr;
}
