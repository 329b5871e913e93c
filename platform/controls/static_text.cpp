#include "platform/controls/static_text.h"

#include "platform/controls/geometry.h"

namespace ctl {

void DrawSystemIcon(HDC dc, const RECT& r, SystemIcon icon) {
  if (icon == SystemIcon::None) return;
  // A plain disc with one sign: red for errors, amber for warnings, blue otherwise.
  COLORREF color = icon == SystemIcon::Error     ? RGB(200, 40, 40)
                   : icon == SystemIcon::Warning ? RGB(230, 160, 0)
                                                 : theme::kAccent;
  const char* sign = icon == SystemIcon::Error     ? "×"
                     : icon == SystemIcon::Warning ? "!"
                     : icon == SystemIcon::Question ? "?"
                                                    : "i";
  int size = std::min(Width(r), Height(r));
  RECT disc{r.left, r.top, r.left + size, r.top + size};
  int saved = SaveDC(dc);
  SelectObject(dc, theme::BrushOf(color));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Ellipse(dc, disc.left, disc.top, disc.right, disc.bottom);
  HFONT font = CreateFont(-size * 2 / 3, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                          "ＭＳ Ｐゴシック");
  theme::Text(dc, sign, disc, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255), font);
  RestoreDC(dc, saved);
  DeleteObject(font);
}

void Static::SetIcon(SystemIcon icon) {
  icon_ = icon;
  Invalidate();
}

void Static::Paint(HDC dc, const RECT& client) {
  COLORREF text = PaintBackground(dc, client, WM_CTLCOLORSTATIC, theme::kFace);
  DWORD style = Style();
  if ((style & 0x1F) == SS_ICON) {
    DrawSystemIcon(dc, client, icon_);
    return;
  }
  UINT format = (style & 0x3) == SS_CENTER ? DT_CENTER : (style & 0x3) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  format |= (style & SS_CENTERIMAGE) ? DT_VCENTER | DT_SINGLELINE : DT_WORDBREAK;
  theme::Text(dc, Text(), client, format, Enabled() ? text : theme::kGrayText, Font());
}

}  // namespace ctl
