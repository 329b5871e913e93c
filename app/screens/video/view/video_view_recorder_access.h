// The reservation window's access to the video view's recording side: the tuners, the DVD
// recording support and drive, and the format dialogs (708 to confirm, 688 to format).
#pragma once

#include "app/screens/guide/reserve/recorder_access.h"

class CVideoView;

namespace video {

class CVideoViewRecorderAccess : public guide::RecorderAccess {
 public:
  // The view must outlive the reservation window that uses this.
  explicit CVideoViewRecorderAccess(CVideoView& view) : view_(view) {}

  bool HasVideoView() const override { return true; }
  int TunerCount() const override;
  int EncoderChipType() const override;
  bool GetVideoInputCount(int* composite, int* svideo) const override;
  bool NeedsRecordingSdk() override;
  int LoadRecordingSdk() override;
  int UnloadRecordingSdk() override;
  bool IsRecordingSdkLoaded() const override;
  int CheckDvdRecordingDrive(int drive, int* mediaType) override;
  void SetDvdMediaType(int mediaType) override;
  int GetDvdFreeBlocks() override;
  bool IsAnyPaneRecording() const override;
  // The current pane's media type is the one confirmed and formatted.
  bool ConfirmFormat() override;
  bool RunFormat() override;

 private:
  CVideoView& view_;
};

}  // namespace video
