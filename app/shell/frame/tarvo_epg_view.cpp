#include "app/shell/frame/tarvo_epg_view.h"

#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/tarvo_epg_app.h"
#include "app/shell/settings/settings_readers.h"

namespace {
constexpr const char* kViewClass = "TarvoFenViewPane";
}

RECT ViewBackgroundArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale) {
  if (bigVideo) return RECT{0, 0, 0, 0};
  const int w = static_cast<int>(526 * scale.x), h = static_cast<int>(356 * scale.y);
  return layout == 1 ? RECT{23 + w, 40, cx, cy - 40} : RECT{0, 48 + h, cx, cy - 40};
}

CTarvoEPGView::CTarvoEPGView(CTarvoEPGApp* app) : app_(app) {
  m_BigVideoWnd = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_BigVideoWnd", 0));
  m_MultLayout = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_MultLayout", 0));
  CFadeWnd::ClearExists();
}

CTarvoEPGView::~CTarvoEPGView() {
  if (hwnd()) DestroyWindow(hwnd());
  if (brush_) DeleteObject(brush_);
  if (brush2_) DeleteObject(brush2_);
  if (app_ && app_->m_pView == this) app_->m_pView = nullptr;
}

void CTarvoEPGView::ReadColours() {
  if (app_->m_Skin.pfnGetTarvoColorForBackground)
    app_->m_Skin.pfnGetTarvoColorForBackground(GetDesktopWindow(), &m_Background[0], &m_Background[1]);
  if (brush_) DeleteObject(brush_);
  if (brush2_) DeleteObject(brush2_);
  brush_ = CreateSolidBrush(m_Background[0]);
  brush2_ = CreateSolidBrush(m_Background[1]);
}

bool CTarvoEPGView::Create(CMainFrame* frame) {
  m_pFrame = frame;
  ReadColours();
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = brush_;
  wc.lpszClassName = kViewClass;
  RegisterClass(&wc);
  RECT r;
  GetClientRect(frame->hwnd(), &r);
  if (!WindowObject::Create(0, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r,
                            frame->hwnd(), 0xE900))
    return false;
  app_->m_pView = this;
  return true;
}

void CTarvoEPGView::ApplyLayout(int layout) {
  m_MultLayout = layout;
  ReadColours();
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT CTarvoEPGView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      // The class brush is the first design's; the current one erases.
      RECT r;
      GetClientRect(hwnd(), &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush_);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT r;
      GetClientRect(hwnd(), &r);
      const RECT area = ViewBackgroundArea(m_MultLayout, m_BigVideoWnd != 0, r.right, r.bottom, app_->m_Services.Scale());
      if (area.right > area.left && area.bottom > area.top) FillRect(dc, &area, brush2_);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    default:
      return Default(msg, wParam, lParam);
  }
}
