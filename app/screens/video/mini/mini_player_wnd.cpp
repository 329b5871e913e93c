/*
 * Runs the small video window that borrows the container's video surface, either floating on top
 * or docked to a screen edge. AttachSurface makes the surface a child of this window and
 * DetachSurface gives it back to the parent it came from. Geometry and button states come from the
 * mini rules; this code measures the window, applies the results and posts the buttons' commands
 * to the container. m_bAppBar selects the docked or floating branch nearly everywhere, so Dock and
 * Undock switch it at a fixed point in their steps. Closing runs through OnDestroy to
 * PostNcDestroy, which notifies the container and deletes the object.
 */
#include "app/screens/video/mini/mini_player_wnd.h"

#include <algorithm>

#include "app/common/kit/popups/kit_skin.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/video/channels/channel_panel_wnd.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/pane/video_view_base.h"
#include "platform/framework/window_class.h"

namespace mini = video::mini;

namespace {

DWORD UserValue(const char* name, DWORD fallback) {
  return settings::GetRegDword(nullptr, settings::kSection, name, fallback);
}
// Negative positions survive the unsigned store: -4 is written as 4294967292 and turns back into
// -4 when the reader casts it to int.
void StoreUserValue(const char* name, int value) {
  settings::WriteUserDword(settings::kSection, name, DWORD(value));
}
std::string Face(const char* base, const char* suffix) { return std::string(base) + suffix; }

// The name strings are temporaries that live only until the end of each call. The second set has
// no disabled picture of its own and shares the "X" one.
void LoadImages(CBButtonEx* b, const mini::ButtonSpec& s) {
  b->SetImages(Face(s.images, "U").c_str(), Face(s.images, "D").c_str(), Face(s.images, "F").c_str(),
               Face(s.images, "X").c_str());
  if (auto* b2 = dynamic_cast<CBButtonEx2*>(b); b2 && s.second)
    b2->SetImages2(s.second, s.second, s.second, Face(s.images, "X").c_str());
}

}  // namespace

CMiniPlayerWnd::CMiniPlayerWnd(CVideoContainer* container) : container_(container) {
  // Mode() reads container_, which the initialiser list has already set. The ratio must be ready
  // this early because the size limits use it, and Windows asks for them while the window is still
  // being created.
  ratio_ = mini::AspectRatio(Mode());
  LoadColours();
  MapMessage(WM_NCHITTEST, &CMiniPlayerWnd::OnNcHitTest);
  MapMessage(WM_SIZING, &CMiniPlayerWnd::OnSizing);
  MapMessage(WM_GETMINMAXINFO, &CMiniPlayerWnd::OnGetMinMaxInfo);
  MapMessage(WM_DISPLAYCHANGE, &CMiniPlayerWnd::OnDisplayChange);
  MapMessage(WM_SYSCOMMAND, &CMiniPlayerWnd::OnSysCommand);
  MapMessage(WM_APPCOMMAND, &CMiniPlayerWnd::OnAppCommand);
}

CMiniPlayerWnd::~CMiniPlayerWnd() = default;

// Any answer other than -1 implies a container, and callers that test for a particular mode rely
// on that to use container_ without a check.
int CMiniPlayerWnd::Mode() const {
  return container_ && container_->MainFrameWnd() ? container_->ScreenMode() : -1;
}

HWND CMiniPlayerWnd::ContainerWnd() const {
  const HWND h = container_ ? container_->ContainerWnd() : nullptr;
  return h && ::IsWindow(h) ? h : nullptr;
}

// Posted, not sent, so the container acts after the current handler has returned; without a live
// container window the message is dropped.
void CMiniPlayerWnd::PostToContainer(UINT msg, WPARAM wp, LPARAM lp) const {
  if (HWND h = ContainerWnd()) ::PostMessage(h, msg, wp, lp);
}

void CMiniPlayerWnd::LoadColours() {
  const shell::SkinFunctions& skin = kit::Skin();
  if (skin.pfnGetTarvoMiniTVColor) {
    const COLORREF c = skin.pfnGetTarvoMiniTVColor(nullptr);
    // A colour of -1 counts as no answer and leaves the present background in place.
    if (c != COLORREF(-1)) background_ = c;
  }
  COLORREF c1 = 0, c2 = 0, c3 = 0;
  if (skin.pfnGetTarvoColorForVideo && skin.pfnGetTarvoColorForVideo(nullptr, &c1, &c2, &c3)) frameColour_ = c3;
}

void CMiniPlayerWnd::LoadFrameImages() {
  // The old bitmap goes before a new one is attached, and the size is zeroed so that OnPaint skips
  // the strip if loading fails.
  bottom_.DeleteObject();
  bottomSize_ = {};
  if (HBITMAP b = container_ ? container_->LoadSkinBitmap("MINI_BOTTOM") : nullptr) {
    bottom_.Attach(b);
    BITMAP info{};
    if (bottom_.GetBitmap(&info)) bottomSize_ = {info.bmWidth, info.bmHeight};
  }
}

// The rectangle passed in is ignored: the window starts empty and OnCreate gives it the stored
// position and size.
BOOL CMiniPlayerWnd::Create(DWORD style, const RECT*) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return CreateBar(kClassName, kFloatingStyle | style, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, RECT{0, 0, 0, 0}, nullptr);
}

// The order matters: OnSize does nothing until there are buttons, so they are made before the
// window gets its size. Returning -1 makes the creation fail.
int CMiniPlayerWnd::OnCreate(CREATESTRUCT* cs) {
  if (CAppBarWnd::OnCreate(cs) == -1) return -1;
  mainWnd_ = container_ ? container_->MainFrameWnd() : nullptr;
  if (m_bAppBar) MakeChannelPanel();
  for (const mini::ButtonSpec& s : mini::kButtons) {
    if (s.id == mini::kFloat) continue;  // one control with kRight's row
    std::unique_ptr<CBButtonEx> b = s.second ? std::make_unique<CBButtonEx2>() : std::make_unique<CBButtonEx>();
    b->Create(s.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, RECT{0, 0, 1, 1}, this, s.id);
    LoadImages(b.get(), s);
    // The button was created 1 by 1 and takes its size from the picture, so the images have to be
    // loaded first.
    b->SizeToImage();
    b->SetHover(TRUE);
    // The key stays the table's id, even when SetDockButton later gives the control another one.
    buttons_[s.id] = std::move(b);
  }
  LoadFrameImages();
  if (tips_.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
    for (auto& [id, b] : buttons_) tips_.AddTool(b.get(), mini::FindButton(id)->tip);
    tips_.Activate(TRUE);
  }
  // The loop made the dock button from the kRight row; docked, it must offer floating instead.
  // This follows the tooltips so that the tip is replaced too.
  if (m_bAppBar) SetDockButton(mini::kFloat);
  const int x = int(UserValue("m_MiniWndPosX", 0)), y = int(UserValue("m_MiniWndPosY", 0));
  const int w = int(UserValue(m_bAppBar ? "m_MiniWndWidth2" : "m_MiniWndWidth", m_bAppBar ? 256 : 0));
  const int h = int(UserValue("m_MiniWndHeight", 0));
  // A size of 0 becomes the smallest the limits allow.
  ::SetWindowPos(m_hWnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  // Docked, the panel is shown whatever the stored choice says, and the button that toggles it is
  // hidden.
  controlPanel_ = m_bAppBar ? TRUE : BOOL(UserValue("m_MiniWndCtrlPanel", 0) != 0);
  if (m_bAppBar) buttons_[mini::kCtrlPanel]->ShowWindow(SW_HIDE);
  SetControlPanel(controlPanel_);
  PullOnScreen();
  if (m_bAppBar) Redock();
  return 0;
}

CBButtonEx* CMiniPlayerWnd::Button(UINT id) const {
  // Both dock ids lead to the one control, which is stored under kRight.
  if (id == mini::kFloat) id = mini::kRight;
  auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second.get();
}

// Changing the control's id is what makes the next click arrive in OnCommand as kFloat or kRight
// and so choose between Undock and Dock. Text, pictures and tip follow the same table row.
void CMiniPlayerWnd::SetDockButton(UINT id) {
  CBButtonEx* b = Button(mini::kRight);
  const mini::ButtonSpec* s = mini::FindButton(id);
  if (!b || !s) return;
  ::SetWindowLongPtr(b->m_hWnd, GWL_ID, LONG_PTR(id));
  ::SetWindowText(b->m_hWnd, s->text);
  LoadImages(b, *s);
  if (tips_.m_hWnd) {
    tips_.DelTool(b);
    tips_.AddTool(b, s->tip);
  }
  b->Invalidate();
}

void CMiniPlayerWnd::MakeChannelPanel() {
  DestroyChannelPanel();
  channelPanel_ = new CChannelPanelWnd;
  // Created without a size; OnSize places it below the picture. After a failure channelPanel_ is
  // null, which OnSize accepts.
  if (!channelPanel_->Create(WS_VISIBLE, RECT{0, 0, 0, 0}, this, kChannelPanelId)) {
    delete channelPanel_;
    channelPanel_ = nullptr;
  }
}

void CMiniPlayerWnd::DestroyChannelPanel() {
  if (!channelPanel_) return;
  CChannelPanelWnd* panel = channelPanel_;
  // Cleared before the window is destroyed, so that a message handled during the destruction does
  // not find the dying panel.
  channelPanel_ = nullptr;
  if (panel->m_hWnd) panel->DestroyWindow();  // frees itself
  else delete panel;
}

void CMiniPlayerWnd::AttachSurface(HWND surface) {
  if (!surface || !::IsWindow(surface)) return;
  // Attaching the same surface again must not read its parent, which by then is this window;
  // DetachSurface would have no way back to the original one.
  if (surface != surface_) {
    surface_ = surface;
    surfaceParent_ = ::GetParent(surface);
  }
  ::SetParent(surface, m_hWnd);
  RECT c;
  GetClientRect(&c);
  // The window's size has not changed, so the message is sent by hand to make OnSize fit the
  // surface. It has to follow SetParent, because OnSize leaves alone a surface with another
  // parent.
  SendMessage(WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
  const int mode = Mode();
  if (mode == 0 || mode == 1)
    if (CVideoViewBase* pane = container_->CurrentPane()) pane->SetPreviewMode(1);
}

void CMiniPlayerWnd::DetachSurface() {
  if (!surface_) return;
  const int mode = Mode();
  // The preview mode is left as it is when the whole program is closing.
  if (!(closing_ && closeProgram_) && (mode == 0 || mode == 1))
    if (CVideoViewBase* pane = container_->CurrentPane()) pane->SetPreviewMode(0);
  // The surface moves back only if both it and its old parent still exist. The members are cleared
  // either way, so a second call returns at once.
  if (::IsWindow(surface_) && surfaceParent_ && ::IsWindow(surfaceParent_)) ::SetParent(surface_, surfaceParent_);
  surface_ = surfaceParent_ = nullptr;
  // Sends the container its own unchanged client size, so that it handles a size message now that
  // the surface is back.
  if (HWND c = ContainerWnd()) {
    RECT r;
    ::GetClientRect(c, &r);
    ::SendMessage(c, WM_SIZE, 0, MAKELPARAM(r.right, r.bottom));
  }
}

void CMiniPlayerWnd::SetControlPanel(BOOL on) {
  controlPanel_ = on;
  // Without a surface there is no picture height to work from, so only the flag is stored.
  if (!surface_ || !::IsWindow(surface_)) return;
  UpdateButtons();
  RECT w, s;
  GetWindowRect(&w);
  ::GetWindowRect(surface_, &s);
  const int fy = GetSystemMetrics(SM_CYFRAME);
  // 60 is 44 of margins plus the panel's 16. With fy 4 and a surface 192 high, the window becomes
  // 260 high with the panel and 244 without.
  const int height = 2 * fy + (s.bottom - s.top) + 60 - (on ? 0 : 16);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, w.right - w.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CMiniPlayerWnd::LibraryWindow() const {
  catalogue::IMediaLib* lib = mediaLib_ ? mediaLib_() : nullptr;
  // Asked only of a live library, and its answer counts only while it is a window.
  const HWND h = catalogue::MediaLibWindow(lib);
  return h && ::IsWindow(h) ? h : nullptr;
}

// Collects the state, lets StatesFor decide and applies the answer. It does not follow playback by
// itself, so it has to be called again after a change. Without a pane the play state stays 0,
// which disables play, pause and stop.
void CMiniPlayerWnd::UpdateButtons() {
  if (closing_ || !m_hWnd) return;
  mini::PaneState s;
  s.mode = Mode();
  if (CVideoViewBase* pane = container_ ? container_->CurrentPane() : nullptr) {
    s.play = pane->GetPlayState();
    s.timeShift = pane->IsTimeShiftOn() != 0;
    s.recording = pane->IsRecording() != 0;
    s.dvdRecordMode = pane->IsDvdRecordMode() != 0;
  }
  s.muted = container_ && container_->IsMuted();
  // The library is asked only in mode 4, the one mode in which StatesFor uses the answer.
  if (s.mode == 4) s.libraryWindow = LibraryWindow() != nullptr;
  const mini::ButtonStates b = mini::StatesFor(s, controlPanel_);
  auto show = [this](UINT id, bool shown, bool enabled) {
    if (CBButtonEx* button = Button(id)) {
      button->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
      button->EnableWindow(enabled);
    }
  };
  show(mini::kChannelDown, b.channelShown, b.channelEnabled);
  show(mini::kChannelUp, b.channelShown, b.channelEnabled);
  // Previous and next share the channel buttons' enabled flag; the two pairs differ only in when
  // they are shown.
  show(mini::kPrev, b.chapterShown, b.channelEnabled);
  show(mini::kNext, b.chapterShown, b.channelEnabled);
  show(mini::kPlay, b.transportShown, b.playEnabled);
  show(mini::kPause, b.transportShown, b.pauseEnabled);
  show(mini::kStop, b.transportShown, b.stopEnabled);
  show(mini::kMute, b.transportShown, true);
  show(mini::kVolume, b.transportShown, true);
  auto second = [this](UINT id, bool on) {
    // Repaints only when the picture really changes, so repeated updates do not flicker.
    if (auto* b2 = dynamic_cast<CBButtonEx2*>(Button(id)); b2 && b2->m_Mode != int(on)) {
      b2->m_Mode = on;
      b2->Invalidate();
    }
  };
  second(mini::kPlay, b.playSecond);
  second(mini::kPause, b.pauseSecond);
  second(mini::kMute, b.muteSecond);
}

void CMiniPlayerWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Size messages also arrive during creation, before there are buttons to place.
  if (buttons_.empty()) return;
  RECT w;
  GetWindowRect(&w);
  RECT c;
  GetClientRect(&c);
  const int extraW = (w.right - w.left) - c.right, extraH = (w.bottom - w.top) - c.bottom;
  const mini::Layout l = mini::LayoutFor(cx, ratio_, controlPanel_, m_bAppBar, extraW, extraH);
  const int p = controlPanel_ ? 16 : 0;
  // The picture's ratio decides the height (within the limits, which may keep a few rows more).
  if (!m_bAppBar && cy != l.used)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, w.right - w.left, extraH + l.used, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (channelPanel_ && channelPanel_->m_hWnd) {
    // Docked at the top or bottom, the channel panel gets no width. At the sides it fills the
    // space below the picture; the max keeps its height from going negative.
    const int x = m_uEdge == ABE_TOP || m_uEdge == ABE_BOTTOM ? cx : 0;
    channelPanel_->MoveWindow(RECT{x, l.used, cx, std::max(cy, l.used)}, TRUE);
  }
  // A surface that meanwhile has another parent is neither moved nor reported to the container.
  const bool standAlone = surface_ && ::GetParent(surface_) != m_hWnd;
  if (surface_ && ::IsWindow(surface_) && !standAlone) {
    ::MoveWindow(surface_, l.picture.left, l.picture.top, l.picture.right - l.picture.left,
                 l.picture.bottom - l.picture.top, TRUE);
    container_->SetVideoSize(l.picture.right - l.picture.left, l.picture.bottom - l.picture.top);
  }
  auto place = [this](UINT id, int x, int y) {
    if (CBButtonEx* b = Button(id)) ::SetWindowPos(b->m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(mini::kFull, 2, 1);
  place(mini::kRight, 22, 1);
  place(mini::kRestore, cx - 38, 1);
  place(mini::kClose, cx - 18, 1);
  if (CBButtonEx* b = Button(mini::kCtrlPanel)) {
    RECT r;
    b->GetWindowRect(&r);
    // The toggle keeps its height when the panel changes: with a picture 192 high, used is 252 or
    // 236, and 252 - 16 - 10 and 236 - 10 are both 226.
    place(mini::kCtrlPanel, (cx - (r.right - r.left)) / 2, l.used - p - 10);
  }
  const int row = l.used - 16;
  // Down and previous share a place, as do up and next. That works because StatesFor shows the two
  // pairs in different modes.
  place(mini::kChannelDown, 4, row);
  place(mini::kPrev, 4, row);
  place(mini::kChannelUp, 22, row);
  place(mini::kNext, 22, row);
  // The three buttons stand 18 pixels apart around the middle: for cx 276 they are at 112, 130 and
  // 148.
  place(mini::kPlay, cx / 2 - 26, row);
  place(mini::kPause, cx / 2 - 8, row);
  place(mini::kStop, cx / 2 + 10, row);
  place(mini::kMute, cx - 38, row);
  place(mini::kVolume, cx - 20, row);
  Invalidate(FALSE);
}

// Paints in layers: background, bottom strip, then the frame line. It repeats OnSize's layout call
// with freshly measured sizes so that strip and controls agree.
void CMiniPlayerWnd::OnPaint() {
  CPaintDC dc(this);
  RECT c;
  GetClientRect(&c);
  dc.FillSolidRect(c, background_);
  const int p = controlPanel_ ? 16 : 0;
  RECT w;
  GetWindowRect(&w);
  const mini::Layout l = mini::LayoutFor(c.right, ratio_, controlPanel_, m_bAppBar, (w.right - w.left) - c.right,
                                         (w.bottom - w.top) - c.bottom);
  // Docked, the strip ends where the channel panel begins; floating, it ends at the bottom of the
  // client area.
  const int end = m_bAppBar ? l.used : c.bottom;
  if (bottom_.m_hObject && bottomSize_.cx > 0) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CSelectGuard use(memory, bottom_);
    // Takes the image's top 22 rows, or 38 with the panel; a shorter image is stretched to fill
    // the strip.
    const int rows = std::min<int>(22 + p, bottomSize_.cy);
    ::StretchBlt(dc, 0, end - (22 + p), c.right, 22 + p, memory, 0, 0, bottomSize_.cx, rows, SRCCOPY);
  }
  if (!m_bAppBar) {
    CBrush frame;
    frame.CreateSolidBrush(frameColour_);
    RECT r{0, 0, c.right, c.bottom - p};
    ::FrameRect(dc, &r, frame);
  }
}

LRESULT CMiniPlayerWnd::OnNcHitTest(WPARAM wp, LPARAM lp) {
  if (m_bAppBar) return OnBarNcHitTest(wp, lp);
  // The signed macros keep negative coordinates intact, as on a monitor left of the primary one.
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ::ScreenToClient(m_hWnd, &pt);
  RECT c;
  GetClientRect(&c);
  const int zone = mini::HitZone(pt, c.right, c.bottom, GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXFRAME));
  // A non-zero zone makes Windows treat the point as a sizing border, so the drag then comes
  // through OnSizing.
  return zone ? LRESULT(zone) : Default();
}

void CMiniPlayerWnd::OnLButtonDown(UINT flags, CPoint p) {
  if (m_bAppBar) {
    CWnd::OnLButtonDown(flags, p);
    return;
  }
  // Floating, the picture moves the window as its caption would.
  POINT s = p;
  ::ClientToScreen(m_hWnd, &s);
  // Non-client mouse messages carry screen coordinates, hence the conversion above.
  DefWindowProc(WM_NCLBUTTONDOWN, WPARAM(HTCAPTION), MAKELPARAM(s.x, s.y));
}

LRESULT CMiniPlayerWnd::OnSizing(WPARAM wp, LPARAM lp) {
  if (m_bAppBar) return Default();
  auto* r = reinterpret_cast<RECT*>(lp);
  RECT w, c;
  GetWindowRect(&w);
  GetClientRect(&c);
  // The extra sizes are measured from the live window; the client rectangle starts at 0, so its
  // right and bottom are its width and height.
  const mini::Frame frame{(w.right - w.left) - c.right, (w.bottom - w.top) - c.bottom, GetSystemMetrics(SM_CXFRAME),
                          GetSystemMetrics(SM_CYCAPTION)};
  *r = mini::SizeByEdge(*r, int(wp), ratio_, frame, controlPanel_);
  // TRUE tells Windows that the rectangle was changed.
  return TRUE;
}

// Also consulted when SetWindowPos sizes the window, which is how a stored size of 0 turns into
// the minimum.
LRESULT CMiniPlayerWnd::OnGetMinMaxInfo(WPARAM, LPARAM lp) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lp);
  const mini::Limits l = mini::SizeLimits(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME),
                                          GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), ratio_,
                                          controlPanel_, m_bAppBar);
  info->ptMinTrackSize = {l.minWidth, l.minHeight};
  info->ptMaxTrackSize = {l.maxWidth, l.maxHeight};
  return 0;
}

LRESULT CMiniPlayerWnd::OnDisplayChange(WPARAM, LPARAM) {
  const LRESULT result = Default();
  if (m_bAppBar) Redock();
  return result;
}

LRESULT CMiniPlayerWnd::OnSysCommand(WPARAM wp, LPARAM) {
  // Windows uses the low four bits itself, so they are masked off: 0xF063 still counts as
  // SC_CLOSE, 0xF060. Closing this way is recorded as closing the program, like the close button.
  if ((wp & 0xFFF0) == SC_CLOSE) closeProgram_ = TRUE;
  return Default();
}

LRESULT CMiniPlayerWnd::OnAppCommand(WPARAM wp, LPARAM lp) {
  // The top four bits name the input device; the rest is the command. 11 to 14 are next track,
  // previous track, stop and play/pause.
  const int command = HIWORD(lp) & ~0xF000;
  // The main frame hands the media keys to the video (its OnAppCommand).
  if (command >= 11 && command <= 14) {
    if (mainWnd_ && ::IsWindow(mainWnd_)) ::PostMessage(mainWnd_, WM_APPCOMMAND, wp, lp);
    return TRUE;
  }
  return Default();
}

BOOL CMiniPlayerWnd::OnCommand(WPARAM wp, LPARAM lp) {
  const UINT id = LOWORD(wp);
  switch (id) {
    // Close destroys the window and with it this object, so nothing here may touch a member
    // afterwards.
    case mini::kRestore: Close(FALSE); return TRUE;
    case mini::kClose: Close(TRUE); return TRUE;
    case mini::kRight: Dock(); return TRUE;
    case mini::kFloat: Undock(); return TRUE;
    case mini::kCtrlPanel: SetControlPanel(!controlPanel_); return TRUE;
    case mini::kFull:
      if (surface_ && ::IsWindow(surface_)) {
        ::PostMessage(surface_, WM_COMMAND, mini::FindButton(id)->command, LPARAM(surface_));
        return TRUE;
      }
      // Without a surface the same full-screen command goes to the container below.
      break;
    default: break;
  }
  const mini::ButtonSpec* s = mini::FindButton(id);
  // Rows with command 0 are the window's own buttons and have nothing to post; they and unknown
  // ids go to the base class.
  if (!s || !s->command) return CWnd::OnCommand(wp, lp);
  if (HWND c = ContainerWnd()) ::PostMessage(c, WM_COMMAND, s->command, LPARAM(c));
  return TRUE;
}

BOOL CMiniPlayerWnd::PreTranslateMessage(MSG* msg) {
  if (tips_.m_hWnd) tips_.RelayEvent(msg);
  const UINT m = msg->message;
  const WPARAM vk = msg->wParam;
  if ((m == WM_KEYDOWN || m == WM_KEYUP) && vk == VK_RETURN) {
    // Both press and release are passed on, so the container sees the complete keystroke.
    PostToContainer(m, vk, msg->lParam);
    return TRUE;
  }
  if ((m == WM_KEYDOWN || m == WM_KEYUP) && vk >= VK_LEFT && vk <= VK_DOWN) {
    if (Mode() == 2) PostToContainer(m, vk, msg->lParam);
    else if (m == WM_KEYDOWN && !(msg->lParam & (1 << 30)) && container_)
      container_->MoveFocusByArrow(UINT(vk));
    return TRUE;
  }
  if (m == WM_KEYDOWN && vk == VK_TAB) {
    // The buttons take the focus in turn, as in a dialog.
    if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), (::GetKeyState(VK_SHIFT) & 0x8000) != 0))
      ::SetFocus(next);
    return TRUE;
  }
  if (m == WM_APPCOMMAND) {
    const int command = HIWORD(msg->lParam) & ~0xF000;
    // Ends the queued media commands here; sent ones bypass this method and reach OnAppCommand.
    if (command >= 11 && command <= 14) return TRUE;
  }
  // 0xAD to 0xAF are the volume mute, down and up keys. Only the press is passed on.
  if (!closing_ && (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) && (kit::IsRemoteKey(vk) || (vk >= 0xAD && vk <= 0xAF))) {
    PostToContainer(m, vk, msg->lParam);
    return TRUE;
  }
  return CAppBarWnd::PreTranslateMessage(msg);
}

void CMiniPlayerWnd::PullOnScreen() {
  RECT r;
  GetWindowRect(&r);
  const RECT moved = mini::PullOnScreen(r, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                        GetSystemMetrics(SM_CXFRAME));
  // The rule moves the rectangle without resizing it, so comparing left and top is enough to
  // detect a change.
  if (moved.left != r.left || moved.top != r.top)
    ::SetWindowPos(m_hWnd, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMiniPlayerWnd::StorePlacement() {
  RECT r;
  GetWindowRect(&r);
  // Docked, only the width is saved, under its own name, so the floating placement stays intact
  // for Undock. Callers must therefore store before they switch m_bAppBar.
  if (m_bAppBar) {
    StoreUserValue("m_MiniWndWidth2", r.right - r.left);
    return;
  }
  StoreUserValue("m_MiniWndPosX", r.left);
  StoreUserValue("m_MiniWndPosY", r.top);
  StoreUserValue("m_MiniWndWidth", r.right - r.left);
  StoreUserValue("m_MiniWndHeight", r.bottom - r.top);
  StoreUserValue("m_MiniWndCtrlPanel", controlPanel_);
}

// Stores the floating placement first, while m_bAppBar is still FALSE. The flag is switched before
// the resize, because the size limits and OnSize must already apply the docked rules.
void CMiniPlayerWnd::Dock() {
  if (m_bAppBar) return;
  StorePlacement();
  // WS_VISIBLE is kept out of the styles taken away, so the window does not lose its visible state
  // in the switch.
  ModifyStyle(kFloatingStyle & ~WS_VISIBLE, kDockedStyle);
  ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_bAppBar = TRUE;
  StoreUserValue("m_bAppBar", 1);
  Register(TRUE);
  MakeChannelPanel();
  SetDockButton(mini::kFloat);
  const int width = int(UserValue("m_MiniWndWidth2", 256));
  const int height = int(UserValue("m_MiniWndHeight", 0));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  buttons_[mini::kCtrlPanel]->ShowWindow(SW_HIDE);
  SetControlPanel(TRUE);
  PullOnScreen();
  Redock();
}

// Reverses Dock: saves the docked width, leaves the docked state and only then reads back the
// floating placement, so that the floating limits apply to it.
void CMiniPlayerWnd::Undock() {
  if (!m_bAppBar) return;
  StorePlacement();
  DestroyChannelPanel();
  Register(FALSE);
  m_bAppBar = FALSE;
  StoreUserValue("m_bAppBar", 0);
  ModifyStyle(kDockedStyle, kFloatingStyle & ~WS_VISIBLE);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetDockButton(mini::kRight);
  ::SetWindowPos(m_hWnd, nullptr, int(UserValue("m_MiniWndPosX", 0)), int(UserValue("m_MiniWndPosY", 0)),
                 int(UserValue("m_MiniWndWidth", 0)), int(UserValue("m_MiniWndHeight", 0)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  buttons_[mini::kCtrlPanel]->ShowWindow(SW_SHOWNA);
  // Brings back the user's own panel choice, which docking had overridden with TRUE.
  SetControlPanel(UserValue("m_MiniWndCtrlPanel", 0) != 0);
  PullOnScreen();
}

void CMiniPlayerWnd::Close(BOOL closeProgram) {
  // Has to be set before DestroyWindow, because OnDestroy runs inside that call and reads it.
  closeProgram_ = closeProgram;
  if (m_hWnd) DestroyWindow();
}

// Children still exist at this point, so the surface can be moved out before Windows destroys it
// along with this window. closing_ is set before DetachSurface, which tests it, and it also stops
// UpdateButtons. The placement can still be read here because the window handle remains valid.
void CMiniPlayerWnd::OnDestroy() {
  CAppBarWnd::OnDestroy();
  closing_ = true;
  if (closeProgram_) {
    ShowWindow(SW_HIDE);
    DetachSurface();
    if (mainWnd_ && ::IsWindow(mainWnd_)) ::ShowWindow(mainWnd_, SW_HIDE);
  } else {
    DetachSurface();
    if (mainWnd_ && ::IsWindow(mainWnd_)) {
      ::ShowWindow(mainWnd_, SW_RESTORE);
      ::SetForegroundWindow(mainWnd_);
      ::SetActiveWindow(mainWnd_);
    }
  }
  StorePlacement();
  DestroyChannelPanel();
  tips_.DestroyWindow();
  bottom_.DeleteObject();
}

void CMiniPlayerWnd::PostNcDestroy() {
  // Posted before the delete because it reads members. The wParam tells the container whether the
  // program is closing or just returning to the main window.
  PostToContainer(WM_MINI_PLAYER_CLOSED, closeProgram_, 0);
  // The object owns itself, so it must have been created with new and not be used once its window
  // is gone.
  delete this;
}

void CMiniPlayerWnd::LoadSkin() {
  LoadColours();
  for (auto& [id, b] : buttons_) {
    // The dock button is filed under kRight but shows the kFloat row while docked, so the new
    // pictures must come from that row.
    const UINT shownId = id == mini::kRight && m_bAppBar ? UINT(mini::kFloat) : id;
    LoadImages(b.get(), *mini::FindButton(shownId));
  }
  LoadFrameImages();
  RECT c;
  GetClientRect(&c);
  if (m_bAppBar) {
    MakeChannelPanel();
    // The rebuilt channel panel has no size yet; this message makes OnSize place it.
    PostMessage(WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
  } else if (Mode() == 2) {
    // Moving a window to the size it already has brings no size message, so the surface is first
    // made one pixel narrower, then put back.
    SendMessage(WM_SIZE, 0, MAKELPARAM(c.right - 1, c.bottom - 1));
    SendMessage(WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
  }
  UpdateButtons();
  Invalidate(FALSE);
}
