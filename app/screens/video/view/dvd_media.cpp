// The DVD writer's operations of the video view: all go to the recording pane's engine.
#include <ctime>
#include <cstring>

#include "app/common/app/eject_window.h"
#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/discs/dialogs/disc_progress_dlg.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/video_view.h"
#include "include/avdeck.h"
#include "platform/base/text.h"

namespace {

// Counts the looks, the immediate first one included: a drive that keeps answering nonzero is
// checked 30 times with 29 waits of 1000 ms between, so the caller hears back after about 29
// seconds.
constexpr int kDriveRechecks = 30;
constexpr UINT kDriveRecheckMs = 1000;

CAvDeck* EngineOf(const CVideoViewBase* pane) { return pane ? pane->GetEngine() : nullptr; }

int DvdRecordingDrive() { return settings::CSettingDlg().m_VCRRecFileDrv3; }

// The engine keeps the password and never hands it out (its buffer holds a mask while there
// is one). A typed password is given to the engine to check, which also lets the engine
// take its next parental change; a change an earlier check allowed is taken back first
// (the level set again as it is), so that a check never counts for more than itself.
int ComparePassword(CAvDeck* engine, const std::string* typed) {
  if (!engine) return -1;
  int level = 0;
  WORD country = 0;
  char held[256] = {};
  if (engine->DVD_GetParentalSettings(&level, held, &country) != 0) return -1;
  const bool hasPassword = held[0] != 0;
  // Without a typed password the question is only whether one is set, and this returns before the
  // two setting calls below.
  if (!typed) return hasPassword ? 1 : 0;
  // With no password held, only an empty entry matches. The engine must not be given the typed
  // text here, since it would store it as the new password.
  if (!hasPassword) return typed->empty() ? 1 : 0;
  engine->DVD_SetParentalLevel(level);
  return engine->DVD_SetParentalPassword(typed->c_str()) == 0 ? 1 : 0;
}

}  // namespace

// Looked up on each call, so the operations below follow mainEngineIndex_ when it changes. Without
// TV panes this is null, which EngineOf turns into no engine, and the operations answer their
// fallback values.
CVideoViewBase* CVideoView::RecordingPane() const { return GetViewByTuner(mainEngineIndex_); }

// --- forwarded to the recording pane ---------------------------------------------------------

int CVideoView::StartDvdCaptureNoTs(const char* path, WORD kbps, int resolution, bool flag, int level,
                                    int mediaType, int lpcm) {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_StartCaptureDRNoTs(path, kbps, resolution, flag, level, mediaType, lpcm) : -1;
}

int CVideoView::StartDvdCapture(const char* path, WORD kbps, int resolution, bool flag, int level, int mediaType,
                                int lpcm) {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_StartCaptureDR(path, kbps, resolution, flag, level, mediaType, lpcm) : -1;
}

int CVideoView::StartFileDvdPreview(const char* path, int mediaType, int lpcm) {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_StartFileDRPreview(path, mediaType, lpcm) : -1;
}

int CVideoView::SetProgramInfo(const char* title, int y, int mo, int d, int h, int mi, int s) {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_SetProgramInfo(title, y, mo, d, h, mi, s) : -1;
}

int CVideoView::SetPvrMenuInformation(int menu, const char* text, const char* title, int y, int mo, int d, int h,
                                      int mi, int s) {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_SetPVRMenuInformation(menu, text, title, y, mo, d, h, mi, s) : -1;
}

int CVideoView::LockDevice() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_LockDevice() : -1;
}

int CVideoView::StartFormat(int type) {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_StartFormat(type) : -1;
}

int CVideoView::EndFormat() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_EndFormat() : -1;
}

int CVideoView::GetFormatPercentage() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_GetFormatPercentage() : 0;
}

int CVideoView::StartFinalize() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_StartFinalize() : -1;
}

int CVideoView::EndFinalize() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_EndFinalize() : -1;
}

int CVideoView::GetFinalizePercentage() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_GetFinalizePercentage() : 0;
}

// Without an engine the answer is 0, nothing to finalize: Finalize then shows no dialog, and
// UnloadRecordingSdk passes its refusal and answers -1 for the missing engine.
int CVideoView::IsFinalizeMedium() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_IsFinalizeMedium() : 0;
}

// 0 means not loaded, but -1 means no engine. Callers that compare with 0 let the -1 through and
// depend on their own engine check after it.
int CVideoView::IsRecordingSdkInitialized() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_IsInitializeRecordingSDK() : -1;
}

DWORD CVideoView::GetRecFreeBlocks() {
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_GetRecFreeBlocks() : 0;
}

// --- checks on both TV panes and the guarded operations --------------------------------------

int CVideoView::IsAnyRecordingToDvd() const {
  return (mainTv_ && mainTv_->IsRecordingToDvd()) || (secondTv_ && secondTv_->IsRecordingToDvd());
}

int CVideoView::IsAnyUsingDvd() const {
  return (mainTv_ && mainTv_->IsUsingDvd()) || (secondTv_ && secondTv_->IsUsingDvd());
}

// The engine is asked only while neither pane records to or uses the DVD and the support is
// loaded. With support not loaded the answer is 0 with type 0, so a 0 does not prove that a medium
// was looked at. Without an engine it is -1 and *mediaType stays untouched.
int CVideoView::CheckDvdRecordingDrive(int drive, int* mediaType) {
  if (!IsAnyRecordingToDvd() && !IsAnyUsingDvd()) {
    if (IsRecordingSdkInitialized() != 0) {
      CAvDeck* e = EngineOf(RecordingPane());
      return e ? e->TV_ChkVRRecodingDrive(drive, mediaType) : -1;
    }
    *mediaType = 0;
    return 0;
  }
  // The writer is busy with a recording: the type it was started with stands.
  if (mainTv_ && mainTv_->IsRecordingToDvd()) *mediaType = mainTv_->GetDvdMediaType();
  else if (secondTv_ && secondTv_->IsRecordingToDvd()) *mediaType = secondTv_->GetDvdMediaType();
  else if (!secondTv_) *mediaType = 0;
  // A DVD in use without a recording leaves *mediaType as the caller set it when there is a second
  // pane, so callers must initialize it.
  return 0;
}

// 0 also covers a busy writer, unloaded support and a missing engine, so it does not by itself
// mean a full medium.
DWORD CVideoView::GetFreeBlocks(int drive) {
  if (IsAnyRecordingToDvd() || IsAnyUsingDvd() || IsRecordingSdkInitialized() == 0) return 0;
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_GetFreeBlocks(drive) : 0;
}

DWORD CVideoView::GetDvdFreeBlocks() { return GetFreeBlocks(DvdRecordingDrive()); }

int CVideoView::LoadRecordingSdk() {
  if (IsAnyUsingDvd()) return -1;
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_LoadRecordingSDK() : -1;
}

int CVideoView::UnloadRecordingSdk() {
  if (IsFinalizeMedium() != 0) return -1;
  CAvDeck* e = EngineOf(RecordingPane());
  return e ? e->TV_UnLoadRecordingSDK() : -1;
}

int CVideoView::OpenTray(int drive) {
  CAvDeck* e = EngineOf(RecordingPane());
  if (!e) return -1;
  if (int refused = e->TV_OpenTray(drive)) return refused;
  // The tray is open whatever the unload answers (it refuses while a medium needs finalizing).
  UnloadRecordingSdk();
  return 0;
}

// The engine's tray opening is the eject: there is no separate door command here.
int CVideoView::EjectMedium() { return OpenTray(DvdRecordingDrive()); }

bool CVideoView::AcquireFinalizeMutex() { return finalizeMutex_.Acquire(); }

// Ejects only when asked to and when the dialog ended with IDOK. DoModal runs its own message
// loop, so a second call can arrive while the first is still open; finalizing_ makes it return at
// once instead of stacking another dialog.
void CVideoView::Finalize(BOOL eject) {
  if (finalizing_) return;
  finalizing_ = true;
  // The answer is not needed: if another process holds the mutex, the shutdown is held back
  // already, and the finalize goes on either way.
  AcquireFinalizeMutex();
  if (IsFinalizeMedium() != 0) {
    CDvdFinalizeDlg dialog(FinalizeOperation());
    if (dialog.DoModal() == IDOK && eject) {
      EjectMedium();
      char when[32];
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      std::strftime(when, sizeof when, shell::kEjectTimeFormat, &local);
      settings::WriteUserString(settings::kSection, "m_FEETime", when);
    }
  }
  // Reached also when nothing needed finalizing. Acquires are not counted, so this gives up a
  // handle kept from an earlier acquire too.
  finalizeMutex_.Release();
  finalizing_ = false;
}

int CVideoView::GetDvdMediaType(int n) const { return PaneOf(n) ? PaneOf(n)->GetDvdMediaType() : 0; }

// --- the parental password of the DVD engine --------------------------------------------------

int CVideoView::CheckParentalPassword(const std::string& typed) const {
  const std::string cp932 = plat::Utf8ToCp932(typed);
  return ComparePassword(EngineOf(dvd_), &cp932);
}

int CVideoView::ParentalPasswordState() const { return ComparePassword(EngineOf(dvd_), nullptr); }

int CVideoView::SetParentalPassword(const std::string& password) {
  CAvDeck* e = EngineOf(dvd_);
  return e ? e->DVD_SetParentalPassword(plat::Utf8ToCp932(password).c_str()) : -1;
}

// --- what the dialogs reach -----------------------------------------------------------------

discs::DiscOperation CVideoView::FormatOperation() {
  // Read once here, so the format keeps this type even if the pane's changes while the dialog is
  // open. The functions capture the view itself, which must outlive the operation.
  const int type = GetDvdMediaType();
  return {[this, type] { return StartFormat(type); }, [this] { return GetFormatPercentage(); },
          [this] { return EndFormat(); }};
}

discs::DiscOperation CVideoView::FinalizeOperation() {
  return {[this] { return StartFinalize(); }, [this] { return GetFinalizePercentage(); },
          [this] { return EndFinalize(); }};
}

discs::ParentalPasswordAccess CVideoView::ParentalPassword() {
  return {[this](const std::string& typed) { return CheckParentalPassword(typed); },
          [this] { return ParentalPasswordState(); },
          [this](const std::string& password) { return SetParentalPassword(password); }};
}

// --- the drive check after a format -----------------------------------------------------------

void CVideoView::RecheckDvdDrive(int drive, std::function<void(int, int)> done) {
  // Replaces a recheck still running: its callback is dropped uncalled, the count starts at 30
  // again and the timer is reused under the same id.
  recheck_ = {drive, kDriveRechecks, std::move(done)};
  ::SetTimer(m_hWnd, kDriveRecheckTimer, 0, &CVideoView::OnDriveRecheckTimer);  // the first check at once
}

void CVideoView::OnDriveRecheckTimer(HWND hwnd, UINT, UINT_PTR, DWORD) {
  auto* view = dynamic_cast<CVideoView*>(CWnd::FromHandlePermanent(hwnd));
  if (!view) return;
  DriveRecheck& r = view->recheck_;
  int mediaType = 0;
  const int answer = view->CheckDvdRecordingDrive(r.drive, &mediaType);
  // A 0 answer ends the checks at once. Otherwise the count drops first, to 29 after the first
  // look, and the look that brings it to 0 is the last. Setting the same timer id again changes
  // its period from 0 to one second.
  if (answer != 0 && --r.left > 0) {
    ::SetTimer(hwnd, kDriveRecheckTimer, kDriveRecheckMs, &CVideoView::OnDriveRecheckTimer);
    return;
  }
  ::KillTimer(hwnd, kDriveRecheckTimer);
  // The callback is taken out and the record cleared before the call, so that it may start another
  // RecheckDvdDrive without having the new record wiped afterwards.
  std::function<void(int, int)> done = std::move(r.done);
  r = {};
  if (done) done(answer, mediaType);
}
