/*
 * Paints a caption with a font and colours fetched once in the constructor, so a design bound
 * later leaves an existing control unchanged.
 */
#include "app/common/kit/popups/caption_static.h"

#include "app/common/kit/popups/kit_skin.h"
#include "platform/framework/templates.h"

CCaptionStatic::CCaptionStatic() {
  std::string face = fw::LoadString(kFaceNameString);
  if (face.empty()) face = "ＭＳ Ｐゴシック";
  m_Font.CreateFont(12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0, face.c_str());
  // Without a bound colour function the member defaults stay in use.
  if (auto colors = kit::Skin().pfnGetTarvoColorForEPG)
    colors(GetDesktopWindow(), nullptr, nullptr, &m_TextColor, &m_StripColor, &m_BackColor);
}

BOOL CCaptionStatic::Create(const std::string& text, const RECT& r, CWnd* parent, UINT id) {
  // SS_NOTIFY lets the parent hear clicks on the caption.
  return CStatic::Create(text, WS_CHILD | WS_VISIBLE | SS_NOTIFY, r, parent, id);
}

void CCaptionStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, m_BackColor);
  dc.FillSolidRect(CRect(client.right - 2, client.top, client.right, client.bottom), m_StripColor);
  // In a 60 by 40 client this fills x 3 to 54 and y 37 to 38, three pixels short of the strip at
  // 58.
  dc.FillSolidRect(CRect(client.left + 3, client.bottom - 3, client.right - 5, client.bottom - 1), m_TextColor);
  CSelectGuard use(dc, m_Font);
  dc.SetTextColor(m_TextColor);
  dc.SetBkMode(TRANSPARENT);
  CRect text(client.left, 3, client.right - 2, client.bottom);
  dc.DrawText(GetWindowText(), &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}
