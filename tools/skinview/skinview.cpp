// skinview: shows a skin design's bitmaps and colours.
//
//   skinview [--png FILE] [--width N] DESIGN [NAME...]
//
// DESIGN is a library name as settings give it ("TarvoRes01.DLL") or a path. Without names
// every bitmap of the design is shown. With --png the sheet is drawn in a window of the
// headless screen and that screenshot is written; otherwise it opens on screen.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framework/wnd.h"
#include "platform/gfx/dc.h"
#include "platform/process/library.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tools/skinview/contact_sheet.h"

namespace {

gfx::Canvas gSheet;

LRESULT SheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    {
      CBitmap bmp;
      bmp.Attach(CreateBitmap(gSheet.width(), gSheet.height()));
      *gfx::CanvasOf(bmp) = gSheet;
      CDC target(dc), src;
      src.CreateCompatibleDC(&target);
      CSelectGuard use(src, bmp);
      target.BitBlt(0, 0, gSheet.width(), gSheet.height(), &src, 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_DESTROY || (msg == WM_KEYDOWN && wParam == 0x1B)) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  std::string png, design;
  int width = 1280;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--png" && i + 1 < argc) png = argv[++i];
    else if (a == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
    else if (design.empty()) design = a;
    else names.push_back(a);
  }
  if (design.empty() || width < 200) {
    std::fprintf(stderr, "usage: skinview [--png FILE] [--width N] DESIGN [NAME...]\n");
    return 2;
  }
  if (!png.empty()) setenv("TARVO_UI_BACKEND", "headless", 1);
  HMODULE module = plat::LoadLibrary(design);
  if (!module || !plat::GetProcAddress(module, "LoadTarvoResource")) {
    std::fprintf(stderr, "skinview: %s is no skin library\n", design.c_str());
    return 1;
  }
  gSheet = DrawContactSheet(module, design, names, width);

  if (!png.empty())
    setenv("TARVO_UI_SCREEN", (std::to_string(gSheet.width()) + "x" + std::to_string(gSheet.height())).c_str(), 1);
  WNDCLASS wc;
  wc.lpfnWndProc = SheetProc;
  wc.lpszClassName = "SkinView";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(0, "SkinView", design.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, gSheet.width(),
                             gSheet.height(), nullptr, 0, nullptr);
  if (!hwnd) return 1;
  if (!png.empty()) {
    bool ok = plat::ui::SaveScreenshot(png);
    DestroyWindow(hwnd);
    plat::FreeLibrary(module);
    return ok ? 0 : 1;
  }
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  plat::FreeLibrary(module);
  return 0;
}
