#include "include/sorvexutil.h"
#include "platform/ui/window.h"

extern "C" int IsRectNull(RECT* rect) {
  return rect && rect->left == 0 && rect->top == 0 && rect->right == 0 && rect->bottom == 0 ? 1 : 0;
}

// The show count may have been moved by others; step it until it is on the wanted side.
extern "C" void DoShowCursor(int show) {
  if (show) {
    while (::ShowCursor(TRUE) < 0) {}
  } else {
    while (::ShowCursor(FALSE) >= 0) {}
  }
}
