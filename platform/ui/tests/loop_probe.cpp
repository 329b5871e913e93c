// A program with one window and the platform's message loop, for the tests of the script
// driver and of the quit signals. It prints the input and messages its windows get, one
// line each, and "end <code>" after the loop; the loop's code is its exit code. With a file
// argument it writes that file once its loop runs. WM_APP+4 n starts a staged change of n
// idle phases ("idle n" ... "idle 1"), the last of which hides the child.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/ui/message_loop.h"

namespace {

const char* gUpFile = nullptr;
constexpr UINT kLoopRuns = WM_APP + 3;
constexpr UINT kStagedChange = WM_APP + 4;
int gIdlePhases = 0;
HWND gTop = nullptr, gChild = nullptr;

// One phase of the staged change per idle period. Each takes longer than the driver's tick,
// so the driver's steps come between the phases unless a step waits for them.
class ProbeLoop : public plat::ui::MessageLoop {
 public:
  BOOL OnIdle(LONG count) override {
    if (gIdlePhases == 0) return MessageLoop::OnIdle(count);
    ::usleep(30000);
    std::printf("idle %d\n", gIdlePhases);
    std::fflush(stdout);
    if (--gIdlePhases == 0) ShowWindow(gChild, SW_HIDE);
    PostMessage(gTop, WM_NULL, 0, 0);  // ends this idle period
    return TRUE;
  }
};

LRESULT Probe(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_KEYDOWN: std::printf("key %u%s\n", unsigned(wp), GetKeyState(VK_SHIFT) & 0x8000 ? " shift" : ""); break;
    case WM_CHAR: std::printf("char %u\n", unsigned(wp)); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      std::printf("mouse %04x %d,%d id %d\n", m, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), GetDlgCtrlID(h));
      break;
    case WM_MOUSEWHEEL: std::printf("wheel %d id %d\n", int(SHORT(HIWORD(wp))), GetDlgCtrlID(h)); break;
    case WM_COMMAND: std::printf("command %u\n", unsigned(wp)); break;
    case WM_APP + 1:
    case WM_APP + 2: std::printf("app%u %u %ld\n", m - WM_APP, unsigned(wp), long(lp)); return 40 + LRESULT(wp);
    case kLoopRuns:
      if (gUpFile) std::ofstream(gUpFile) << "up\n";
      return 0;
    case kStagedChange: gIdlePhases = int(wp); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      HBRUSH b = CreateSolidBrush(GetDlgCtrlID(h) ? RGB(0, 0, 255) : RGB(0, 128, 0));
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(h, &ps);
      return 0;
    }
  }
  std::fflush(stdout);
  return DefWindowProc(h, m, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = "LoopProbe";
  wc.lpfnWndProc = Probe;
  RegisterClass(&wc);
  HWND top = CreateWindowEx(0, "LoopProbe", "Probe", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0, nullptr);
  HWND child = CreateWindowEx(0, "LoopProbe", "Child", WS_CHILD | WS_VISIBLE, 20, 20, 100, 40, top, 7, nullptr);
  gTop = top;
  gChild = child;
  SetFocus(child);
  if (argc > 1) gUpFile = argv[1];
  PostMessage(top, kLoopRuns, 0, 0);
  ProbeLoop loop;
  const int code = loop.Run();
  std::printf("end %d\n", code);
  return code;
}
