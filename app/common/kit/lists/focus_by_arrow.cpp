/*
 * Probes points on lines that step away from the focused window, 4 pixels at a time. The first
 * window under a point that TakesFocus accepts gets the focus. Nearer lines come first, and each
 * is searched from its middle outwards.
 */
#include "app/common/kit/lists/focus_by_arrow.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

bool TakesFocus(HWND w) {
  if (w == nullptr || !IsWindowEnabled(w)) return false;
  if (GetWindowLong(w, GWL_STYLE) & WS_TABSTOP) return true;
  char name[64] = {};
  GetClassName(w, name, sizeof name);
  // A button qualifies even without WS_TABSTOP.
  return plat::EqualsNoCase(name, "Button");
}

}  // namespace

int MoveFocusByArrow(UINT vk) {
  // The arrow codes are consecutive: left, up, right, down.
  if (vk < VK_LEFT || vk > VK_DOWN) return 0;
  HWND focus = GetFocus();
  if (focus == nullptr) return 0;
  RECT r{};
  GetWindowRect(focus, &r);

  // The probe line starts on the edge facing the arrow, in its middle, 8 pixels out.
  const bool horizontal = vk == VK_LEFT || vk == VK_RIGHT;
  const int step = (vk == VK_LEFT || vk == VK_UP) ? -1 : 1;
  POINT line{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (vk == VK_LEFT) line.x = r.left;
  if (vk == VK_RIGHT) line.x = r.right;
  if (vk == VK_UP) line.y = r.top;
  if (vk == VK_DOWN) line.y = r.bottom;
  (horizontal ? line.x : line.y) += 8 * step;

  const int across = horizontal ? r.bottom - r.top : r.right - r.left;
  // A 40-pixel edge gets 10 probes, at offsets from -16 to +20.
  const int probesPerLine = std::max(1, across / 4);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);

  // The limit counts points, not lines: a 400-pixel edge takes 100 per line, so the search ends
  // after 100 lines.
  for (int probes = 0; probes < 10000;) {
    const int along = horizontal ? line.x : line.y;
    if (along < 0 || along > (horizontal ? width : height)) return 0;
    // Offsets across the direction: 0, +4, -4, +8, -8 ...
    for (int k = 0; k < probesPerLine && probes < 10000; ++k, ++probes) {
      const int offset = ((k + 1) / 2) * 4 * (k % 2 == 1 ? 1 : -1);
      POINT p = line;
      (horizontal ? p.y : p.x) += offset;
      HWND w = WindowFromPoint(p);
      if (w != focus && TakesFocus(w)) {
        SetFocus(w);
        return 1;
      }
    }
    (horizontal ? line.x : line.y) += 4 * step;
  }
  return 0;
}
