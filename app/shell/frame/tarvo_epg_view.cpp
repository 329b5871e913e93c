#include "app/shell/frame/tarvo_epg_view.h"

#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/tarvo_epg_app.h"
#include "app/shell/settings/settings_readers.h"

namespace {
constexpr const char* kViewClass = "TarvoFenViewPane";
}

IMPLEMENT_DYNCREATE(CTarvoEPGView, CView)

RECT ViewBackgroundArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale) {
  if (bigVideo) return RECT{0, 0, 0, 0};
  const int w = static_cast<int>(526 * scale.x), h = static_cast<int>(356 * scale.y);
  return layout == 1 ? RECT{23 + w, 40, cx, cy - 40} : RECT{0, 48 + h, cx, cy - 40};
}

CTarvoEPGView::CTarvoEPGView() : app_(TarvoApp()) {
  m_BigVideoWnd = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_BigVideoWnd", 0));
  m_MultLayout = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_MultLayout", 0));
  CFadeWnd::ClearExists();
}

CTarvoEPGView::~CTarvoEPGView() {
  if (app_ && app_->m_pView == this) app_->m_pView = nullptr;
}

void CTarvoEPGView::ReadColours() {
  if (app_->m_Skin.pfnGetTarvoColorForBackground)
    app_->m_Skin.pfnGetTarvoColorForBackground(GetDesktopWindow(), &m_Background[0], &m_Background[1]);
  brush_.CreateSolidBrush(m_Background[0]);
  brush2_.CreateSolidBrush(m_Background[1]);
}

BOOL CTarvoEPGView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                             CWnd* parent, UINT id) {
  ReadColours();
  // No class brush: the view's brushes are replaced on a design change, and the class would keep
  // a freed one. OnEraseBkgnd erases with the current brush.
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kViewClass;
  RegisterClass(&wc);
  return CView::CreateEx(exStyle, kViewClass, title, style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r, parent, id);
}

void CTarvoEPGView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_pFrame = dynamic_cast<CMainFrame*>(GetParent());
  app_->m_pView = this;
  if (m_pFrame) m_pFrame->RunStartTasks();
}

void CTarvoEPGView::SetBigVideoWindow(int flag) {
  m_BigVideoWnd = flag ? 1 : 0;
  if (m_pFrame) m_pFrame->ApplyFrameSize();
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CTarvoEPGView::ApplyLayout(int layout) {
  m_MultLayout = layout;
  ReadColours();
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CTarvoEPGView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillRect(r, brush_);
  return TRUE;
}

void CTarvoEPGView::OnDraw(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  const RECT area = ViewBackgroundArea(m_MultLayout, m_BigVideoWnd != 0, r.right, r.bottom, app_->m_Services.Scale());
  if (area.right > area.left && area.bottom > area.top) dc->FillRect(area, brush2_);
}
