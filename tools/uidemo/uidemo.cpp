// uidemo [--screenshot FILE] [--window]
// Opens a framed 640x400 window with a panel of child windows: fills, a pen frame, an
// ellipse, a stretched gradient bitmap and Japanese text with wrapping and an ellipsis.
// With --screenshot it writes the screen (or, with --window, the window) to FILE once the
// window is up, and ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/framework/wnd.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

// Paints a demo frame and four child cells from one message loop. main registers both window
// classes, creates the windows and pumps messages; FrameProc and CellProc draw on WM_PAINT. In
// screenshot mode a timer with this id makes FrameProc post the quit message, so the loop ends
// with the window still up and main can save the picture before destroying it.
constexpr UINT_PTR kShotTimer = 1;

CFont Font(int height, int weight) {
  CFont f;
  // A negative height asks for character height rather than cell height, so -24 means 24-unit
  // glyphs without internal leading.
  f.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  return f;
}

// The temporary brush lives until the end of the full expression, so it outlasts the FillRect
// call.
void Fill(HDC dc, RECT r, COLORREF c) { FillRect(dc, &r, CBrush(c)); }

// A 64x8 blue-to-white gradient, drawn stretched with HALFTONE.
void Gradient(HDC dc, RECT to) {
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(dc, 64, 8);
  CDC target(dc), mem;
  mem.CreateCompatibleDC(&target);
  // Declared last so that it is destroyed first, while the DC and bitmap it refers to still exist.
  CSelectGuard use(mem, bmp);
  for (int x = 0; x < 64; ++x) {
    RECT col{x, 0, x + 1, 8};
    // Runs from 0 to 252 (63 * 4), so it fits a BYTE; the last column is RGB(252, 252, 255), just
    // short of white.
    BYTE v = BYTE(x * 4);
    Fill(mem, col, RGB(v, v, 255));
  }
  SetStretchBltMode(dc, HALFTONE);
  target.StretchBlt(to.left, to.top, to.right - to.left, to.bottom - to.top, &mem, 0, 0, 64, 8, SRCCOPY);
}

LRESULT FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      Fill(dc, r, RGB(24, 32, 56));
      Gradient(dc, {0, 0, r.right, 48});
      {
        CFont f = Font(-24, FW_BOLD);
        CSelectGuard use(dc, f);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(16, 24, 64));
        RECT title{16, 0, r.right - 16, 48};
        DrawText(dc, "番組表 ― 今日の放送", -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      {
        // A 2-pixel pen frame and an ellipse.
        CPen pen(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_SQUARE, 2, RGB(255, 200, 0));
        CBrush teal(RGB(0, 150, 150));
        CSelectGuard usePen(dc, pen);
        {
          // The null brush keeps Rectangle from filling over the background. This inner scope ends
          // before the teal brush is selected for the ellipse.
          CSelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
          Rectangle(dc, 12, 60, 628, 388);
        }
        CSelectGuard useTeal(dc, teal);
        Ellipse(dc, 500, 250, 610, 370);
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_TIMER:
      if (wp == kShotTimer) PostQuitMessage(0);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProc(h, m, wp, lp);
}

// One programme cell: a child window with its own background and wrapped text.
LRESULT CellProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_PAINT) return DefWindowProc(h, m, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  // The child id is the index i that main passes in the menu argument, 0 to 3: odd ids get the
  // bluish fill, and 3 gets one line with an ellipsis.
  int id = GetDlgCtrlID(h);
  Fill(dc, r, id % 2 ? RGB(240, 240, 255) : RGB(255, 244, 228));
  FrameRect(dc, &r, CBrush(RGB(120, 120, 150)));
  {
    CFont f = Font(-14, FW_NORMAL);
    CSelectGuard use(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(20, 20, 20));
    RECT t{6, 4, r.right - 6, r.bottom - 4};
    std::string text = GetWindowTextString(h);
    DrawText(dc, text.c_str(), -1, &t,
             id == 3 ? (DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX) : (DT_WORDBREAK | DT_NOPREFIX));
  }
  EndPaint(h, &ps);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string shot;
  bool windowOnly = false;
  for (int i = 1; i < argc; ++i) {
    // A trailing --screenshot without a file name fails this test and falls through to the usage
    // message.
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) shot = argv[++i];
    else if (!std::strcmp(argv[i], "--window")) windowOnly = true;
    else {
      std::fprintf(stderr, "usage: uidemo [--screenshot FILE] [--window]\n");
      return 2;
    }
  }
  WNDCLASS frame;
  frame.lpszClassName = "TarvoUiDemo";
  frame.lpfnWndProc = FrameProc;
  frame.hCursor = IDC_ARROW;
  RegisterClass(&frame);
  WNDCLASS cell;
  cell.lpszClassName = "TarvoUiDemoCell";
  cell.lpfnWndProc = CellProc;
  cell.style = CS_DBLCLKS;
  RegisterClass(&cell);

  // WS_CLIPCHILDREN keeps the frame's full background fill from painting over the cells.
  HWND main = CreateWindowEx(0, "TarvoUiDemo", "Tarvo UI demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 640, 400,
                             nullptr, 0, nullptr);
  const char* texts[] = {
      "19:00 ニュースウオッチ９ 今日の主な出来事と各地の天気をお伝えします。",
      "20:00 ドキュメント「海と森の物語」〜北の大地に生きる〜",
      "21:00 映画「とても長い題名の映画がここに入ります」吹替版",
      "22:00 スポーツ情報 Baseball & Soccer highlights",
  };
  // Lays out two columns and two rows with 12-pixel gaps: i = 3 lands at x = 24 + 240 = 264, y =
  // 72 + 110 = 182.
  for (int i = 0; i < 4; ++i)
    CreateWindowEx(0, "TarvoUiDemoCell", texts[i], WS_CHILD | WS_VISIBLE, 24 + (i % 2) * 240, 72 + (i / 2) * 110, 228,
                   98, main, UINT_PTR(i), nullptr);
  ShowWindow(main, SW_SHOW);
  UpdateWindow(main);
  std::printf("backend: %s\n", plat::ui::BackendName());
  if (!shot.empty()) SetTimer(main, kShotTimer, 500, nullptr);  // the desktop maps the window

  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (!shot.empty()) {
    if (!plat::ui::SaveScreenshot(shot, windowOnly ? main : nullptr)) {
      std::fprintf(stderr, "uidemo: cannot write %s\n", shot.c_str());
      return 1;
    }
    std::printf("screenshot: %s\n", shot.c_str());
  }
  // After the timer path the window still exists; if the user closed it, it is already gone.
  if (IsWindow(main)) DestroyWindow(main);
  return 0;
}
