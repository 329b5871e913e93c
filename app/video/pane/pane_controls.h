// The pane's buttons and volume popup, kept out of the pane's header so that the pane's
// class shape does not follow the button classes.
#pragma once

#include <map>
#include <memory>

#include "app/video/pane/video_view_base.h"
#include "platform/framework/basic_controls.h"

class CVideoContainer;

struct CVideoViewBase::Controls {
  // Mini player, full screen, large video, volume and mute: visible, tab stops.
  void CreateButtons(CWnd* pane, CVideoContainer* container);
  // TV1 and TV2: visible and disabled.
  void CreateTunerButtons(CWnd* pane, CVideoContainer* container);
  void CreateVolumePopup(CWnd* pane, CVideoContainer* container);
  void ShowVolumePopup(int maximum, int volume);
  // Kind 1 or 2 shows its tuner's button pressed; kinds 3 and 4 show both disabled.
  void MarkTunerButtons(int kind);
  void ReloadImages();
  CWnd* Button(UINT id) const;
  bool IsSecondSet(UINT id) const;
  void SetSecondSet(UINT id, bool on);
  CWnd* VolumePopup() const { return nullptr; }

  std::map<UINT, std::unique_ptr<CButton>> buttons;
  std::map<UINT, bool> secondSet;
};
