/*
 * Implements the common video pane: a view that owns an engine, a surface window for the picture
 * and a back window behind it. OnCreate needs the container to be set already; it makes the two
 * windows first because the engine is created on the surface's handle. Skin bitmaps, colours and
 * button states come from the container and are fetched again by LoadSkin. Full screen takes the
 * surface and the back window out to the desktop, and PlaceVideoInPane brings them home. OnDestroy
 * ends the engine's work, while the object itself lives until the destructor.
 */
#include "app/screens/video/pane/video_view_base.h"

#include <algorithm>
#include <cstdio>

#include "app/screens/video/pane/display_mode.h"
#include "app/screens/video/pane/pane_bitmaps.h"
#include "app/screens/video/pane/pane_rules.h"
#include "app/screens/video/pane/pane_controls.h"
#include "app/screens/video/pane/video_back.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "include/mtlcdd.h"
#include "platform/framework/window_class.h"

IMPLEMENT_DYNCREATE(CVideoViewBase, CView)

namespace {

constexpr const char* kPaneClass = "TarvoVideoPane";
// The position in this list is the slot in m_Frame, which the drawing code reads through kTopLeft,
// kLogo and the like, so the order of both must agree.
constexpr const char* kFrameNames[10] = {"TV_TOP_LEFT", "TV_TOP_RIGHT", "TV_BOTTOM_LEFT", "TV_BOTTOM_RIGHT", "TV_TOP",
                                         "TV_LEFT",     "TV_RIGHT",     "TV_BOTTOM",      "TARVOLOGO",  "DIVA_LOGO"};

// Rectangles that only touch do not intersect: 0 to 10 and 10 to 20 give left 10 and right 10,
// hence false. `out` is written even then and may be inverted, so use it only after true.
bool IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  out->left = std::max(a->left, b->left), out->top = std::max(a->top, b->top);
  out->right = std::min(a->right, b->right), out->bottom = std::min(a->bottom, b->bottom);
  return out->left < out->right && out->top < out->bottom;
}

using video::BitmapSize;

// Draws `b` at (x, y) clipped to `clip`.
void Blit(CDC* dc, CDC* mem, const CBitmap& b, int x, int y, const RECT& clip) {
  const SIZE s = BitmapSize(b);
  if (s.cx <= 0) return;
  RECT r{x, y, x + s.cx, y + s.cy}, cut;
  if (!IntersectRect(&cut, &r, &clip)) return;
  CSelectGuard use(*mem, b.GetSafeHandle());
  // The source offset moves along with the clipping: with x at 100 and a cut starting at 130,
  // copying starts at column 30 of the bitmap.
  dc->BitBlt(cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top, mem, cut.left - x, cut.top - y, SRCCOPY);
}

}  // namespace

// Ties the button ids to their handlers. The two TV buttons get no handler here.
CVideoViewBase::CVideoViewBase() : m_Controls(std::make_unique<Controls>()) {
  MapCommand(kMuteCommand, &CVideoViewBase::OnMuteButton);
  MapCommand(kVolumeCommand, &CVideoViewBase::OnVolumeButton);
  MapCommand(kMiniPlayerCommand, &CVideoViewBase::OnMiniPlayerButton);
  MapCommand(kFullScreenCommand, &CVideoViewBase::OnFullScreenButton);
  MapCommand(kBigVideoCommand, &CVideoViewBase::OnBigVideoButton);
}

CVideoViewBase::~CVideoViewBase() {
  // The engine goes here and not in OnDestroy, so m_pEngine stays a valid pointer between the end
  // of the window and the end of the object.
  if (m_pEngine) DestroyAvDeck(m_pEngine);
}

BOOL CVideoViewBase::IsFullScreen() const { return m_pVideo && m_pVideo->IsFullScreen(); }

BOOL CVideoViewBase::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kPaneClass);
  // WS_CLIPCHILDREN keeps the pane's own painting off the video surface and the buttons, which are
  // child windows.
  return CView::CreateEx(0, kPaneClass, "", style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r, parent, id);
}

int CVideoViewBase::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  // Returning -1 makes the window creation fail, so a pane without a container or main view never
  // comes up.
  if (!m_pContainer || !m_pContainer->HasMainView()) return -1;
  m_pContainer->GetVideoColours(&m_VideoBackColour, &m_VideoTextColour);
  RECT none{0, 0, 0, 0};
  auto surface = std::make_unique<CVideoBase>();
  // The unique_ptr owns the object only until its window exists; a failed Create frees it, and
  // after release the raw member is used.
  if (!surface->Create(WS_CHILD | WS_VISIBLE, none, this, 0)) return -1;
  m_pVideo = surface.release();  // deletes itself with its window
  m_pVideo->SetContainer(m_pContainer, m_EngineIndex);
  m_pVideo->ReloadSkin();  // its restore button's faces come from the container's skin
  auto back = std::make_unique<CVideoBack>();
  if (!back->Create(WS_CHILD | WS_VISIBLE, none, this, 1)) return -1;
  m_pBack = back.release();
  m_pBack->SetContainer(m_pContainer);

  m_pEngine = CreateAvDeck(nullptr, m_hWnd, m_pVideo->m_hWnd);
  if (!m_pEngine) return -1;
  if (!m_pEngine->Init(m_EngineKind, m_EngineIndex, m_InitExtra)) {
    DestroyAvDeck(m_pEngine);
    // Cleared so that the destructor does not destroy the same engine a second time.
    m_pEngine = nullptr;
    return -1;
  }
  m_pVideo->SetEngine(m_pEngine, m_pContainer->GetCdAudioPlayer());

  m_Controls->CreateButtons(this);
  SetButtonSecondSet(kBigVideoCommand, m_pContainer->IsBigVideo());
  // Without audio no volume popup is made and both sound buttons are disabled; OnVolumeButton
  // therefore checks for the popup before using it.
  if (m_pEngine->Audio_IsExecute()) {
    m_Controls->CreateVolumePopup(this, m_pContainer->ContainerWnd());
  } else {
    ::EnableWindow(GetButton(kVolumeCommand)->m_hWnd, FALSE);
    ::EnableWindow(GetButton(kMuteCommand)->m_hWnd, FALSE);
  }
  m_VolumeBack.Attach(m_pContainer->LoadSkinBitmap("VOLUME_BACK"));
  // A negative height asks for the character height itself, here 13 units, instead of the cell
  // height.
  m_Font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  if (m_pEngine->Audio_IsExecute()) m_pEngine->Audio_GetVolume(1, &m_Volume);
  m_Controls->CreateTunerButtons(this);
  m_TvBack.Attach(m_pContainer->LoadSkinBitmap("TV_BACK"));
  LoadFrameBitmaps();
  m_CursorTimer = SetTimer(kCursorTimer, kCursorTimerMs);
  return 0;
}

void CVideoViewBase::OnDestroy() {
  m_Controls->DestroyVolumePopup();
  FreeFrameBitmaps();
  KillTimer(kCursorTimer);
  // The ShowCursor count outlives this window, so a cursor hidden by OnCursorTick has to be given
  // back here or it would stay hidden.
  if (m_CursorHidden) {
    ::ShowCursor(TRUE);
    m_CursorHidden = false;
  }
  // The base stands in for a pane of its own, so it ends its engine here too (Term twice is harmless).
  if (m_pEngine) m_pEngine->Term();
  // In full screen the surface and back pane are top-level windows that would outlive the pane.
  for (CWnd* w : {static_cast<CWnd*>(m_pVideo), static_cast<CWnd*>(m_pBack)})
    if (w && ::IsWindow(w->m_hWnd) && ::GetParent(w->m_hWnd) != m_hWnd) ::DestroyWindow(w->m_hWnd);
  CView::OnDestroy();
}

void CVideoViewBase::LoadFrameBitmaps() {
  for (int i = 0; i < 10; ++i) m_Frame[i].Attach(m_pContainer->LoadSkinBitmap(kFrameNames[i]));
}

void CVideoViewBase::FreeFrameBitmaps() {
  for (auto& b : m_Frame) b.DeleteObject();
}

bool CVideoViewBase::HasTuners() const { return m_pContainer && m_pContainer->GetTunerCount() > 0; }

CWnd* CVideoViewBase::GetButton(UINT id) const { return m_Controls->Button(id); }
bool CVideoViewBase::IsButtonSecondSet(UINT id) const { return m_Controls->IsSecondSet(id); }
void CVideoViewBase::SetButtonSecondSet(UINT id, bool on) { m_Controls->SetSecondSet(id, on); }
CWnd* CVideoViewBase::GetVolumePopup() const { return m_Controls->VolumePopup(); }

// --- layout and drawing ------------------------------------------------------------------------

void CVideoViewBase::LayoutButtons(int cx, int cy) {
  // The layout depends on the big video state and the TV strip's width as well as on the size, so
  // a change of any of them calls for a new layout.
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  const video::PaneButtonLayout l = video::LayoutPaneButtons(cx, cy, big, BitmapSize(m_TvBack).cx);
  auto place = [this](UINT id, POINT p) {
    // SWP_NOSIZE makes the two zeros meaningless: the buttons keep their own size and only move.
    if (CWnd* b = GetButton(id)) ::SetWindowPos(b->m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(kTv1Command, l.tv1);
  place(kTv2Command, l.tv2);
  place(kMiniPlayerCommand, l.mini);
  place(kFullScreenCommand, l.full);
  place(kBigVideoCommand, l.big);
  place(kMuteCommand, l.mute);
  place(kVolumeCommand, l.volume);
  // Kept for later: DrawFrame draws the number here, and SetVolume and OnVolumeButton invalidate
  // just this area.
  m_VolumeRect = l.volumeNumber;
  SetButtonSecondSet(kBigVideoCommand, big);
}

void CVideoViewBase::OnSize(UINT, int cx, int cy) {
  LayoutButtons(cx, cy);
  // In full screen the surface sits on the desktop, and PlaceVideoInPane would pull it back, so a
  // resized pane leaves it alone.
  if (!IsFullScreen()) PlaceVideoInPane();
  Invalidate();
}

std::string CVideoViewBase::VolumeText() const {
  const int max = m_pEngine ? m_pEngine->Audio_GetMaxVolume(1) : 0;
  const int n = video::VolumeNumber(m_Volume, max);
  // A negative number means there is nothing to show; DrawFrame then draws the volume background
  // without digits.
  if (n < 0) return "";
  char text[16];
  // At least two digits, so 7 is shown as 07.
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

void CVideoViewBase::OnDraw(CDC* dc) {
  RECT update;
  // GetClipBox returns 0 on failure; the whole client area is drawn then.
  if (!::GetClipBox(*dc, &update)) GetClientRect(&update);
  DrawFrame(dc, update);
}

// Paints everything but the child windows, clipping each piece to `update`. The order is inside,
// edges, corners, volume, TV strip, since later pieces cover earlier ones.
void CVideoViewBase::DrawFrame(CDC* dc, const RECT& update) {
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  const SIZE tl = BitmapSize(m_Frame[kTopLeft]), tr = BitmapSize(m_Frame[kTopRight]);
  const SIZE bl = BitmapSize(m_Frame[kBottomLeft]), br = BitmapSize(m_Frame[kBottomRight]);
  const SIZE top = BitmapSize(m_Frame[kTop]), bottom = BitmapSize(m_Frame[kBottom]);
  const SIZE left = BitmapSize(m_Frame[kLeft]), right = BitmapSize(m_Frame[kRight]);
  // The inside first, so the frame pieces lie over it.
  RECT inside = client, cut;
  inside.left += left.cx, inside.top += top.cy, inside.right -= right.cx, inside.bottom -= bottom.cy;
  if (IntersectRect(&cut, &inside, &update)) dc->FillSolidRect(cut, m_VideoBackColour);
  // The edge is tiled between the corners, and the last tile may run under the right corner, which
  // is drawn later and covers it. With a width of 300, corners of 20 and tiles of 50, tiles start
  // at 20, 70 and so on to 270, and the corner covers from 280. The width test matters: a missing
  // bitmap would give a step of 0 and an endless loop.
  if (top.cx > 0)
    for (int x = tl.cx; x < client.right - tr.cx; x += top.cx) Blit(dc, &mem, m_Frame[kTop], x, 0, update);
  if (bottom.cx > 0)
    for (int x = bl.cx; x < client.right - br.cx; x += bottom.cx)
      Blit(dc, &mem, m_Frame[kBottom], x, client.bottom - bottom.cy, update);
  if (left.cy > 0)
    for (int y = tl.cy; y < client.bottom - bl.cy; y += left.cy) Blit(dc, &mem, m_Frame[kLeft], 0, y, update);
  if (right.cy > 0)
    for (int y = tr.cy; y < client.bottom - br.cy; y += right.cy)
      Blit(dc, &mem, m_Frame[kRight], client.right - right.cx, y, update);
  Blit(dc, &mem, m_Frame[kTopLeft], 0, 0, update);
  Blit(dc, &mem, m_Frame[kTopRight], client.right - tr.cx, 0, update);
  Blit(dc, &mem, m_Frame[kBottomLeft], 0, client.bottom - bl.cy, update);
  Blit(dc, &mem, m_Frame[kBottomRight], client.right - br.cx, client.bottom - br.cy, update);

  Blit(dc, &mem, m_VolumeBack, m_VolumeRect.left, m_VolumeRect.top, update);
  const std::string volume = VolumeText();
  if (!volume.empty() && IntersectRect(&cut, &m_VolumeRect, &update)) {
    CSelectGuard font(*dc, m_Font.GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_VideoTextColour);
    RECT r = m_VolumeRect;
    dc->DrawText(volume, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  // The TV buttons' strip: by TV panes with two tuners, by the others while a tuner records
  // outside the dual view; never over the video surface.
  if (!HasTuners() || !m_TvBack.GetSafeHandle()) return;
  // Kinds 1 and 2 are the TV panes. UpdateButtons shows the TV buttons by matching conditions, so
  // change both together or buttons and strip will part.
  const bool tvPane = m_ViewKind == 1 || m_ViewKind == 2;
  const bool show = tvPane ? m_pContainer->GetTunerCount() >= 2
                           : !m_pContainer->IsDualView() && EitherTunerRecords(*m_pContainer);
  if (!show) return;
  RECT strip = update;
  // Cuts the strip off at the surface's left edge. A surface in full screen is not over the pane,
  // so it does not count.
  if (m_pVideo && m_pVideo->m_hWnd && ::IsWindowVisible(m_pVideo->m_hWnd) && !IsFullScreen()) {
    CRect v;
    m_pVideo->GetWindowRect(&v);
    ScreenToClient(&v);
    strip.right = std::min<LONG>(strip.right, v.left);
  }
  const bool big = m_pContainer->IsBigVideo();
  // The strip begins 46 rows above the bottom, the same band that UpdateButtons invalidates.
  Blit(dc, &mem, m_TvBack, video::TvBackLeft(client.Width(), big, BitmapSize(m_TvBack).cx), client.bottom - 46, strip);
}

void CVideoViewBase::DrawLogo(CDC* dc, bool second) {
  const CBitmap& logo = m_Frame[second ? kDivaLogo : kLogo];
  CRect r;
  GetVideoRect(&r, 1);
  const SIZE s = BitmapSize(logo);
  if (s.cx <= 0 || r.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CSelectGuard use(mem, logo.GetSafeHandle());
  // The logo's top left pixel colours the whole area, so the logo's background runs on around it.
  dc->FillSolidRect(r, mem.GetPixel(0, 0));
  // Each side shrinks on its own and never grows: a 400 by 200 logo in a 300 by 300 area becomes
  // 300 by 200, centred with 50 rows above it.
  const int w = std::min<int>(s.cx, r.Width()), h = std::min<int>(s.cy, r.Height());
  const int x = r.left + (r.Width() - w) / 2, y = r.top + (r.Height() - h) / 2;
  if (w == s.cx && h == s.cy)
    dc->BitBlt(x, y, w, h, &mem, 0, 0, SRCCOPY);
  else
    dc->StretchBlt(x, y, w, h, &mem, 0, 0, s.cx, s.cy, SRCCOPY);
}

void CVideoViewBase::GetVideoRect(RECT* rect, int mode) {
  // `rect` goes in as the whole available area and comes out as the picture's part of it. Callers
  // pass mode 1 for the pane and 2 for full screen.
  if (rect) *rect = video::PanePictureRect(*rect, mode, m_pContainer && m_pContainer->IsBigVideo());
}

// --- full screen ----------------------------------------------------------------------------------

void CVideoViewBase::ToggleFullScreen() {
  if (!m_pVideo || !m_pContainer) return;
  // Where the panel can fit the picture and the squeeze is on, the speed is put back to index 1
  // first. The old index is saved, and m_SpeedForced lets OnDisplayChange know.
  if (m_pContainer->PanelFitCapability() && m_pContainer->IsDspSqueeze() && m_SpeedIndex != 1) {
    m_SavedSpeedIndex = m_SpeedIndex;
    m_SpeedForced = 1;
    SetSpeedIndex(1);
  }
  m_pContainer->SetDualView(FALSE);
  const bool noTunerRecords = !EitherTunerRecords(*m_pContainer);
  const bool fenRequest = m_pContainer->IsFenFullScreenRequested();
  if (m_pVideo->IsFullScreen()) {
    MTLCDD_SetFullScreen(0);
    SetScreenFit(0);
    // The windows return to the pane before the resolution is switched back, so OnDisplayChange no
    // longer finds full screen and leaves them where they are.
    PlaceVideoInPane();
    m_pContainer->UpdateMiniPlayerSurface();
    // The pane restores only a mode it switched, whether or not a tuner records now.
    if (!fenRequest) SwitchResolution(false);
    if (m_pContainer->IsFenActive()) {
      m_pContainer->RequestMode(5, 0);
      OnModeChange(1);
      m_pContainer->ReactivateFenPanel();
    }
  } else {
    // Full screen cannot be entered while the container has a step pending; leaving it is not held
    // up by this.
    if (m_pContainer->PendingStep() != 0) return;
    MTLCDD_SetFullScreen(1);
    PlaceVideoFullScreen();
    // A recording tuner or a fen request keeps the current resolution. The surface is already full
    // screen at this point, which OnDisplayChange needs in order to fit it to the new size.
    if (noTunerRecords && !fenRequest) SwitchResolution(true);
  }
  m_ScreenFit = 0;
}

void CVideoViewBase::PlaceVideoFullScreen() {
  if (!m_pVideo || !m_pContainer || m_pContainer->ScreenMode() == 3) return;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  m_pVideo->SetFullScreen(TRUE);
  m_pBack->SetFullScreen(TRUE);
  // The back window is placed first and the surface second. Both are topmost, and the one placed
  // last lies above, so the other order would cover the picture.
  HWND back = m_pBack->m_hWnd, video = m_pVideo->m_hWnd;
  ::SetParent(back, ::GetDesktopWindow());
  m_pBack->ModifyStyle(WS_CHILD, WS_POPUP);
  ::SetWindowPos(back, HWND_TOPMOST, 0, 0, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  m_pVideo->ModifyStyle(WS_CHILD, WS_POPUP);
  ::SetParent(video, ::GetDesktopWindow());
  CRect r(0, 0, cx, cy);
  GetVideoRect(&r, 2);
  ::SetWindowPos(video, HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW);
  ::SetActiveWindow(video);
  // Full screen ends a hidden state for good: PlaceVideoInPane reads the same flag on the way back
  // and shows the surface unless it was hidden again.
  m_pContainer->SetVideoHidden(FALSE);
  SetVideoSize(r.Width(), r.Height());
}

// Puts the surface and the back window at their place in the pane, whether they come from full
// screen or only need to follow a new size.
void CVideoViewBase::PlaceVideoInPane() {
  if (!m_pVideo || !m_pBack) return;
  // Read before the flags are cleared; afterwards nothing would tell that the windows still have
  // to leave the desktop.
  const bool wasFull = m_pVideo->IsFullScreen() || m_pBack->IsFullScreen();
  m_pVideo->SetFullScreen(FALSE);
  m_pBack->SetFullScreen(FALSE);
  m_pVideo->ShowRestoreButton(FALSE);
  CRect r;
  GetClientRect(&r);
  GetVideoRect(&r, 1);
  HWND back = m_pBack->m_hWnd, video = m_pVideo->m_hWnd;
  // Topmost is dropped while the windows are still top-level, and WS_CHILD is set before
  // SetParent, as Windows expects for a window that gets a parent again.
  if (wasFull) {
    ::SetWindowPos(video, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(back, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pVideo->ModifyStyle(WS_POPUP, WS_CHILD);
    ::SetParent(video, m_hWnd);
    m_pBack->ModifyStyle(WS_POPUP, WS_CHILD);
    ::SetParent(back, m_hWnd);
  }
  // The surface follows the container's hidden flag, while the back window is always hidden inside
  // the pane.
  const bool hidden = m_pContainer && m_pContainer->IsVideoHidden();
  ::SetWindowPos(video, nullptr, r.left, r.top, r.Width(), r.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | (hidden ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
  ::SetWindowPos(back, HWND_BOTTOM, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_HIDEWINDOW);
  const int mode = m_pContainer ? m_pContainer->ScreenMode() : 1;
  // In screen modes 0 and 4 the engine is told one row more than the window has: 241 for a surface
  // 240 high. No container counts as mode 1.
  SetVideoSize(r.Width(), r.Height() + (mode == 0 || mode == 4 ? 1 : 0));
}

int CVideoViewBase::OnDisplayChange(int cx, int cy) {
  if (IsFullScreen()) {
    CRect r(0, 0, cx, cy);
    // The back window then covers from the picture's top down to the screen's bottom: with a top
    // of 96 on a 768 row screen it is 672 high. The surface is placed after it to stay above.
    GetVideoRect(&r, 2);
    ::SetWindowPos(m_pBack->m_hWnd, HWND_TOPMOST, 0, r.top, cx, cy - r.top, SWP_NOACTIVATE);
    ::SetActiveWindow(m_pVideo->m_hWnd);
    ::SetWindowPos(m_pVideo->m_hWnd, HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(), 0);
    SetVideoSize(r.Width(), r.Height());
    m_pVideo->ShowRestoreButton(FALSE);
  }
  if (m_SpeedForced) m_DisplayChangeCountdown = 1;
  // Tells the caller whether ToggleFullScreen had to force the speed; in that case the countdown
  // has been started as well.
  return m_SpeedForced;
}

int CVideoViewBase::SetDisplayMode1024x768() {
  // Only the size changes; colour depth and frequency are those of the saved mode.
  return video::SwitchDisplayTo(1024, 768, m_SavedMode.bitsPerPixel, m_SavedMode.frequency) ? 1 : 0;
}

// --- the cursor watch -------------------------------------------------------------------------------

void CVideoViewBase::OnTimer(UINT_PTR id) {
  if (id == kCursorTimer)
    OnCursorTick();
  else
    CView::OnTimer(id);
}

// Hides the cursor and the restore button together once the cursor has rested in full screen. The
// delay is kCursorStillTicks ticks of kCursorTimerMs each, and any movement starts the count
// again.
void CVideoViewBase::OnCursorTick() {
  POINT p{};
  ::GetCursorPos(&p);
  const bool moved = p.x != m_LastCursor.x || p.y != m_LastCursor.y;
  m_LastCursor = p;
  bool hide = false;
  if (IsFullScreen()) {
    m_StillTicks = moved ? 0 : m_StillTicks + 1;
    hide = m_StillTicks >= kCursorStillTicks;
    if (m_pVideo) m_pVideo->ShowRestoreButton(!hide);
  } else {
    // Outside full screen the count stays at 0, so entering full screen always allows the whole
    // delay before the cursor goes.
    m_StillTicks = 0;
    if (m_pVideo) m_pVideo->ShowRestoreButton(FALSE);
  }
  // ShowCursor counts: call it only when the visibility changes.
  if (hide != m_CursorHidden) {
    ::ShowCursor(hide ? FALSE : TRUE);
    m_CursorHidden = hide;
  }
}

// --- mute and volume -------------------------------------------------------------------------------

int CVideoViewBase::ToggleMute() {
  if (!m_pEngine || !m_pEngine->Audio_IsExecute()) return 0;
  m_Mute = !m_Mute;
  // The engine can only toggle, so it is called only when its state differs from m_Mute. If it is
  // already muted when m_Mute becomes 1, a toggle would turn the sound on.
  if ((m_pEngine->Audio_IsMuted(1) != 0) != (m_Mute != 0)) m_pEngine->Audio_ToggleMute(1);
  if (m_pContainer) {
    m_pContainer->SetMuteValue(m_Mute, TRUE);
    m_pContainer->StoreMute(m_Mute);
  }
  return 1;
}

void CVideoViewBase::OnMuteButton() {
  // 0 means there is no audio to mute, and the button keeps its face.
  if (!ToggleMute()) return;
  SetButtonSecondSet(kMuteCommand, m_Mute != 0);
}

void CVideoViewBase::SetVolume(int volume) {
  if (!m_pEngine || !m_pEngine->Audio_IsExecute()) return;
  // Out of range values are limited, not refused: with a maximum of 20, 25 becomes 20 and -3
  // becomes 0.
  volume = std::clamp(volume, 0, m_pEngine->Audio_GetMaxVolume(1));
  m_pEngine->Audio_SetVolume(1, volume);
  m_Volume = volume;
  // No erase is needed, because DrawFrame lays the volume background under the number again.
  InvalidateRect(&m_VolumeRect, FALSE);
}

void CVideoViewBase::OnVolumeButton() {
  if (!m_pEngine || !m_pEngine->Audio_IsExecute() || !GetVolumePopup()) return;
  // The engine's value is read afresh, so the popup and the number start from its real volume even
  // if it was changed elsewhere.
  m_pEngine->Audio_GetVolume(1, &m_Volume);
  InvalidateRect(&m_VolumeRect, FALSE);
  m_Controls->ShowVolumePopup(m_pEngine->Audio_GetMaxVolume(1), m_Volume);
}

void CVideoViewBase::OnMiniPlayerButton() {
  if (!m_pContainer) return;
  // Dual view has to end before the mini player opens, as in the other commands that change the
  // picture's place.
  m_pContainer->SetDualView(FALSE);
  m_pContainer->OpenMiniPlayer();
}

void CVideoViewBase::OnBigVideoButton() {
  if (!m_pContainer) return;
  m_pContainer->SetDualView(FALSE);
  m_pContainer->ToggleBigVideo();
}

// --- contract defaults -------------------------------------------------------------------------------

int CVideoViewBase::SetPlaySpeedValue(int index, double speed) {
  // Indexes 1 to 3 go to slots 0 to 2. Any other index stores nothing, yet is returned the same
  // way, so the result does not show whether a speed was kept.
  if (index >= 1 && index <= 3) m_Speeds[index - 1] = speed;
  return index;
}

// Only fills m_FrontPanel; SendFrontPanel is the call that has the container update the panel. The
// position falls to 0 in states that do not keep it.
void CVideoViewBase::UpdateFrontPanel() {
  m_FrontPanel.state = video::FrontPanelStateCode(m_PlayState);
  if (!video::FrontPanelKeepsPosition(m_PlayState)) m_FrontPanel.position = 0;
}

void CVideoViewBase::SendFrontPanel() {
  if (m_pContainer) m_pContainer->UpdateFrontPanel();
}

// The base ignores the number and merely refreshes the buttons.
int CVideoViewBase::SelectNumber(int) {
  if (m_pEngine) UpdateButtons(0);
  return 0;
}

void CVideoViewBase::StopIfPlaying() {
  // States 0 and 1 count as not playing and are left untouched.
  if (m_PlayState != 0 && m_PlayState != 1) Stop(1);
}

int CVideoViewBase::GetScreenFit(int* capability, int* mode) {
  // Either pointer may be null when the caller wants just one value. Without a container the
  // capability is 0.
  if (capability) *capability = m_pContainer ? m_pContainer->PanelFitCapability() : 0;
  if (mode) *mode = m_ScreenFit;
  return 0;
}

void CVideoViewBase::SetSlideFolder(const std::string& path) { m_SlideFolder = path; }

void CVideoViewBase::SetSlideInterval(int seconds) { m_SlideInterval = seconds; }

int CVideoViewBase::SetMusicFolder(const std::string& name, int) {
  m_MusicFolder = name;
  return 0;
}

int CVideoViewBase::GetChannelCount() { return m_pContainer ? m_pContainer->GetChannelCount() : 0; }

// Returns 0 only for a refused type. 1 means the request was dealt with, even if no container was
// there or the mode change was turned down.
int CVideoViewBase::OnLibraryRequest(int type) {
  switch (video::ClassifyLibraryRequest(type)) {
    case video::LibraryRequestAction::kConsume: return 1;
    case video::LibraryRequestAction::kRefuse: return 0;
    case video::LibraryRequestAction::kQueue: break;
  }
  if (!m_pContainer) return 1;
  // With a step pending the request just waits its turn. Otherwise mode 4 is asked for first,
  // through the main view if there is one, and the request is queued only if that is accepted.
  if (m_pContainer->PendingStep() != 0) {
    m_pContainer->QueueLibraryRequest(type);
  } else if (m_pContainer->HasMainView()) {
    if (m_pContainer->MainViewRequestMode(4, 1)) m_pContainer->QueueLibraryRequest(type);
  } else if (m_pContainer->RequestMode(4, 1)) {
    m_pContainer->QueueLibraryRequest(type);
  }
  return 1;
}

void CVideoViewBase::SetViewKind(int kind) {
  m_ViewKind = kind;
  m_Controls->MarkTunerButtons(kind);
}

void CVideoViewBase::UpdateButtons(int) {
  if (!m_pContainer) return;
  const int tuners = m_pContainer->GetTunerCount();
  CWnd* tv1 = GetButton(kTv1Command);
  CWnd* tv2 = GetButton(kTv2Command);
  // Leaves a button that was not created alone, and SW_SHOWNA shows one without activating it.
  auto show = [](CWnd* b, bool visible, bool enabled) {
    if (!b || !b->m_hWnd) return;
    ::EnableWindow(b->m_hWnd, enabled);
    ::ShowWindow(b->m_hWnd, visible ? SW_SHOWNA : SW_HIDE);
  };
  const bool rec1 = m_pContainer->IsRecording(1) != 0, rec2 = m_pContainer->IsRecording(2) != 0;
  // TV panes offer both buttons as a choice, so they need two tuners. In other panes the buttons
  // only signal a recording and stay disabled: with one tuner recording, TV1 is visible and TV2
  // hidden.
  if (tuners <= 0) {
    show(tv1, false, false);
    show(tv2, false, false);
  } else if (m_ViewKind == 1 || m_ViewKind == 2) {
    show(tv1, tuners >= 2, tuners >= 2);
    show(tv2, tuners >= 2, tuners >= 2);
  } else if (m_pContainer->IsDualView() || (!rec1 && !rec2)) {
    show(tv1, false, false);
    show(tv2, false, false);
  } else {
    show(tv1, true, false);
    show(tv2, tuners >= 2, false);
  }
  if (m_ViewKind != 1 || tuners >= 2) {
    CRect client;
    GetClientRect(&client);
    RECT strip{0, client.bottom - 46, client.right, client.bottom};
    InvalidateRect(&strip, FALSE);
  }
  // The second set of faces marks the tuner that is recording.
  SetButtonSecondSet(kTv1Command, rec1);
  SetButtonSecondSet(kTv2Command, rec2);
  const bool audio = m_pEngine && m_pEngine->Audio_IsExecute();
  // These three buttons are shown only while m_Active is set.
  for (UINT id : {kMiniPlayerCommand, kFullScreenCommand, kBigVideoCommand})
    if (CWnd* b = GetButton(id)) ::ShowWindow(b->m_hWnd, m_Active ? SW_SHOWNA : SW_HIDE);
  if (CWnd* b = GetButton(kVolumeCommand)) ::EnableWindow(b->m_hWnd, m_Active ? audio : FALSE);
  if (CWnd* b = GetButton(kMuteCommand)) ::EnableWindow(b->m_hWnd, m_Active ? audio : TRUE);
}

void CVideoViewBase::LoadSkin() {
  if (m_pVideo) m_pVideo->ReloadSkin();
  if (m_pContainer) m_pContainer->GetVideoColours(&m_VideoBackColour, &m_VideoTextColour);
  // The old frame bitmaps are freed before LoadFrameBitmaps attaches new ones to the same slots.
  // Without a container the slots stay empty.
  FreeFrameBitmaps();
  m_Controls->ReloadImages(m_ViewKind);
  if (!m_pEngine || !m_pEngine->Audio_IsExecute()) {
    if (CWnd* b = GetButton(kVolumeCommand)) ::EnableWindow(b->m_hWnd, FALSE);
    if (CWnd* b = GetButton(kMuteCommand)) ::EnableWindow(b->m_hWnd, FALSE);
  }
  if (m_pContainer) {
    m_VolumeBack.Attach(m_pContainer->LoadSkinBitmap("VOLUME_BACK"));
    if (m_pEngine && m_pEngine->Audio_IsExecute()) m_pEngine->Audio_GetVolume(1, &m_Volume);
    // Same kind as before; the call marks the tuner buttons again after their images were
    // reloaded.
    SetViewKind(m_ViewKind);
    m_TvBack.Attach(m_pContainer->LoadSkinBitmap("TV_BACK"));
    LoadFrameBitmaps();
  }
  Invalidate();
  // Paints at once instead of waiting for the next paint message, so the new skin appears as a
  // whole.
  UpdateWindow();
}

void CVideoViewBase::StopStrayDvdGraph() {
  if (!m_pEngine) return;
  const int dvd = m_pEngine->DVD_GetCurrentState();
  // In DVD states 0 and 1 there is nothing to stop. For the others the stop is wrapped in
  // DVD_Begin and DVD_End.
  if (dvd == 0 || dvd == 1) return;
  m_pEngine->DVD_Begin(0);
  m_pEngine->DVD_Stop();
  m_pEngine->DVD_End();
}

// --- keys and messages ---------------------------------------------------------------------------------

BOOL CVideoViewBase::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    // Key-downs go to the container's window, whose filter maps them through HandleVideoKey. The
    // lParam must be passed on unchanged, since its bits carry Alt and repeat. TRUE keeps the key
    // from the pane's own controls, even without a container.
    if (m_pContainer) ::PostMessage(m_pContainer->ContainerWnd(), msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  if (msg->message == WM_KEYUP) {
    const UINT vk = UINT(msg->wParam);
    if (vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN) {
      if (!(msg->lParam & (1 << 30)) && m_pContainer) m_pContainer->MoveFocusByArrow(vk);
      return TRUE;
    }
  }
  return CView::PreTranslateMessage(msg);
}

LRESULT CVideoViewBase::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kLibraryMessageLast) {
    // The library pane's class takes it before this; one that is still the base lets it go
    // rather than hand it back to the container, which would send it here again.
    if (m_pContainer && m_pContainer->LibraryPane() != this) m_pContainer->ForwardLibraryMessage(wp, lp);
    return 0;
  }
  // The library's messages are the panes' own; every other one is shown to the engine first.
  const bool library = msg >= kLibraryMessageFirst && msg <= kLibraryMessageLast;
  if (m_pEngine && !library) m_pEngine->FILE_MessagePathThrow(msg, wp, lp);
  switch (msg) {
    case WM_APPCOMMAND: {
      // The mask removes the device bits from the command. 11 to 14 are next track, previous
      // track, stop and play/pause; returning 1 reports them as handled so they do not travel up
      // to the parent. MapVideoKey serves the same keys from their key-downs.
      const int command = int((HIWORD(lp)) & 0x0FFF);
      if (command >= 11 && command <= 14) return 1;
      break;
    }
    case WM_NCLBUTTONDOWN:
      // A press on the pane's non-client area is handed to the main frame, which acts as if it had
      // been pressed itself.
      if (m_pContainer) ::PostMessage(m_pContainer->MainFrameWnd(), WM_NCLBUTTONDOWN, wp, lp);
      return 0;
    // A wParam of 0 tells the default handling that this window is not active for the IME,
    // whatever the message said.
    case WM_IME_SETCONTEXT: return CView::WindowProc(msg, 0, lp);
    default: break;
  }
  return CView::WindowProc(msg, wp, lp);
}
