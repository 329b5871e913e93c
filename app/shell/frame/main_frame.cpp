#include "app/shell/frame/main_frame.h"

#include "app/shell/covers/splash_wnd.h"
#include "app/shell/frame/busy_query.h"
#include "app/shell/frame/focus_by_arrow.h"
#include "app/shell/frame/mode_request.h"
#include "app/shell/frame/tarvo_epg_app.h"
#include "app/shell/frame/tarvo_epg_doc.h"
#include "app/shell/frame/tarvo_epg_view.h"
#include "app/shell/settings/settings_readers.h"
#include "platform/process/process.h"

CMainFrame::CMainFrame(CTarvoEPGApp* app) : app_(app) {}

CMainFrame::~CMainFrame() {
  view_.reset();
  if (hwnd()) DestroyWindow(hwnd());
  if (region_) DeleteObject(region_);
}

bool CMainFrame::Create() {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = shell::kMainWindowName;
  RegisterClass(&wc);
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (!WindowObject::Create(0, shell::kMainWindowName, shell::kMainWindowName, WS_POPUP | WS_CLIPCHILDREN,
                            RECT{0, 0, cx, cy}, nullptr, 0))
    return false;
  OnCreate();
  view_ = std::make_unique<CTarvoEPGView>(app_);
  if (!view_->Create(this)) return false;
  m_pView = view_.get();
  return true;
}

void CMainFrame::OnCreate() {
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  m_NormalSize = m_GuideSize = SIZE{cx, cy};
  const shell::ModelFlags& m = app_->m_Model;
  m_DefaultMode = DefaultScreenMode(m.tv, m.fen, m.ring);
  const int stored = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_Mode", DWORD(m_DefaultMode)));
  m_StoredMode = ValidStoredMode(stored, m_DefaultMode, m.tv, m.fen);
  if (!(app_->m_Request.startedAtLogon && m.ring)) CSplashBitmapWnd::ShowSplashScreen(hwnd(), app_->m_Skin.pfnLoadTarvoResource);
}

void CMainFrame::RunStartTasks() {
  if (startTasksDone_) return;
  startTasksDone_ = true;
  const auto args = plat::GetCommandLineArgs();
  if (!args.empty()) settings::WriteUserString(settings::kSection, "m_APFullName", args.front());
  app_->m_NotReady = 0;
}

void CMainFrame::RefreshGuide(int newData) {
  if (!app_->m_pDoc || !m_pView) return;
  if (newData) {
    app_->m_CurrentEpgDay = 0;
    app_->m_pDoc->OnNewDocument();
  }
}

LRESULT CMainFrame::OnModeRequest(WPARAM wParam, LPARAM lParam) {
  // A request that is no mode, or names no drive, is not ours to act on.
  const auto request = ParseModeRequest(wParam, lParam);
  if (!request || app_->m_NotReady || !m_pView) return 0;
  // The mode bars and the video view that switch modes are not part of this program yet.
  return 0;
}

LRESULT CMainFrame::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
      info->ptMaxSize = info->ptMinTrackSize = info->ptMaxTrackSize = POINT{cx, cy};
      info->ptMaxPosition = POINT{0, 0};
      return Default(msg, wParam, lParam);
    }
    case WM_MOVE:
      Default(msg, wParam, lParam);
      if (m_pView && m_pView->hwnd()) PostMessage(m_pView->hwnd(), WM_MOVE, 0, lParam);
      return 0;
    case WM_SIZE: {
      Default(msg, wParam, lParam);
      const SIZE size{LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))};
      if (wParam == 0) (m_CurrentMode == 1 ? m_GuideSize : m_NormalSize) = size;
      if (region_) DeleteObject(region_);
      region_ = CreateRectRgn(0, 0, size.cx, size.cy);
      SetWindowRgn(hwnd(), CreateRectRgn(0, 0, size.cx, size.cy), FALSE);
      if (m_pView && m_pView->hwnd()) MoveWindow(m_pView->hwnd(), 0, 0, size.cx, size.cy, TRUE);
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        // A model with the ring window only hides behind it.
        if (app_->m_Model.ring && m_RingWnd.Create(hwnd())) return 0;
        DestroyWindow(hwnd());
        return 0;
      }
      return Default(msg, wParam, lParam);
    case WM_CLOSE:
      PostMessage(hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_DESTROY:
      app_->MainFrameDestroyed();
      if (m_RingWnd.hwnd()) DestroyWindow(m_RingWnd.hwnd());
      app_->StartChannelSetup();
      PostQuitMessage(0);
      return Default(msg, wParam, lParam);
    case shell::WM_APP_MODE_REQUEST:
      return OnModeRequest(wParam, lParam);
    case shell::WM_APP_DVD_AUDIO:
      return 0;  // needs the video view
    case shell::WM_APP_EPG_UPDATED:
      if (!app_->m_NotReady) RefreshGuide(1);
      return 0;
    case shell::WM_APP_OPEN_CONTENT:
      // Carries a Fen item of this process; the Fen screen that sends it is not here yet,
      // and an item is never taken from a number another process can post.
      return 0;
    case shell::WM_APP_SELECT_CHANNEL:
      return 0;  // needs the video view and the tab bar
    case shell::WM_APP_SCHEDULE_QUERY: {
      // The reservation slots arrive with the tuners; until then none is armed or recording.
      const int answer = BusyTimeAnswer(m_pView != nullptr, {}, lParam);
      if (answer == 1) PassBusyQueryToScheduler(wParam, lParam);
      return answer;
    }
    case shell::WM_APP_IGNORED:
      return 0;
    default:
      return Default(msg, wParam, lParam);
  }
}

int CMainFrame::MoveFocusByArrow(UINT vk) { return ::MoveFocusByArrow(vk); }
