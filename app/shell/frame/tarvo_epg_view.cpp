#include "app/shell/frame/tarvo_epg_view.h"

#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/tarvo_epg_app.h"
#include "include/settings_readers.h"

namespace {
constexpr const char* kViewClass = "TarvoFenViewPane";
}

CTarvoEPGView::CTarvoEPGView(CTarvoEPGApp* app) : app_(app) {
  m_BigVideoWnd = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_BigVideoWnd", 0));
  m_MultLayout = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_MultLayout", 0));
  CFadeWnd::ClearExists();
}

CTarvoEPGView::~CTarvoEPGView() {
  if (hwnd()) DestroyWindow(hwnd());
  if (brush_) DeleteObject(brush_);
  if (app_ && app_->m_pView == this) app_->m_pView = nullptr;
}

void CTarvoEPGView::ReadColours() {
  if (app_->m_Skin.pfnGetTarvoColorForBackground)
    app_->m_Skin.pfnGetTarvoColorForBackground(GetDesktopWindow(), &m_Background[0], &m_Background[1]);
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(m_Background[0]);
}

bool CTarvoEPGView::Create(CMainFrame* frame) {
  m_pFrame = frame;
  ReadColours();
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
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
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT r;
      GetClientRect(hwnd(), &r);
      FillRect(dc, &r, brush_);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    default:
      return Default(msg, wParam, lParam);
  }
}
