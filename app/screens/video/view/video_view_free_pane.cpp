#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/video_view.h"

// A pane that records in any way is not free: stopping or retuning it for a still would end
// or spoil a one-touch recording as much as a reserved one.
CVideoViewBase* CVideoView::GetFreeTvPane() {
  for (CVideoViewBase* pane : {mainTv_, secondTv_}) {
    if (!pane) continue;
    pane->UpdateButtons(0);
    if (!pane->IsRecording()) return pane;
  }
  return nullptr;
}
