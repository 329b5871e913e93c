/*
 * Paints labels and icons, and draws the system message icons from a disc and a character.
 * Static::Paint picks icon or text by the style's type bits. SetIcon stores the handle it is given
 * and answers the previous one without destroying it.
 */
#include "platform/controls/static_text.h"

#include <utility>

#include "platform/controls/geometry.h"

namespace ctl {

void DrawSystemIcon(HDC dc, const RECT& r, SystemIcon icon) {
  if (icon == SystemIcon::None) return;
  // A plain disc with one sign: red for errors, amber for warnings, blue otherwise.
  COLORREF color = icon == SystemIcon::Error         ? RGB(200, 40, 40)
                   : icon == SystemIcon::Warning     ? RGB(230, 160, 0)
                   : icon == SystemIcon::Application ? RGB(90, 110, 130)
                                                     : theme::kAccent;
  const char* sign = icon == SystemIcon::Error         ? "×"
                     : icon == SystemIcon::Warning     ? "!"
                     : icon == SystemIcon::Question    ? "?"
                     : icon == SystemIcon::Application ? "□"
                                                       : "i";
  // The disc is the largest square that fits, placed at the top left: a 40 by 32 rectangle gives
  // 32.
  int size = std::min(Width(r), Height(r));
  RECT disc{r.left, r.top, r.left + size, r.top + size};
  int saved = SaveDC(dc);
  SelectObject(dc, theme::BrushOf(color));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Ellipse(dc, disc.left, disc.top, disc.right, disc.bottom);
  // A negative height asks for character height rather than cell height: size 32 gives -21.
  HFONT font = CreateFont(-size * 2 / 3, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  theme::Text(dc, sign, disc, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255), font);
  RestoreDC(dc, saved);
  // Deleted after RestoreDC, so the font cannot still be selected into dc.
  DeleteObject(font);
}

HICON Static::SetIcon(HICON icon) {
  HICON old = std::exchange(icon_, icon);
  Invalidate();
  return old;
}

LRESULT Static::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case STM_SETICON: return reinterpret_cast<LRESULT>(SetIcon(reinterpret_cast<HICON>(wp)));
    case STM_GETICON: return reinterpret_cast<LRESULT>(icon_);
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void Static::Paint(HDC dc, const RECT& client) {
  COLORREF text = PaintBackground(dc, client, WM_CTLCOLORSTATIC, theme::kFace);
  DWORD style = Style();
  // The low five bits hold the type; masking keeps flags such as SS_CENTERIMAGE out of the
  // comparison.
  if ((style & 0x1F) == SS_ICON) {
    if (!icon_) return;
    int w = icon_->pixels.width(), h = icon_->pixels.height();
    int x = client.left, y = client.top;
    if (style & SS_CENTERIMAGE) {
      // An icon larger than the client gets a negative offset and loses both sides equally: 32 in
      // 20 starts at -6.
      x += (Width(client) - w) / 2;
      y += (Height(client) - h) / 2;
    }
    DrawIcon(dc, x, y, icon_);
    return;
  }
  UINT format = (style & 0x3) == SS_CENTER ? DT_CENTER : (style & 0x3) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  // DT_VCENTER works only with DT_SINGLELINE, so a vertically centred label does not wrap.
  format |= (style & SS_CENTERIMAGE) ? DT_VCENTER | DT_SINGLELINE : DT_WORDBREAK;
  // "&" marks the label's mnemonic unless the style says the text is literal.
  if (style & SS_NOPREFIX) theme::Text(dc, Text(), client, format, Enabled() ? text : theme::kGrayText, Font());
  else theme::PrefixedText(dc, Text(), client, format, Enabled() ? text : theme::kGrayText, Font());
}

}  // namespace ctl
