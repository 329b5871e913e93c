// The second process of the shutdown and power-off tests.
//   power_peer window CLASS TITLE ANSWER LOG READY
//     owns a top-level window, appends "TITLE message wParam" to LOG for WM_COMMAND,
//     WM_APP+100 (answered with ANSWER) and WM_CLOSE, and ends when the window closes.
//   power_peer mutex NAME READY
//     holds the named mutex.
// Both write READY once set up and end by themselves after 30 seconds.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/sync/mutex.h"
#include "platform/ui/window.h"

namespace {

void Touch(const char* path) { std::ofstream(path) << "ready\n"; }

int RunWindow(const char* cls, const char* title, long answer, const char* log, const char* ready) {
  std::string name = title;
  WNDCLASS wc;
  wc.lpszClassName = cls;
  wc.lpfnWndProc = [=](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    const char* what = msg == WM_COMMAND     ? "WM_COMMAND"
                       : msg == WM_APP + 100 ? "WM_APP+100"
                       : msg == WM_CLOSE     ? "WM_CLOSE"
                                             : nullptr;
    if (what != nullptr) std::ofstream(log, std::ios::app) << name << ' ' << what << ' ' << wParam << '\n';
    if (msg == WM_APP + 100) return answer;
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(0, cls, title, WS_POPUP, 0, 0, 40, 20, nullptr, 0, nullptr);
  if (hwnd == nullptr) return 1;
  SetTimer(hwnd, 1, 30000, nullptr);
  Touch(ready);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER) DestroyWindow(hwnd);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "window") == 0)
    return RunWindow(argv[2], argv[3], std::atol(argv[4]), argv[5], argv[6]);
  if (argc == 4 && std::strcmp(argv[1], "mutex") == 0) {
    HANDLE m = plat::CreateMutex(TRUE, argv[2]);
    if (m == nullptr) return 1;
    Touch(argv[3]);
    ::sleep(30);
    return 0;
  }
  std::fprintf(stderr, "usage: power_peer window CLASS TITLE ANSWER LOG READY | mutex NAME READY\n");
  return 2;
}
