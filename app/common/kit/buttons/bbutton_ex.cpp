/*
 * Paints owner-drawn buttons from named image sets and turns keyboard, focus and mouse messages
 * into parent messages, group changes and hover. The setters keep the names with the images found,
 * so DrawItem can have RefreshImages repeat the lookup after a design change before a face is
 * chosen. That choice reads the checked flag, moved between group members by the focus handlers,
 * and the hover flag, kept by HoverMove for both mouse moves and timer ticks. The image sets only
 * borrow pointers from the button's cache. One Enter handler serves all buttons.
 */
#include "app/common/kit/buttons/bbutton_ex.h"

#include "platform/resources/resources.h"

namespace kit {

// The first match wins: focus with ODS_SELECTED gives Down, and hover on a disabled button gives
// Disabled. MarkHiddenFocus asks again with the same inputs to learn whether the focus was
// visible.
Face ChooseFace(UINT itemState, bool checked, bool hovering) {
  if (itemState & (ODS_SELECTED | ODS_CHECKED)) return Face::Down;
  if (itemState & ODS_DISABLED) return Face::Disabled;
  if ((itemState & ODS_FOCUS) || hovering) return Face::Focus;
  if (checked) return Face::Down;
  return Face::Up;
}

}  // namespace kit

namespace {

struct VideoEnter {
  HWND view = nullptr;
  std::function<bool()> pressEnter;
};

VideoEnter& TheVideoEnter() {
  static VideoEnter handler;
  return handler;
}

// Bits of a key message's lParam: 29 is set while Alt is held, 30 when the key was already down.
constexpr LPARAM kAltBit = LPARAM(1) << 29;
constexpr LPARAM kPreviousDownBit = LPARAM(1) << 30;

}  // namespace

CBButtonEx::CBButtonEx() {
  static int programModule;  // any module but none: the program's table is searched first
  cursor_ = LoadCursor(&programModule, HCURSOR(kCursorId));
  MapMessage(WM_SETCURSOR, &CBButtonEx::OnSetCursor);
  MapMessage(WM_IME_SETCONTEXT, &CBButtonEx::OnImeSetContext);
}

CBButtonEx::~CBButtonEx() {
  // DestroyWindow sets hoverTimer_ to 0, so this acts only when the window was not destroyed
  // through it.
  if (hoverTimer_ && m_hWnd) KillTimer(hoverTimer_);
}

void CBButtonEx::SetVideoEnterHandler(HWND videoView, std::function<bool()> pressEnter) {
  // The whole entry is replaced, so a null view also drops the old function and whatever it
  // captured.
  TheVideoEnter() = videoView ? VideoEnter{videoView, std::move(pressEnter)} : VideoEnter{};
}

BOOL CBButtonEx::SetImageSet(int set, const char* const names[4], CDib* fallbackUp) {
  ImageSet& s = sets_[set];
  // The names are copied because the caller's pointers need only last for this call, while
  // RefreshImages needs them at later paints.
  std::array<std::optional<std::string>, 4> kept;
  for (int i = 0; i < 4; ++i)
    if (names[i]) kept[i] = names[i];
  s.names = kept;
  // Read before the lookups: if the chain changes during them, this number is already old and the
  // next paint looks again.
  s.generation = plat::res::ChainGeneration();
  BOOL all = TRUE;
  for (int i = 0; i < 4; ++i) {
    s.images[i] = cache_.Get(names[i]);
    if (!s.images[i]) all = FALSE;
  }
  // The fallbacks come after `all` is settled, so a borrowed image still counts as missing. The up
  // image must be filled first, since the other three copy it: with only U found, all four
  // pointers are the same and the result is FALSE.
  if (!s.images[0]) s.images[0] = fallbackUp;
  for (int i = 1; i < 4; ++i)
    if (!s.images[i]) s.images[i] = s.images[0];
  return all && s.images[0];
}

BOOL CBButtonEx::SetImages(const char* up, const char* down, const char* focus, const char* disabled) {
  const char* names[4] = {up, down, focus, disabled};
  return SetImageSet(0, names, nullptr);
}

void CBButtonEx::RefreshImages() {
  const unsigned now = plat::res::ChainGeneration();
  for (int set = 0; set < 3; ++set) {
    // Skips sets that were never given names and sets the owner has already set again under the
    // current design.
    if (!sets_[set].names || sets_[set].generation == now) continue;
    // A copy is needed: SetImageSet overwrites the stored names while the pointers passed to it
    // are still in use.
    const auto kept = *sets_[set].names;
    const char* names[4];
    for (int i = 0; i < 4; ++i) names[i] = kept[i] ? kept[i]->c_str() : nullptr;
    // The later sets fall back on the up image of the set before, as when they were set.
    SetImageSet(set, names, set == 0 ? nullptr : sets_[set - 1].images[0]);
  }
}

void CBButtonEx::SizeToImage() {
  const CDib* up = sets_[0].images[0];
  // Does nothing before the window exists or while the up image is empty, so call it after both
  // are in place.
  if (!HasImage(up) || !m_hWnd) return;
  const SIZE size = up->GetSize();
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// Images are tested for data, not just for null, because a design change can empty a cached image
// in place. A set that was never given shows the first set's up image in every state.
CDib* CBButtonEx::FaceImage(UINT itemState) {
  const ImageSet& s = sets_[ActiveSet()];
  CDib* up = HasImage(s.images[0]) ? s.images[0] : sets_[0].images[0];  // or a set the owner never gave
  if (!HasImage(up)) return nullptr;                                    // a button without an up image stays blank
  CDib* image = s.images[int(kit::ChooseFace(itemState, checked_, hovering_))];
  return HasImage(image) ? image : up;
}

void CBButtonEx::DrawItem(DRAWITEMSTRUCT* dis) {
  // Must precede FaceImage, which would otherwise choose among the old design's images.
  RefreshImages();
  if (CDib* image = FaceImage(dis->itemState)) {
    const SIZE size = image->GetSize();
    image->Draw(dis->hDC, RECT{0, 0, size.cx, size.cy});
    // SetImageSet stores the up image in place of a missing focus image, so equal pointers mean
    // the set has no focus face of its own.
    const ImageSet& s = sets_[ActiveSet()];
    MarkHiddenFocus(*dis, HasImage(s.images[int(kit::Face::Focus)]) && s.images[int(kit::Face::Focus)] != s.images[0]);
  }
}

void CBButtonEx::MarkHiddenFocus(const DRAWITEMSTRUCT& dis, bool setHasFocusFace) const {
  if (!(dis.itemState & ODS_FOCUS)) return;
  if (setHasFocusFace && kit::ChooseFace(dis.itemState, checked_, hovering_) == kit::Face::Focus) return;
  constexpr int kInset = 2, kWidth = 2;
  const RECT r{dis.rcItem.left + kInset, dis.rcItem.top + kInset, dis.rcItem.right - kInset,
               dis.rcItem.bottom - kInset};
  // The inset rectangle must be more than 4 pixels each way, so a button of 8 pixels or less in
  // either direction gets no frame; opposite sides would meet or overlap.
  if (r.right - r.left <= 2 * kWidth || r.bottom - r.top <= 2 * kWidth) return;
  // The upright sides stop short of the top and bottom ones, because a corner inverted twice would
  // look untouched. For a 20 by 10 button the top covers rows 2 to 3, the bottom 6 to 7 and the
  // uprights 4 to 5.
  const RECT sides[4] = {{r.left, r.top, r.right, r.top + kWidth},
                         {r.left, r.bottom - kWidth, r.right, r.bottom},
                         {r.left, r.top + kWidth, r.left + kWidth, r.bottom - kWidth},
                         {r.right - kWidth, r.top + kWidth, r.right, r.bottom - kWidth}};
  for (const RECT& side : sides) ::InvertRect(dis.hDC, &side);
}

BOOL CBButtonEx::DestroyWindow() {
  // The timer is stopped while its window still exists; clearing the id and the flag leaves the
  // object ready for a new window.
  if (hoverTimer_ && m_hWnd) KillTimer(hoverTimer_);
  hoverTimer_ = 0;
  hovering_ = FALSE;
  return CButton::DestroyWindow();
}

bool CBButtonEx::OfferEnterToVideo() const {
  const VideoEnter& video = TheVideoEnter();
  // The handle is kept between calls, so the view may have been destroyed since it was registered.
  if (!video.view || !video.pressEnter || !IsWindow(video.view)) return false;
  // Only a button of the video view may hand Enter to its pane: elsewhere Enter is the
  // button's own command (a DVD menu showing must not take it).
  const HWND focus = ::GetFocus();
  if (!focus || (focus != video.view && !IsChild(video.view, focus))) return false;
  return video.pressEnter();
}

// TRUE means the message is used up and the button never sees it. Forwarded keys are posted with
// wParam and lParam unchanged.
BOOL CBButtonEx::PreTranslateMessage(MSG* msg) {
  const HWND parent = ::GetParent(m_hWnd);
  const WPARAM vk = msg->wParam;
  if (msg->message == WM_KEYDOWN && (kit::IsRemoteKey(vk) || kit::IsMediaKey(vk))) {
    ::PostMessage(parent, msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  // With Alt held, F17 to F24 arrive as system keys. The Alt bit is checked because Windows also
  // sends WM_SYSKEYDOWN without Alt when no window has the focus.
  if (msg->message == WM_SYSKEYDOWN && kit::IsRemoteKey(vk) && (msg->lParam & kAltBit)) {
    ::PostMessage(parent, msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  // A held Enter repeats with bit 30 set, so the command is not posted again; the repeats go on to
  // CButton.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && vk == VK_RETURN &&
      !(msg->lParam & kPreviousDownBit)) {
    // Posting the command takes precedence over closing the parent. With both flags off, Enter is
    // swallowed.
    if (m_EnterPostsCommand) {
      // The mask leaves the high word 0, which is BN_CLICKED, so the parent sees an ordinary
      // click.
      if (!OfferEnterToVideo())
        ::PostMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID() & 0xFFFF), reinterpret_cast<LPARAM>(m_hWnd));
    } else if (m_EnterClosesParent) {
      ::PostMessage(parent, WM_CLOSE, 0, 0);
    }
    return TRUE;
  }
  return CButton::PreTranslateMessage(msg);
}

CBButtonEx* CBButtonEx::GroupMember(CWnd* other) const {
  auto* b = dynamic_cast<CBButtonEx*>(other);
  // Group 0 means no group, so two buttons left at the default are not members of each other's.
  return b && b != this && m_GroupId && b->m_GroupId == m_GroupId ? b : nullptr;
}

void CBButtonEx::OnKillFocus(CWnd* next) {
  // Moves the check as the focus leaves; the tab stop follows in the other member's OnSetFocus.
  if (CBButtonEx* member = GroupMember(next); member && next_) {
    checked_ = FALSE;
    member->checked_ = TRUE;
  }
  CButton::OnKillFocus(next);
}

void CBButtonEx::OnSetFocus(CWnd* old) {
  if (CBButtonEx* member = GroupMember(old)) {
    checked_ = TRUE;
    SetTabStop(TRUE);
    member->checked_ = FALSE;
    member->SetTabStop(FALSE);
  } else if (next_ && !checked_) {
    checked_ = TRUE;
    SetTabStop(TRUE);
    // Ends at this button or at a null link, so a ring that is not closed is walked only to its
    // end.
    for (CBButtonEx* b = next_; b && b != this; b = b->next_) {
      if (!b->checked_) continue;
      b->checked_ = FALSE;
      b->SetTabStop(FALSE);
      // The old choice takes no part in this focus change, so it has to be told to repaint.
      b->Invalidate(FALSE);
    }
  }
  CButton::OnSetFocus(old);
}

void CBButtonEx::HoverMove(CPoint p) {
  if (!hoverEnabled_) return;
  CRect client;
  GetClientRect(&client);
  if (!hovering_) {
    // A tick left queued after the pointer went must not light the button again.
    if (!client.PtInRect(p)) return;
    hoverTimer_ = SetTimer(kHoverTimer, kHoverPeriod);
    // Hover starts only with a running timer, since without ticks the pointer could leave
    // unnoticed and the button stay lit.
    if (hoverTimer_) {
      hovering_ = TRUE;
      Invalidate(TRUE);
    }
    return;
  }
  if (!client.PtInRect(p)) {
    KillTimer(hoverTimer_);
    hoverTimer_ = 0;
    hovering_ = FALSE;
    Invalidate(TRUE);
  }
}

void CBButtonEx::OnMouseMove(UINT flags, CPoint p) {
  HoverMove(p);
  CButton::OnMouseMove(flags, p);
}

void CBButtonEx::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    CButton::OnTimer(id);
    return;
  }
  // A tick that was already queued when the hover ended must not start it again.
  if (!hovering_) {
    KillTimer(id);
    return;
  }
  // The pointer may leave without a further mouse message (onto another window).
  POINT p{};
  // A timer message carries no pointer position, so it is read from the screen and converted to
  // the client coordinates HoverMove expects.
  GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  HoverMove(CPoint(p));
}

LRESULT CBButtonEx::OnSetCursor(WPARAM, LPARAM) {
  ::SetCursor(cursor_);
  // TRUE ends cursor handling, so the default does not put another cursor back.
  return TRUE;
}

LRESULT CBButtonEx::OnImeSetContext(WPARAM, LPARAM lp) {
  // No input-method window over a button.
  return DefWindowProc(WM_IME_SETCONTEXT, 0, lp);
}

// --- CBButtonEx2 ------------------------------------------------------------------------------

BOOL CBButtonEx2::SetImages2(const char* up, const char* down, const char* focus, const char* disabled) {
  const char* names[4] = {up, down, focus, disabled};
  // Call SetImages first: its up image is passed on here as the fallback for a missing second one.
  const BOOL all = SetImageSet(1, names, sets_[0].images[0]);
  return all && sets_[1].images[0];
}

BOOL CBButtonEx2::SubclassSkin(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  const std::string base = GetWindowText();
  // A control with the text "PLAY" gets "PLAYU" to "PLAYX" and "PLAY2U" to "PLAY2X".
  const std::string n[8] = {base + "U",  base + "D",  base + "F",  base + "X",
                            base + "2U", base + "2D", base + "2F", base + "2X"};
  SetImages(n[0].c_str(), n[1].c_str(), n[2].c_str(), n[3].c_str());
  SetImages2(n[4].c_str(), n[5].c_str(), n[6].c_str(), n[7].c_str());
  // On this FALSE the control is already subclassed and stays so, unlike the failure above.
  if (!HasImage(sets_[0].images[0])) return FALSE;
  SizeToImage();
  return TRUE;
}
