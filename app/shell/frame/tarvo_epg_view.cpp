/*
 * Paints the main view in two skin colours and places the reservation list inside it. Creating the
 * window fetches the colours; the initial update then links view, frame and application, builds
 * the list and starts the frame's tasks. Both rectangles come from the client size, the layout
 * number and the display scale, so painting and placing follow the same grid.
 */
#include "app/shell/frame/tarvo_epg_view.h"

#include "app/guide/reserve/reserved_list_wnd.h"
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
  // At scale 1 in a 1280 x 1024 client, layout 1 gives {549, 40, 1280, 984} and layout 0 gives {0,
  // 404, 1280, 984}.
  return layout == 1 ? RECT{23 + w, 40, cx, cy - 40} : RECT{0, 48 + h, cx, cy - 40};
}

RECT ReservedListArea(int layout, int cx, int cy, settings::UiScale scale) {
  const int w = static_cast<int>(526 * scale.x), h = static_cast<int>(356 * scale.y);
  // With the same numbers, layout 1 gives {0, 404, 549, 984} and layout 0 gives {549, 40, 1280,
  // 404}: the edges meet the background area without overlapping it.
  return layout == 1 ? RECT{0, 48 + h, 23 + w, cy - 40} : RECT{23 + w, 40, cx, 48 + h};
}

CTarvoEPGView::CTarvoEPGView() : app_(TarvoApp()) {
  m_BigVideoWnd = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_BigVideoWnd", 0));
  m_MultLayout = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_MultLayout", 0));
  // A flag still set from an earlier cover would make CFadeWnd::Create refuse every new one.
  CFadeWnd::ClearExists();
}

CTarvoEPGView::~CTarvoEPGView() {
  // Compared first, so that a view already replaced does not unhook its successor.
  if (app_ && app_->m_pView == this) app_->m_pView = nullptr;
}

void CTarvoEPGView::ReadColours() {
  // Without this skin function the colours keep their last values, black at the start.
  if (app_->m_Skin.pfnGetTarvoColorForBackground)
    app_->m_Skin.pfnGetTarvoColorForBackground(GetDesktopWindow(), &m_Background[0], &m_Background[1]);
  brush_.CreateSolidBrush(m_Background[0]);
  brush2_.CreateSolidBrush(m_Background[1]);
}

BOOL CTarvoEPGView::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                             CWnd* parent, UINT id) {
  // The brushes must exist before the window does, since it may be erased as soon as it is shown.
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
  // Null when the parent is not a CMainFrame; then neither the list is made nor the start tasks
  // run.
  m_pFrame = dynamic_cast<CMainFrame*>(GetParent());
  app_->m_pView = this;
  CreateReservedList();
  if (m_pFrame) m_pFrame->RunStartTasks();
}

void CTarvoEPGView::CreateReservedList() {
  if (m_pReservedList || !m_pFrame) return;
  auto* list = new CReservedListWnd();
  CReservedListWnd::Hooks& hooks = list->hooks();
  // The hooks hold bare pointers to the frame and this view, so both must still exist whenever the
  // list calls one.
  CMainFrame* frame = m_pFrame;
  // Until the frame switches screen modes, the mode it starts in.
  hooks.screenMode = [frame] { return frame->m_CurrentMode >= 0 ? frame->m_CurrentMode : frame->m_StoredMode; };
  hooks.startSlotIfIdle = [frame](int t) { frame->StartSlotIfIdle(t); };
  hooks.moveFocusByArrow = [](UINT vk) { CMainFrame::MoveFocusByArrow(vk); };
  // Read at the time of the call, so a layout set later by ApplyLayout is seen without renewing
  // the hook.
  hooks.wideLayout = [this] { return m_MultLayout != 0; };
  hooks.channels = &app_->m_ChannelTable;
  CRect r;
  GetClientRect(&r);
  if (!list->Create(WS_VISIBLE, ReservedListArea(m_MultLayout, r.right, r.bottom, app_->m_Services.Scale()), this)) {
    delete list;
    return;
  }
  m_pReservedList = list;
}

void CTarvoEPGView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (m_pReservedList && ::IsWindow(m_pReservedList->m_hWnd)) {
    m_pReservedList->MoveWindow(ReservedListArea(m_MultLayout, cx, cy, app_->m_Services.Scale()));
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
  // Skips the empty rectangle of the large-video flag, and the inverted one that a very small
  // client gives.
  if (area.right > area.left && area.bottom > area.top) dc->FillRect(area, brush2_);
}
