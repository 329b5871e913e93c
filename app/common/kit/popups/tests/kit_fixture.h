// Kit window tests: the headless screen with the framework's classes, a host dialog to put
// controls on, and a skin whose bitmaps are solid colours by name and whose loads are counted.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/common/kit/popups/kit_skin.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"

namespace kit::testing {

struct FakeBitmap {
  int cx, cy;
  COLORREF color;
};
inline std::map<std::string, FakeBitmap> gBitmaps;
inline std::map<std::string, int> gLoads;

inline BOOL LoadFake(HBITMAP* bitmap, const char* name) {
  ++gLoads[name];
  auto found = gBitmaps.find(name);
  if (found == gBitmaps.end()) return FALSE;
  const FakeBitmap& b = found->second;
  *bitmap = CreateBitmap(b.cx, b.cy);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, *bitmap);
  RECT all{0, 0, b.cx, b.cy};
  HBRUSH brush = CreateSolidBrush(b.color);
  FillRect(dc, &all, brush);
  SelectObject(dc, old);
  DeleteObject(brush);
  DeleteDC(dc);
  return TRUE;
}

// The EPG colours 1 to 5 of the fake design.
inline constexpr COLORREF kEpgColors[5] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(200, 40, 40), RGB(40, 200, 40),
                                           RGB(230, 230, 250)};
inline BOOL EpgColors(TarvoWindow, COLORREF* c1, COLORREF* c2, COLORREF* c3, COLORREF* c4, COLORREF* c5) {
  COLORREF* out[5] = {c1, c2, c3, c4, c5};
  for (int i = 0; i < 5; ++i)
    if (out[i]) *out[i] = kEpgColors[i];
  return TRUE;
}

class KitTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    gBitmaps.clear();
    gLoads.clear();
    skin_.pfnLoadTarvoResource = &LoadFake;
    skin_.pfnGetTarvoColorForEPG = &EpgColors;
    kit::BindSkin(&skin_);
    host_.SetTemplate({0, "host", 300, 120, {}});
    ASSERT_TRUE(host_.Create(0));
  }
  void TearDown() override {
    if (host_.m_hWnd) host_.DestroyWindow();
    kit::BindSkin(nullptr);
    WindowTest::TearDown();
  }
  // Paints the host and its children now.
  void Repaint() {
    ::RedrawWindow(host_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
  }
  // A client point of `wnd` on the screen.
  static POINT OnScreen(HWND wnd, POINT p) {
    ::ClientToScreen(wnd, &p);
    return p;
  }
  static COLORREF At(HWND wnd, POINT p) {
    p = OnScreen(wnd, p);
    return ScreenAt(p.x, p.y);
  }
  shell::SkinFunctions skin_;
  CDialog host_;
};

}  // namespace kit::testing
