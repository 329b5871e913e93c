/*
 * Shows a message text in a topmost popup centred on the screen, and returns an exit code to the
 * program that calls it. Run reads the text once as bytes, splits it through MessageLines and
 * keeps the lines for the window procedure, which redraws them through Paint on each WM_PAINT. A
 * key, a left click or a timer destroys the window; that posts the quit message which ends the
 * loop in Run.
 */
#include "outside/Brevist/message_box.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/base/machine_root.h"
#include "platform/base/text.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace timemsgbox {
namespace {

constexpr int kWidth = 440, kHeight = 168, kHeader = 36;
constexpr UINT_PTR kCloseTimer = 1, kShotTimer = 2;

// A file that can't be opened gives an empty string, so the window still appears, with its heading
// and hint but no text.
std::string ReadMessageFile() {
  // In the folder the program was started in, where the scheduler wrote it.
  std::ifstream in("timemsgbox.tmp", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Fill(HDC dc, RECT r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The rectangle is taken by value because DrawText gets a pointer to it. The old font goes back
// into the DC before the new one is deleted, since a selected font must not be deleted.
void Text(HDC dc, const std::string& text, RECT r, int height, int weight, COLORREF color, UINT format) {
  HFONT f = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  HGDIOBJ old = SelectObject(dc, f);
  SetTextColor(dc, color);
  DrawText(dc, text.c_str(), -1, &r, format | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(f);
}

void Paint(HWND hwnd, const std::string& caption, COLORREF accent, const std::vector<std::string>& lines) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  SetBkMode(dc, TRANSPARENT);
  Fill(dc, r, RGB(248, 248, 252));
  Fill(dc, {0, 0, r.right, kHeader}, accent);
  Text(dc, caption, {16, 0, r.right - 16, kHeader}, -17, FW_BOLD, RGB(255, 255, 255), DT_SINGLELINE | DT_VCENTER);
  std::string body;
  // Empty lines at the start vanish, as the break is added only once the body has text: "&a" draws
  // "a", while "a&&b" keeps its blank middle line.
  for (const std::string& line : lines) body += (body.empty() ? "" : "\n") + line;
  Text(dc, body, {20, kHeader + 16, r.right - 20, r.bottom - 30}, -16, FW_NORMAL, RGB(24, 24, 32), DT_WORDBREAK);
  Text(dc, "キーを押すかクリックすると閉じます", {20, r.bottom - 28, r.right - 14, r.bottom - 8}, -12, FW_NORMAL,
       RGB(120, 120, 136), DT_SINGLELINE | DT_RIGHT);
  HBRUSH edge = CreateSolidBrush(accent);
  FrameRect(dc, &r, edge);
  DeleteObject(edge);
  EndPaint(hwnd, &ps);
}

}  // namespace

std::vector<std::string> MessageLines(const std::string& cp932) {
  std::vector<std::string> lines;
  std::string text = plat::Cp932ToUtf8(cp932);
  for (std::size_t from = 0;;) {
    std::size_t amp = text.find('&', from);
    // For the last piece the length wraps to a huge count, which substr cuts at the end of the
    // text. An empty message thus gives one empty line.
    lines.push_back(text.substr(from, amp - from));
    if (amp == std::string::npos) return lines;
    from = amp + 1;
  }
}

int Run(const char* program, const char* caption, COLORREF accent, int argc, char** argv) {
  std::string shot;
  if (argc == 3 && !std::strcmp(argv[1], "--screenshot")) shot = argv[2];
  else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--screenshot FILE]\n", program);
    return 2;
  }
  const std::string bytes = ReadMessageFile();
  const std::vector<std::string> lines = MessageLines(bytes);
  const std::string title = caption;
  WNDCLASS wc;
  wc.lpszClassName = program;
  wc.hCursor = IDC_ARROW;
  // Captures locals by reference, which holds because the message loop runs inside Run.
  wc.lpfnWndProc = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    switch (msg) {
      case WM_PAINT: Paint(hwnd, title, accent, lines); return 0;
      case WM_KEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_TIMER: DestroyWindow(hwnd); return 0;
      case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  RegisterClass(&wc);
  // On a 1920 x 1080 screen this gives x = 740, y = 456.
  int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, program, caption, WS_POPUP, x, y, kWidth, kHeight, nullptr, 0, nullptr);
  if (hwnd == nullptr) return 1;
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  // Logged once the window exists, so whoever reads the log can find the window.
  std::ofstream(plat::MachineFolder("outside") + "/timemsgbox.log", std::ios::app)
      << program << ' ' << plat::Cp932ToUtf8(bytes) << '\n';
  // Either timer closes the window; the screenshot one fires after 300 ms.
  SetTimer(hwnd, shot.empty() ? kCloseTimer : kShotTimer, shot.empty() ? kTimeoutMs : 300, nullptr);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // The screenshot is taken before the timer's message closes the window.
    if (msg.message == WM_TIMER && msg.wParam == kShotTimer && !plat::ui::SaveScreenshot(shot, hwnd)) {
      // A failed save is only reported: the exit code stays 0.
      std::fprintf(stderr, "%s: cannot write %s\n", program, shot.c_str());
    }
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace timemsgbox
