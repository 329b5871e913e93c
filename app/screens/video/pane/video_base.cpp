/*
 * Hosts the picture of the engine and of the file player, and turns input on that window into
 * requests to the owner pane, the engine or the container. OnCreate records the pane and builds
 * the restore button, which takes its size and shape from the skin and is placed again when the
 * surface is sized or moved. Menu requests, forwarded keys and the restore command are posted, so
 * the pane acts on them after the handler here has returned. The full-screen flag is set from
 * outside through SetFullScreen; leaving full screen goes through the pane's toggle.
 */
#include "app/screens/video/pane/video_base.h"

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/common/kit/buttons/bitmap_region.h"
#include "app/common/kit/buttons/stretch_button.h"
#include "app/screens/video/pane/pane_rules.h"
#include "app/screens/video/pane/surface_menus.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/pane/video_view_base.h"
#include "platform/controls/menu.h"
#include "platform/framework/basic_controls.h"
#include "platform/framework/window_class.h"

namespace {

// WS_POPUP has to go because it cannot be combined with the WS_CHILD that Create adds.
constexpr DWORD kStrippedStyle = WS_POPUP | WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The restore button's faces.
constexpr const char* kRestoreFaces[4] = {"FULL2_BTN_U", "FULL2_BTN_D", "FULL2_BTN_F", "FULL2_BTN_X"};

}  // namespace

CVideoBase::CVideoBase() {
  MapMessage(WM_SYSCOMMAND, &CVideoBase::OnSysCommand);
  MapMessage(WM_CONTEXTMENU, &CVideoBase::OnContextMenu);
  MapMessage(CDShowPlayer::kGraphEventMessage, &CVideoBase::OnGraphEvent);
  MapMessage(WM_DISPLAYCHANGE, &CVideoBase::OnDisplayChange);
  MapCommand(kRestoreCommand, &CVideoBase::OnRestoreClicked);
}

CVideoBase::~CVideoBase() = default;

BOOL CVideoBase::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS, 0, fw::ClassBackground::Black);
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, kTitle,
                  (style & ~kStrippedStyle) | WS_CHILD | WS_CLIPCHILDREN, r, parent, id);
}

// The button starts hidden and 1x1; ReloadSkin gives it its real size, and does nothing until
// m_RestoreButton is set, so the move comes first. Returning -1 makes the window creation fail.
int CVideoBase::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_OwnerPane = cs->hwndParent;
  auto button = std::make_unique<CStretchButton>();
  if (!button->Create("RESTORE", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 1, 1}, this, kRestoreCommand)) return -1;
  m_RestoreButton = std::move(button);
  ReloadSkin();
  return 0;
}

// The player is closed before the object goes. The surface deletes itself, so it must come from
// new and must not be touched after its window is destroyed.
void CVideoBase::PostNcDestroy() {
  m_Player.Close();
  delete this;
}

HWND CVideoBase::RestoreButton() const { return m_RestoreButton ? m_RestoreButton->m_hWnd : nullptr; }

// The order matters: the button is sized to the new images first, because PlaceRestoreButton works
// from its current window size.
void CVideoBase::ReloadSkin() {
  auto* button = static_cast<CStretchButton*>(m_RestoreButton.get());
  if (!button) return;
  button->LoadImages(kRestoreFaces[0], kRestoreFaces[1], kRestoreFaces[2], kRestoreFaces[3]);
  button->SizeToImage();
  BuildRestoreRegion();
  PlaceRestoreButton();
}

void CVideoBase::BuildRestoreRegion() {
  // Only the drawn shape takes clicks: the up face without the colour of its top-left pixel.
  CBitmap up;
  // If the face cannot be loaded this stays null, and SetWindowRgn then removes any earlier shape,
  // so the whole rectangle takes clicks. After a successful call the system owns the region, so it
  // is not deleted here.
  HRGN shape = nullptr;
  if (shell::LoadSkinBitmap(shell::BoundSkin().pfnLoadTarvoResource, up, kRestoreFaces[0]))
    shape = RegionWithoutCornerColour(up);
  ::SetWindowRgn(m_RestoreButton->m_hWnd, shape, TRUE);
}

void CVideoBase::PlaceRestoreButton() {
  if (!m_RestoreButton || !m_hWnd) return;
  CRect client, button;
  GetClientRect(&client);
  m_RestoreButton->GetWindowRect(&button);
  // Bottom-right corner in client coordinates: a 48x32 button in a 1024x768 client goes to (976,
  // 736).
  POINT at{client.right - button.Width(), client.bottom - button.Height()};
  // Kept inside the screen when the surface reaches past its right or bottom edge.
  POINT screen = at;
  ::ClientToScreen(m_hWnd, &screen);
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // With a 1024 wide screen and that surface moved 100 to the right, the button would start at
  // 1076 on screen; 1076 + 48 - 1024 = 100 is taken off, giving a client x of 876.
  if (screen.x + button.Width() > cx) at.x -= screen.x + button.Width() - cx;
  if (screen.y + button.Height() > cy) at.y -= screen.y + button.Height() - cy;
  ::SetWindowPos(m_RestoreButton->m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The button is raised above its siblings and shown without activation, so the keyboard focus
// stays where it is.
void CVideoBase::ShowRestoreButton(BOOL show) {
  if (!m_RestoreButton || !m_RestoreButton->m_hWnd) return;
  HWND b = m_RestoreButton->m_hWnd;
  ::SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::ShowWindow(b, show ? SW_SHOWNA : SW_HIDE);
}

// Posts the same command as the full-screen key, so the pane has one path for both.
void CVideoBase::OnRestoreClicked() {
  ShowRestoreButton(FALSE);
  ::PostMessage(m_OwnerPane, WM_COMMAND, kRestoreCommand, reinterpret_cast<LPARAM>(m_OwnerPane));
}

void CVideoBase::OnSize(UINT, int, int) {
  PlaceRestoreButton();
  if (m_Player.IsOpen()) m_Player.FitToWindow();
}

void CVideoBase::OnPaint() {
  CPaintDC dc(this);
  CVideoViewBase* current = m_pContainer ? m_pContainer->CurrentPane() : nullptr;
  const int mode = m_pContainer ? m_pContainer->ScreenMode() : 1;
  CVideoViewBase* library = m_pContainer ? m_pContainer->LibraryPane() : nullptr;
  const int playState = current ? current->GetPlayState() : 0;
  // These cases have no picture to keep, so the client is blacked out; a missing pane counts as
  // play state 0. Otherwise the old pixels stay, since OnEraseBkgnd draws nothing. The fill has to
  // come before the engine repaints, or it would cover the picture.
  if (playState == 0 || playState == 1 || mode == 3 || (mode == 4 && library && library->GetContentKind() == 5)) {
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(r, RGB(0, 0, 0));
  }
  if (m_pEngine) {
    m_pEngine->TV_RepaintVideo();
    m_pEngine->FILE_RepaintVideo();
  }
}

LRESULT CVideoBase::OnDisplayChange(WPARAM, LPARAM) {
  if (m_pEngine) m_pEngine->TV_DisplayModeChanged();
  return Default();
}

// Moves are passed on in any DVD state, while clicks are passed on only when DvdTakesMenuInput
// accepts the state.
void CVideoBase::OnMouseMove(UINT, CPoint p) {
  if (m_pEngine) m_pEngine->DVD_MouseMove(p.x, p.y);
}

void CVideoBase::OnLButtonDown(UINT, CPoint p) {
  if (m_pEngine && video::DvdTakesMenuInput(m_pEngine->DVD_GetCurrentState())) m_pEngine->DVD_MouseClick(p.x, p.y);
}

// The class has CS_DBLCLKS, so the second of two quick clicks arrives here instead of in
// OnLButtonDown and would otherwise be lost to the DVD menu.
void CVideoBase::OnLButtonDblClk(UINT, CPoint p) {
  if (m_pEngine && video::DvdTakesMenuInput(m_pEngine->DVD_GetCurrentState())) m_pEngine->DVD_MouseClick(p.x, p.y);
}

LRESULT CVideoBase::OnContextMenu(WPARAM wp, LPARAM lp) {
  ::PostMessage(m_OwnerPane, WM_CONTEXTMENU, wp, lp);
  return 0;
}

// The flag check is needed because the pane only offers a toggle, which would enter full screen
// when called outside it. Without a current pane the owner pane is looked up from its handle.
void CVideoBase::LeaveFullScreen() {
  if (!m_FullScreen) return;
  CVideoViewBase* pane = m_pContainer ? m_pContainer->CurrentPane() : nullptr;
  if (!pane) pane = dynamic_cast<CVideoViewBase*>(CWnd::FromHandlePermanent(m_OwnerPane));
  if (pane) pane->ToggleFullScreen();
}

// The system uses the low four bits of wParam itself, hence the mask: 0xF063 still counts as
// SC_CLOSE (0xF060).
LRESULT CVideoBase::OnSysCommand(WPARAM wp, LPARAM) {
  // Only the window manager's close request ends the program; a screen saver, monitor power
  // or minimise request that reaches the full-screen surface does not.
  if ((wp & 0xFFF0) != SC_CLOSE) return Default();
  LeaveFullScreen();
  // The close goes to the main frame. Default is skipped because it would close the surface's own
  // window.
  if (m_pContainer) ::PostMessage(m_pContainer->MainFrameWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT CVideoBase::OnGraphEvent(WPARAM, LPARAM) {
  m_Player.OnGraphEvent();
  return 0;
}

// Static so that the back pane can share it. Messages other than key presses are left alone, and
// true means the caller must not process the key further.
bool CVideoBase::PreTranslateSurfaceKey(const MSG& msg, bool fullScreen, bool backPane, HWND ownerPane) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  // Bit 29 is set while Alt is held; F10 pressed alone also arrives as WM_SYSKEYDOWN, but with the
  // bit clear.
  const bool alt = (msg.lParam & (1 << 29)) != 0;
  switch (video::MapSurfaceKey(msg.message, UINT(msg.wParam), alt, fullScreen, backPane)) {
    case video::SurfaceKeyAction::kDefault: return false;
    case video::SurfaceKeyAction::kSwallow: return true;
    case video::SurfaceKeyAction::kPostToPane:
      ::PostMessage(ownerPane, msg.message, msg.wParam, msg.lParam);
      return true;
    case video::SurfaceKeyAction::kFullScreenCommand:
      ::PostMessage(ownerPane, WM_COMMAND, kRestoreCommand, reinterpret_cast<LPARAM>(ownerPane));
      return true;
  }
  return true;
}

BOOL CVideoBase::PreTranslateMessage(MSG* msg) {
  if (PreTranslateSurfaceKey(*msg, m_FullScreen, false, m_OwnerPane)) return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

LRESULT CVideoBase::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_IME_SETCONTEXT: return CWnd::WindowProc(msg, 0, lp);
    // A move changes no client size, yet the button's place depends on where the surface lies on
    // the screen.
    case WM_MOVE: PlaceRestoreButton(); break;
    default: break;
  }
  return CWnd::WindowProc(msg, wp, lp);
}

// --- context menus ------------------------------------------------------------------------------

void CVideoBase::ShowContextMenu(int x, int y, UINT flags) {
  // No menu opens while a staged mode change is pending.
  if (!m_pContainer || m_pContainer->PendingStep() != 0) return;
  CVideoViewBase* current = m_pContainer->CurrentPane();
  video::SurfaceMenuState state;
  state.screenMode = m_pContainer->ScreenMode();
  state.fullScreen = m_FullScreen;
  state.playState = current ? current->GetPlayState() : 0;
  state.hasEngine = m_pEngine != nullptr;
  state.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  state.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (m_pEngine && state.screenMode == 2) {
    state.dvdState = m_pEngine->DVD_GetCurrentState();
    ULONG uops = 0;
    // A non-zero result means the call failed, and the operation flags then count as 0.
    state.uops = m_pEngine->DVD_GetCurrentUOPS(&uops) == 0 ? uops : 0;
    state.captionService = m_pEngine->DVD_GetClosedCaptionService();
    state.captionsOn = m_pEngine->DVD_IsClosedCaptionsEnabled();
  }
  if (current && (state.screenMode == 2 || state.screenMode == 3)) current->FillSurfaceMenu(&state);
  if (state.screenMode == 4) m_pContainer->FillLibraryMenu(&state);
  const std::vector<video::MenuItem> items = video::SurfaceMenu(state);
  if (items.empty()) return;
  HMENU menu = video::BuildMenu(items);
  // The pane owns the menu, so the chosen command goes there. The call returns once the menu has
  // closed, which is why it can be destroyed right after.
  TrackPopupMenu(menu, flags | TPM_RIGHTBUTTON, x, y, 0, m_OwnerPane, nullptr);
  DestroyMenu(menu);
}

// --- the file player --------------------------------------------------------------------------------

void CVideoBase::PlayFile(const std::string& path) {
  // A paused file resumes and a running one plays on, and in both cases the path is ignored; call
  // StopFile first to switch files.
  if (m_Player.state() == CDShowPlayer::kPaused) {
    m_Player.Run();
    return;
  }
  if (m_Player.state() == CDShowPlayer::kRunning) return;
  StopFile();
  if (!m_Player.Open(path, m_hWnd)) return;
  // Muted before Run, so that no sound gets out at the start.
  if (m_pContainer && m_pContainer->IsMuted()) m_Player.SetMute(TRUE);
  m_Player.Run();
  if (m_pContainer) m_pContainer->SetCurrentItemText(path);
}

void CVideoBase::StopFile() {
  // PlayFile comes through here too, so opening a file also moves the activation or focus: to the
  // topmost surface in full screen, otherwise to the pane.
  m_Player.Stop();
  m_Player.Close();
  if (m_FullScreen) {
    ::SetActiveWindow(m_hWnd);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  } else if (m_OwnerPane) {
    ::SetFocus(m_OwnerPane);
  }
}

void CVideoBase::PauseFile() { m_Player.Pause(); }

void CVideoBase::SetFileMute(BOOL mute) { m_Player.SetMute(mute); }
