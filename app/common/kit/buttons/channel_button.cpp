/*
 * Writes two left-aligned texts over the stretched face. The font and colours are fetched once, in
 * the constructor, so a later design change reloads the face but leaves these as they were.
 */
#include "app/common/kit/buttons/channel_button.h"

#include "app/common/app/skin_binding.h"
#include "platform/resources/resources.h"

namespace {

constexpr UINT kFontFaceString = 2012;

}  // namespace

CChannelButton::CChannelButton() {
  const char* face = plat::res::FindString(kFontFaceString);
  font_.CreateFont(12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                   face ? face : "ＭＳ Ｐゴシック");
  // The bound skin may lack this function; the colours then stay 0, which is black.
  if (const auto colours = shell::BoundSkin().pfnGetTarvoColorForEPG)
    colours(nullptr, nullptr, nullptr, &textColor_, &secondColor_, nullptr);
}

BOOL CChannelButton::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CButton::Create("", style, r, parent, id);
}

void CChannelButton::DrawItem(DRAWITEMSTRUCT* dis) {
  // The face goes first, as it would paint over the texts.
  CStretchButton::DrawItem(dis);
  CDC dc(dis->hDC);
  CRect client;
  GetClientRect(&client);
  CSelectGuard use(dc, font_);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor((dis->itemState & ODS_DISABLED) ? kDisabledText : textColor_);
  // DT_NOPREFIX shows an "&" in a channel name as it is instead of underlining the next letter.
  constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
  CRect number(client.left + kNumberLeft, client.top, client.right, client.bottom);
  dc.DrawText(m_NumberText, &number, kFormat);
  CRect name(client.left + kNameLeft, client.top, client.right - kNameRightMargin, client.bottom);
  dc.DrawText(m_NameText, &name, kFormat);
}
