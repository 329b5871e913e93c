// Repaints a 1024x768 window made of 200 child windows (a 20x10 grid), each of which
// blits a bitmap and draws a line of Japanese text, and reports the time per full repaint.
// Runs on the headless screen unless TARVO_UI_BACKEND says otherwise.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

// Both are made once in main before any cell exists and shared by all cells, so the timed repaints
// do not include making them.
HBITMAP gTile;
HFONT gFont;

LRESULT CellProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_PAINT) return DefWindowProc(h, m, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, gTile);
  BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
  // The former bitmap goes back in before the memory DC is deleted, so that gTile is not still
  // selected into a DC that is going away.
  SelectObject(mem, old);
  DeleteDC(mem);
  HGDIOBJ oldFont = SelectObject(dc, gFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  char label[64];
  std::snprintf(label, sizeof label, "番組 %d ニュース", GetDlgCtrlID(h));
  RECT t{2, 0, r.right - 2, r.bottom};
  DrawText(dc, label, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
  return 0;
}

}  // namespace

int main() {
  ::setenv("TARVO_UI_BACKEND", "headless", 0);
  char root[] = "/tmp/tarvo-ui-bench-XXXXXX";
  // A temporary machine folder is made only when the caller has not named one.
  if (!std::getenv("TARVO_MACHINE_ROOT") && ::mkdtemp(root)) ::setenv("TARVO_MACHINE_ROOT", root, 1);

  WNDCLASS top;
  top.lpszClassName = "BenchFrame";
  top.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RegisterClass(&top);
  WNDCLASS cell;
  cell.lpszClassName = "BenchCell";
  cell.lpfnWndProc = CellProc;
  RegisterClass(&cell);

  gTile = CreateBitmap(52, 77);
  // The factors keep each channel within its byte: x * 4 reaches 204 and y * 3 reaches 228.
  for (int y = 0; y < 77; ++y)
    for (int x = 0; x < 52; ++x) gfx::CanvasOf(gTile)->row(y)[x] = 0xFF000000u | (x * 4u << 16) | (y * 3u << 8) | 0x60u;
  gFont = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");

  HWND frame =
      CreateWindowEx(0, "BenchFrame", "bench", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1024, 768, nullptr, 0, nullptr);
  for (int i = 0; i < 200; ++i) {
    int col = i % 20, row = i / 20;
    // Each size is the distance to the next cell's edge, so rounding leaves no gaps. Column 0 runs
    // from 0 to 51 and column 4 from 204 to 256; widths are 51 or 52 and heights 76 or 77, which
    // the 52x77 tile just covers.
    int x = col * 1024 / 20, y = row * 768 / 10;
    int w = (col + 1) * 1024 / 20 - x, h = (row + 1) * 768 / 10 - y;
    // The index passed as the child's id is what CellProc reads back for its label, so the texts
    // differ from cell to cell.
    CreateWindowEx(0, "BenchCell", "", WS_CHILD | WS_VISIBLE, x, y, w, h, frame, UINT_PTR(i), nullptr);
  }
  ShowWindow(frame, SW_SHOW);
  // The first paint is done here, ahead of the timed loop.
  UpdateWindow(frame);

  const int frames = 200;
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    InvalidateRect(frame, nullptr, TRUE);
    // UpdateWindow paints before it returns, so the drawing falls between t0 and t1.
    UpdateWindow(frame);
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  // The order statistics below need sorted times: of 200 frames, index 100 is the median, 190 the
  // 95th percentile and the last the maximum.
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  std::printf(
      "ui repaint (1024x768, 200 children, blit + text, %s): mean %.2f ms, median %.2f ms, "
      "p95 %.2f ms, max %.2f ms over %d frames\n",
      plat::ui::BackendName(), sum / frames, ms[frames / 2], ms[frames * 95 / 100], ms.back(), frames);
  // Taken after the timing, while the frame still exists.
  if (const char* shot = std::getenv("BENCH_SCREENSHOT")) plat::ui::SaveScreenshot(shot);
  DestroyWindow(frame);
  return 0;
}
