// Stand-in for the wake-up program (built as MTWakeup and MTWakeup2).
//   MTWakeup [-getmail | -report | -reportLCD]
// Owns a top-level window of class "MTWAKEUP" while it runs, so that a pending shutdown is
// held back, appends "<program> <argument>" ("-" for none) to <machine root>/outside/
// mtwakeup.log once the window exists, and ends after a few seconds or on WM_CLOSE.
#include <fstream>
#include <string>

#include "platform/base/machine_root.h"
#include "platform/ui/window.h"

namespace {

constexpr UINT kLifetimeMs = 3000;

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
  std::string asked = argc > 1 ? argv[1] : "-";
  if (asked != "-" && asked != "-getmail" && asked != "-report" && asked != "-reportLCD") asked = "?" + asked;

  WNDCLASS wc;
  wc.lpszClassName = "MTWAKEUP";
  wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_TIMER) DestroyWindow(hwnd);
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  RegisterClass(&wc);
  // Never shown: the window only marks that the program runs.
  HWND hwnd = CreateWindowEx(0, "MTWAKEUP", "MTWakeup", WS_POPUP, 0, 0, 1, 1, nullptr, 0, nullptr);
  if (hwnd == nullptr) return 1;
  SetTimer(hwnd, 1, kLifetimeMs, nullptr);
  std::ofstream(plat::MachineFolder("outside") + "/mtwakeup.log", std::ios::app)
      << FileName(argv[0]) << ' ' << asked << '\n';

  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return 0;
}
