// The skin buttons: owner-drawn push buttons whose faces are skin bitmaps by name, one per
// state ("U" up, "D" down, "F" focused or hovered, "X" disabled). CBButtonEx shows the hand
// cursor, highlights under the mouse, takes part in radio-like focus groups and hands the
// remote-control, volume and media keys to its parent; CBButtonEx2 adds a second set ("2U"
// ...) that the owner switches on with m_Mode.
//
// The faces follow the design: when the resource chain changed since the images were found
// (a design library was swapped), the next paint looks every name up again.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/common/kit/buttons/skin_image_cache.h"
#include "platform/framework/basic_controls.h"

// To the parent when a CFocusReportButton gets the focus: wParam 0, lParam its report index.
constexpr UINT WM_APP_CHILD_FOCUS = WM_APP + 10;

namespace kit {

enum class Face { Up, Down, Focus, Disabled };  // the order of an image set

// The face of a draw request: pressed or checked state bits, then disabled, then focus or
// hover, then the button's own checked flag, else up.
Face ChooseFace(UINT itemState, bool checked, bool hovering);

// F17 to F24 (the remote control) and the volume and media keys 0xAD to 0xB3.
inline bool IsRemoteKey(WPARAM vk) { return vk >= 0x80 && vk <= 0x87; }
inline bool IsMediaKey(WPARAM vk) { return vk >= 0xAD && vk <= 0xB3; }

}  // namespace kit

class CBButtonEx : public CButton {
 public:
  static constexpr UINT_PTR kHoverTimer = 257;
  static constexpr UINT kHoverPeriod = 100;
  static constexpr WORD kCursorId = 101;

  CBButtonEx();
  ~CBButtonEx() override;

  // The four images of the first set; a missing D, F or X is the up image. TRUE only when all
  // four were found; without the up image the button stays blank.
  BOOL SetImages(const char* up, const char* down, const char* focus, const char* disabled);
  // Resizes the button to its up image (no move, z-order, activation or redraw).
  virtual void SizeToImage();
  void SetHover(BOOL enable) { hoverEnabled_ = enable; }
  BOOL IsHovering() const { return hovering_; }
  // The checked flag; the owner repaints.
  void SetCheck(BOOL checked) { checked_ = checked; }
  BOOL GetCheck() const { return checked_; }
  // The next member of this button's group ring (the last links to the first).
  void SetGroupList(CBButtonEx* next) { next_ = next; }

  // The video view's Enter: while the focus is inside `videoView`, Enter on a skin button is
  // first offered to `pressEnter` (the current pane, e.g. a DVD menu); when it answers true
  // the button does nothing more. A null view takes the handler away.
  static void SetVideoEnterHandler(HWND videoView, std::function<bool()> pressEnter);

  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(DRAWITEMSTRUCT* dis) override;

  BOOL m_EnterPostsCommand = TRUE;
  BOOL m_EnterClosesParent = FALSE;
  int m_GroupId = 0;

 protected:
  struct ImageSet {
    CDib* images[4] = {};                                            // up, down, focus, disabled
    std::optional<std::array<std::optional<std::string>, 4>> names;  // as last set
    unsigned generation = 0;                                         // of the resource chain when they were found
  };

  void OnSetFocus(CWnd* old) override;
  void OnKillFocus(CWnd* next) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnTimer(UINT_PTR id) override;

  // The set the face is chosen from (0, 1 or 2).
  virtual int ActiveSet() const { return 0; }
  // Sets `set` from four names; a missing up image is `fallbackUp`, the other missing ones the
  // set's up image. TRUE when all four were found.
  BOOL SetImageSet(int set, const char* const names[4], CDib* fallbackUp);
  // Finds the images of every set again that was found before the design changed.
  virtual void RefreshImages();
  // The face's image of the active set for a draw request, null when there is none to draw.
  CDib* FaceImage(UINT itemState);
  static bool HasImage(const CDib* d) { return d && d->GetDataSize(); }
  void HoverMove(CPoint p);
  // Whether Enter went to the video view's pane.
  bool OfferEnterToVideo() const;
  // A TV is worked from a sofa: when the button has the focus but the face drawn for
  // `itemState` does not show it (pressed, checked or disabled, or a set without a focus
  // image of its own), an inverted frame inside the edge marks it.
  void MarkHiddenFocus(const DRAWITEMSTRUCT& dis, bool setHasFocusFace) const;

  ImageSet sets_[3];

 private:
  LRESULT OnSetCursor(WPARAM, LPARAM);
  LRESULT OnImeSetContext(WPARAM, LPARAM);
  // The other window as a member of this button's group, or null.
  CBButtonEx* GroupMember(CWnd* other) const;
  void SetTabStop(BOOL on) { ModifyStyle(on ? 0 : WS_TABSTOP, on ? WS_TABSTOP : 0); }

  HCURSOR cursor_ = 0;
  BOOL checked_ = FALSE;
  CBButtonEx* next_ = nullptr;
  CSkinImageCache cache_;
  BOOL hoverEnabled_ = FALSE;
  BOOL hovering_ = FALSE;
  UINT_PTR hoverTimer_ = 0;
};

class CBButtonEx2 : public CBButtonEx {
 public:
  // The second set; a missing "2U" is the first up image (FALSE when that is missing too),
  // the other missing ones the second up image.
  BOOL SetImages2(const char* up, const char* down, const char* focus, const char* disabled);
  // Takes over the parent's dialog control `id`; its text B names the images B+"U" ... and
  // B+"2U" .... FALSE when there is no up image; else the button takes the up image's size.
  BOOL SubclassSkin(UINT id, CWnd* parent);

  // 1 selects the second set; the owner repaints.
  int m_Mode = 0;

 protected:
  int ActiveSet() const override { return m_Mode ? 1 : 0; }
};
