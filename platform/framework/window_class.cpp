/*
 * Turns a name, style, cursor and background choice into one WNDCLASS registration; a null or
 * empty name is refused before the system is asked.
 */
#include "platform/framework/window_class.h"

#include "platform/gfx/dc.h"

namespace fw {

bool RegisterWindowClass(const char* name, UINT style, HCURSOR cursor, ClassBackground background) {
  if (name == nullptr || *name == '\0') return false;
  WNDCLASS wc;
  wc.style = style;
  wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
  if (background == ClassBackground::Black) wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

}  // namespace fw
