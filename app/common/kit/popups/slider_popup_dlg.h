// The small vertical volume slider that pops up from a video pane's volume button. The pane
// makes it once (modeless), sets the range and position and shows it; it hides itself when it
// loses activation and deletes itself after its window is gone. The top is the loudest.
#pragma once

#include "app/common/kit/popups/volume_target.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/dialog.h"

class CSliderPopupDlg : public CDialog {
 public:
  static constexpr UINT IDD = 476;
  static constexpr int IDC_VOLUME_SLIDER = 4105;

  // `owner` is the window the remote keys go to; when it is an IVolumeTarget (the video view
  // container) it also takes the volume.
  explicit CSliderPopupDlg(CWnd* owner);
  static fw::DialogTemplate Template();

  using CDialog::Create;
  BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
  CSliderCtrl& Slider() { return m_Slider; }
  BOOL PreTranslateMessage(MSG* msg) override;

  int m_nPosition = 0;
  CWnd* m_pOwner;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void PostNcDestroy() override { delete this; }

 private:
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  CSliderCtrl m_Slider;
};
