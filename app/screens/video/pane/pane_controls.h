// The pane's skin buttons and volume popup, kept out of the pane's header so that the pane's
// class shape does not follow the button classes.
#pragma once

#include <map>
#include <memory>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/screens/video/pane/video_view_base.h"

class CSliderPopupDlg;

struct CVideoViewBase::Controls {
  // Mini player, full screen, large video, volume and mute: visible, tab stops, owner-drawn.
  void CreateButtons(CWnd* pane);
  // TV1 and TV2: also disabled.
  void CreateTunerButtons(CWnd* pane);
  // The modeless volume popup, owned by the container, a child of the pane.
  void CreateVolumePopup(CWnd* pane, HWND container);
  // Range 0 to the maximum, page maximum / 5, position maximum - volume, placed beside the
  // active window (or the cursor) and shown.
  void ShowVolumePopup(int maximum, int volume);
  // Kind 1 or 2 shows its tuner's button pressed; kinds 3 and 4 show both disabled.
  void MarkTunerButtons(int kind);
  // Every button drops its images and loads its sets again.
  void ReloadImages(int kind);
  void DestroyVolumePopup();
  CBButtonEx* Button(UINT id) const;
  bool IsSecondSet(UINT id) const;
  void SetSecondSet(UINT id, bool on);
  CWnd* VolumePopup() const;

  std::map<UINT, std::unique_ptr<CBButtonEx>> buttons;
  CSliderPopupDlg* volumePopup = nullptr;  // deletes itself with its window
  HWND volumePopupWnd = nullptr;
};
