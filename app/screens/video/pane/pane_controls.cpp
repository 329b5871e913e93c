/*
 * Creates the pane's skin buttons from two tables and runs the volume popup. The same tables drive
 * the first creation and every later reload, with `buttons`, keyed by command id, linking a table
 * row to its live button. The current tuner is marked by swapping the images inside a button's
 * sets, while SetSecondSet only changes which set is in use. The popup can vanish with its window,
 * so the other methods reach it only after VolumePopup() has checked the handle.
 */
#include "app/screens/video/pane/pane_controls.h"

#include <string>

#include "app/common/kit/popups/slider_popup_dlg.h"

namespace {

// `second` picks the class and `images2` fills its other set; `images2` without `second` would be
// ignored, because LoadSets gives a second set only to a CBButtonEx2.
struct ButtonSpec {
  UINT id;
  const char* caption;
  const char* images;   // base name: + "U", "D", "F", "X"
  const char* images2;  // the second set's, or null
  bool second;          // a CBButtonEx2
};
constexpr ButtonSpec kButtons[] = {
    {CVideoViewBase::kMiniPlayerCommand, "MiniScrenn", "SYS_BTN_MINI_", nullptr, false},
    {CVideoViewBase::kFullScreenCommand, "FullScreen", "FULL_BTN_", nullptr, false},
    {CVideoViewBase::kBigVideoCommand, "Top", "SYS_BTN_MAX_", "SYS_BTN_BACK_", true},
    {CVideoViewBase::kVolumeCommand, "Volume", "VOLUME_BTN_", nullptr, false},
    {CVideoViewBase::kMuteCommand, "Mute", "MUTE_BTN_", nullptr, true},
};
constexpr ButtonSpec kTunerButtons[] = {
    {CVideoViewBase::kTv1Command, "TV1", "TV1_BTN_", "TV1_REC_BTN_", true},
    {CVideoViewBase::kTv2Command, "TV2", "TV2_BTN_", "TV2_REC_BTN_", true},
};

std::string N(const char* base, const char* suffix) { return std::string(base) + suffix; }

void LoadSets(CBButtonEx* b, const ButtonSpec& s) {
  b->SetImages(N(s.images, "U").c_str(), N(s.images, "D").c_str(), N(s.images, "F").c_str(),
               N(s.images, "X").c_str());
  auto* b2 = dynamic_cast<CBButtonEx2*>(b);
  if (!b2) return;
  if (s.images2)
    b2->SetImages2(N(s.images2, "U").c_str(), N(s.images2, "D").c_str(), N(s.images2, "F").c_str(),
                   N(s.images2, "X").c_str());
  else if (s.id == CVideoViewBase::kMuteCommand)  // muted: the pressed face, disabled as usual
    b2->SetImages2("MUTE_BTN_D", "MUTE_BTN_D", "MUTE_BTN_D", "MUTE_BTN_X");
}

void Make(std::map<UINT, std::unique_ptr<CBButtonEx>>& out, CWnd* pane, const ButtonSpec& s, DWORD style) {
  std::unique_ptr<CBButtonEx> b;
  if (s.second)
    b = std::make_unique<CBButtonEx2>();
  else
    b = std::make_unique<CBButtonEx>();
  // The 1 by 1 rectangle is a placeholder. SizeToImage replaces it, which is why LoadSets has to
  // come first.
  b->Create(s.caption, style | WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 1, 1}, pane, s.id);
  LoadSets(b.get(), s);
  b->SizeToImage();
  b->SetHover(TRUE);
  out[s.id] = std::move(b);
}

}  // namespace

void CVideoViewBase::Controls::CreateButtons(CWnd* pane) {
  for (const ButtonSpec& s : kButtons) Make(buttons, pane, s, WS_VISIBLE | WS_TABSTOP);
}

void CVideoViewBase::Controls::CreateTunerButtons(CWnd* pane) {
  // Unlike the buttons of the first table, these are not tab stops.
  for (const ButtonSpec& s : kTunerButtons) Make(buttons, pane, s, WS_VISIBLE | WS_DISABLED);
}

void CVideoViewBase::Controls::CreateVolumePopup(CWnd* pane, HWND container) {
  auto* popup = new CSliderPopupDlg(CWnd::FromHandle(container));
  if (!popup->Create(pane)) {
    delete popup;
    return;
  }
  popup->ShowWindow(SW_HIDE);  // until the volume button asks for it
  volumePopup = popup;
  volumePopupWnd = popup->m_hWnd;
}

CWnd* CVideoViewBase::Controls::VolumePopup() const {
  // Tests the copied handle, not volumePopup->m_hWnd: the popup deletes itself with its window,
  // and reading its member after that would touch freed memory.
  return volumePopup && ::IsWindow(volumePopupWnd) ? volumePopup : nullptr;
}

void CVideoViewBase::Controls::DestroyVolumePopup() {
  if (VolumePopup()) volumePopup->DestroyWindow();
  volumePopup = nullptr;
  volumePopupWnd = nullptr;
}

void CVideoViewBase::Controls::ShowVolumePopup(int maximum, int volume) {
  if (!VolumePopup()) return;
  CSliderCtrl& slider = volumePopup->Slider();
  slider.SetRange(0, maximum, TRUE);
  slider.SetPageSize(maximum / 5);
  // The scale is reversed: with a maximum of 100, volume 30 goes to position 70 and full volume to
  // 0.
  slider.SetPos(maximum - volume);
  CRect popup;
  volumePopup->GetWindowRect(&popup);
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  RECT focus{};
  if (HWND f = ::GetFocus()) {
    ::GetWindowRect(f, &focus);
  } else {
    // With no focus window in this thread the cursor serves as an empty rectangle, so the sums
    // below work unchanged.
    POINT p{};
    ::GetCursorPos(&p);
    focus = {p.x, p.y, p.x, p.y};
  }
  RECT active = focus;
  if (HWND a = ::GetActiveWindow()) ::GetWindowRect(a, &active);
  int x = active.right - 4;
  // Flips to the left of the focus when the right side has no room: on a 1024 wide screen with a
  // 40 wide popup, active.right 1010 gives 1006 + 40 > 1024, so focus.left 960 puts it at 914.
  if (x + popup.Width() > cx) x = focus.left - popup.Width() - 6;
  int y = focus.top + 16;
  if (y + popup.Height() > cy) y = focus.bottom - popup.Height() + 16;
  ::SetWindowPos(volumePopup->m_hWnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CVideoViewBase::Controls::MarkTunerButtons(int kind) {
  for (const ButtonSpec& s : kTunerButtons) {
    auto* b = dynamic_cast<CBButtonEx2*>(Button(s.id));
    if (!b) continue;
    const bool own = (kind == 1 && s.id == kTv1Command) || (kind == 2 && s.id == kTv2Command);
    if (own) {
      // The pressed image stands in for the normal, pressed and focused faces, so the marked
      // button looks the same whatever the mouse does; the disabled face stays its own.
      const std::string d = N(s.images, "D"), x = N(s.images, "X");
      const std::string rd = N(s.images2, "D"), rx = N(s.images2, "X");
      b->SetImages(d.c_str(), d.c_str(), d.c_str(), x.c_str());
      b->SetImages2(rd.c_str(), rd.c_str(), rd.c_str(), rx.c_str());
    } else if (kind == 3 || kind == 4) {
      // Only the images change here; the window's enabled state is left alone.
      const std::string x = N(s.images, "X"), rx = N(s.images2, "X");
      b->SetImages(x.c_str(), x.c_str(), x.c_str(), x.c_str());
      b->SetImages2(rx.c_str(), rx.c_str(), rx.c_str(), rx.c_str());
    } else {
      // Undoes an earlier mark: going from kind 1 to 2, TV1 gets its normal faces back here.
      LoadSets(b, s);
    }
    b->Invalidate(FALSE);
  }
}

void CVideoViewBase::Controls::ReloadImages(int kind) {
  for (const ButtonSpec& s : kButtons)
    if (CBButtonEx* b = Button(s.id)) LoadSets(b, s);
  // Also loads the tuner buttons' images again, so they need no LoadSets of their own above.
  MarkTunerButtons(kind);
  for (auto& [id, b] : buttons)
    if (b->m_hWnd) b->Invalidate(FALSE);
}

CBButtonEx* CVideoViewBase::Controls::Button(UINT id) const {
  auto it = buttons.find(id);
  return it == buttons.end() ? nullptr : it->second.get();
}

bool CVideoViewBase::Controls::IsSecondSet(UINT id) const {
  auto* b = dynamic_cast<CBButtonEx2*>(Button(id));
  return b && b->m_Mode;
}

void CVideoViewBase::Controls::SetSecondSet(UINT id, bool on) {
  auto* b = dynamic_cast<CBButtonEx2*>(Button(id));
  // Any nonzero m_Mode counts as the second set, and an unchanged choice causes no repaint.
  if (!b || (b->m_Mode != 0) == on) return;
  b->m_Mode = on ? 1 : 0;
  if (b->m_hWnd) b->Invalidate(FALSE);
}
