// A second process for the cross-process tests: finds the test's window by class, by
// title and by both, posts WM_APP+201 and sends WM_APP+600. The exit code tells what
// happened: 10 + the answer of the send, or 1-4 for the step that failed.
#include <cstdio>

#include "platform/ui/window.h"

int main() {
  HWND byClass = FindWindow("TarvoFenView", nullptr);
  HWND byTitle = FindWindow(nullptr, "TarvoFen View");
  HWND byBoth = FindWindow("tarvofenview", "TarvoFen View");
  if (!byClass || byClass != byTitle || byTitle != byBoth) return 1;
  if (FindWindow("TarvoFenView", "Other title")) return 2;
  if (!PostMessage(byClass, WM_APP + 201, 5, 6)) return 3;
  LRESULT answer = SendMessage(byClass, WM_APP + 600, 0, 0);
  if (answer < 0 || answer > 100) return 4;
  return 10 + int(answer);
}
