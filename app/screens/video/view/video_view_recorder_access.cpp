/*
 * Passes the reservation window's requests to the video view and fits the answers to the
 * interface: int flags become bool, and dialog codes become a plain yes or no. It keeps no state
 * besides the reference, so each answer is the view's at the time of the call. Confirming and
 * formatting are separate modal steps that don't call each other, so the caller must confirm
 * first.
 */
#include "app/screens/video/view/video_view_recorder_access.h"

#include "app/screens/video/discs/dialogs/disc_progress_dlg.h"
#include "app/screens/video/discs/dialogs/format_confirm_dlg.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/video_view.h"

namespace video {

int CVideoViewRecorderAccess::TunerCount() const { return view_.GetTunerCount(); }
int CVideoViewRecorderAccess::EncoderChipType() const { return view_.GetEncoderChipType(); }

bool CVideoViewRecorderAccess::GetVideoInputCount(int* composite, int* svideo) const {
  // The view fills WORDs while the interface wants ints, hence the locals. Starting them at 0
  // keeps the results defined if the view writes nothing.
  WORD c = 0, s = 0;
  view_.GetVideoInputCount(&c, &s, 0);
  *composite = c;
  *svideo = s;
  return true;
}

bool CVideoViewRecorderAccess::NeedsRecordingSdk() { return view_.NeedsRecordingSdk() != 0; }

int CVideoViewRecorderAccess::LoadRecordingSdk() { return view_.LoadRecordingSdk(); }
int CVideoViewRecorderAccess::UnloadRecordingSdk() { return view_.UnloadRecordingSdk(); }
bool CVideoViewRecorderAccess::IsRecordingSdkLoaded() const { return view_.IsRecordingSdkInitialized() != 0; }

int CVideoViewRecorderAccess::CheckDvdRecordingDrive(int drive, int* mediaType) {
  return view_.CheckDvdRecordingDrive(drive, mediaType);
}

void CVideoViewRecorderAccess::SetDvdMediaType(int mediaType) { view_.SetDvdMediaType(mediaType, 0); }

int CVideoViewRecorderAccess::GetDvdFreeBlocks() { return int(view_.GetDvdFreeBlocks()); }

bool CVideoViewRecorderAccess::IsAnyPaneRecording() const {
  return EitherTunerRecords(view_);
}

bool CVideoViewRecorderAccess::ConfirmFormat() {
  CDvdFormatConfirmDlg dlg(view_.GetDvdMediaType(), &view_);
  // Any code other than IDOK, a cancel included, counts as no.
  return dlg.DoModal() == IDOK;
}

bool CVideoViewRecorderAccess::RunFormat() {
  CDvdFormatDlg dlg(view_.FormatOperation(), &view_);
  return dlg.DoModal() == IDOK;
}

}  // namespace video
