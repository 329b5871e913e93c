/*
 * Carries the TV panes' recording requests to the video view or its hosts and converts what
 * differs on the way: UTF-8 strings to CP932, a SYSTEMTIME to separate numbers, a bool to BOOL.
 * The object holds nothing but a reference to its view, which creates it on first use through
 * RecordingServices() and then hands out the same one. The dialogs and message boxes are modal, so
 * those calls return only when the user has answered.
 */
#include "app/screens/video/view/video_view_recording.h"

#include "app/common/settings/settings_services.h"
#include "app/screens/video/discs/dialogs/disc_progress_dlg.h"
#include "app/screens/video/discs/dialogs/format_confirm_dlg.h"
#include "app/screens/video/view/video_view.h"
#include "platform/base/text.h"
#include "platform/framework/message_box.h"

namespace video {

// --- the program's share: the hosts' -------------------------------------------------------------

bool CVideoViewRecording::HasReservationList() const { return view_.Hosts().guide->HasReservationList(); }
int CVideoViewRecording::GetQualityDataRate(int quality) const {
  return view_.Hosts().guide->GetQualityDataRate(quality);
}
int CVideoViewRecording::IsQualityAvailable(int quality) const {
  return view_.Hosts().guide->IsQualityAvailable(quality);
}
bool CVideoViewRecording::HasRecordFolderSpace(const std::string& folder, long long minutes, int quality) const {
  return view_.Hosts().guide->HasRecordFolderSpace(folder, minutes, quality);
}
void CVideoViewRecording::RefreshReservations() { view_.Hosts().guide->RefreshReservations(); }
void CVideoViewRecording::SetDvdFreeBlocks(DWORD blocks) { view_.Hosts().guide->SetDvdFreeBlocks(blocks); }
std::string CVideoViewRecording::FindCurrentProgram(int channel) const {
  return view_.Hosts().frame->FindCurrentProgram(channel);
}
void CVideoViewRecording::StopReservationSlot(int tunerId) { view_.Hosts().frame->StopReservationSlot(tunerId); }
std::optional<std::string> CVideoViewRecording::LibraryCategoryFolder(const std::string& name) const {
  return view_.Hosts().library->LibraryCategoryFolder(name);
}

// --- the video view's own --------------------------------------------------------------------------

bool CVideoViewRecording::HasRecordingDrive() const {
  // -1 stands for a drive that isn't set, and either drive is enough: 2 and -1 give true.
  return settings::Services().RecordDrive1() != -1 || settings::Services().RecordDrive2() != -1;
}

int CVideoViewRecording::MainEngineIndex() const { return view_.MainEngineIndex(); }
void CVideoViewRecording::SetMainEngineIndex(int index) { view_.SetMainEngineIndex(index); }
int CVideoViewRecording::CheckDvdRecordingDrive(int drive, int* mediaType) {
  return view_.CheckDvdRecordingDrive(drive, mediaType);
}
int CVideoViewRecording::LoadRecordingSdk() { return view_.LoadRecordingSdk(); }
int CVideoViewRecording::UnloadRecordingSdk() { return view_.UnloadRecordingSdk(); }
int CVideoViewRecording::IsRecordingSdkInitialized() { return view_.IsRecordingSdkInitialized(); }

// The engine takes CP932 texts.
int CVideoViewRecording::SetPvrMenuInformation(int flag, const std::string& text, const std::string& title,
                                               const SYSTEMTIME& t) {
  // The converted strings are temporaries that live until this call returns, so the pointers are
  // good only during it. The date goes over unshifted, as SYSTEMTIME already counts months from 1
  // and holds the full year; its weekday and milliseconds are dropped.
  return view_.SetPvrMenuInformation(flag, plat::Utf8ToCp932(text).c_str(), plat::Utf8ToCp932(title).c_str(),
                                     t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

int CVideoViewRecording::StartDvdCapture(const std::string& path, WORD kbps, int resolution, bool flag, int level,
                                         int mediaType, int lpcm) {
  // Only the path needs converting; the other arguments go through in the same order. Here too the
  // converted text lasts just for the call.
  return view_.StartDvdCapture(plat::Utf8ToCp932(path).c_str(), kbps, resolution, flag, level, mediaType, lpcm);
}

int CVideoViewRecording::StartDvdCaptureNoTs(const std::string& path, WORD kbps, int resolution, bool flag,
                                             int level, int mediaType, int lpcm) {
  return view_.StartDvdCaptureNoTs(plat::Utf8ToCp932(path).c_str(), kbps, resolution, flag, level, mediaType, lpcm);
}

int CVideoViewRecording::SetProgramInfo(const std::string& title, const SYSTEMTIME& t) {
  // Splits the time in the same way as SetPvrMenuInformation, so both hand the view year, month,
  // day, hour, minute and second in that order.
  return view_.SetProgramInfo(plat::Utf8ToCp932(title).c_str(), t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                              t.wSecond);
}

int CVideoViewRecording::LockDevice() { return view_.LockDevice(); }
DWORD CVideoViewRecording::GetRecFreeBlocks() { return view_.GetRecFreeBlocks(); }
void CVideoViewRecording::AcquireFinalizeMutex() { view_.AcquireFinalizeMutex(); }
int CVideoViewRecording::OpenTray(int drive) { return view_.OpenTray(drive); }
// Can only mark the media busy; this interface offers no way to clear the mark.
void CVideoViewRecording::SetMediaBusy() { view_.SetMediaBusy(1); }
void CVideoViewRecording::ShowVideo(bool show) { view_.ShowVideo(show ? TRUE : FALSE); }

int CVideoViewRecording::ConfirmFormat(int mediaType) {
  // The caller names the media type here, so the question doesn't depend on which pane is current.
  CDvdFormatConfirmDlg dlg(mediaType, &view_);
  return int(dlg.DoModal());
}

int CVideoViewRecording::RunFormat() {
  CDvdFormatDlg dlg(view_.FormatOperation(), &view_);
  // The dialog's code is returned as it is: compare it with IDOK, because a cancel is not 0
  // either.
  return int(dlg.DoModal());
}

void CVideoViewRecording::RecheckDvdDrive(int drive, std::function<void(int, int)> done) {
  // The callback is handed on to the view and is not used here again, so it is moved rather than
  // copied.
  view_.RecheckDvdDrive(drive, std::move(done));
}

int CVideoViewRecording::AskYesNo(const std::string& text, const std::string& title) {
  // The answer is IDYES (6) or IDNO (7). Both are nonzero, so callers must compare with IDYES and
  // not just test for true.
  return ::MessageBox(view_.m_hWnd, text, title, MB_YESNO | MB_ICONWARNING);
}

void CVideoViewRecording::ShowWarning(const std::string& text, const std::string& title) {
  ::MessageBox(view_.m_hWnd, text, title, MB_OK | MB_ICONWARNING);
}

}  // namespace video

video::CTvRecordingServices& CVideoView::RecordingServices() {
  // Made once and kept by the view, so the returned reference is good as long as the view holds
  // the object.
  if (!recording_) recording_ = std::make_unique<video::CVideoViewRecording>(*this);
  return *recording_;
}
