/*
 * Turns the library pane's requests into calls on the video view or on one of its hosts, mostly
 * passing arguments and results through unchanged. What it keeps itself is the library link and
 * the slide show window, with the interval and music last chosen for that window. Slides() builds
 * the window on demand for ShowImage and StartSlideShow; the other slide show calls act on a
 * window only while one exists. Copying a file to DVD bypasses the view's own calls and drives the
 * recording pane's engine directly, and start and stop each look that pane up anew.
 */
#include "app/screens/video/view/video_view_lib_services.h"

#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "app/screens/video/discs/dialogs/disc_progress_dlg.h"
#include "app/screens/video/discs/dialogs/format_confirm_dlg.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/video_view.h"
#include "platform/framework/message_box.h"

namespace video {

namespace {
// A missing pane gives a null engine, so callers need one null test instead of two.
CAvDeck* EngineOf(CVideoViewBase* pane) { return pane ? pane->GetEngine() : nullptr; }
}  // namespace

// The returned pointer is never null, but the link behind it may still be closed. Opening is tried
// again on each call until it succeeds, and only while the view has a window and the library pane
// is the current one.
CMediaLibCtrl* CVideoViewLibServices::LibraryLink() {
  if (!link_.IsOpen() && view_.m_hWnd && view_.CurrentPane() == view_.GetChildView(CVideoView::kLibrary))
    link_.Open(view_.m_hWnd, 5);
  return &link_;
}

double CVideoViewLibServices::SelectedResumePosition() { return view_.Hosts().library->LibraryResumePosition(); }
void CVideoViewLibServices::SaveResumePosition(const std::string& path, double position, double duration,
                                               int watched80) {
  view_.Hosts().library->SaveLibraryResumePosition(path, position, duration, watched80);
}
void CVideoViewLibServices::SelectGenreCategory(int category, int genre) {
  view_.Hosts().library->SelectLibraryCategory(category, genre);
}
void CVideoViewLibServices::SelectNextLibraryRow(int forward) { view_.Hosts().library->MoveLibrarySelection(forward); }
void CVideoViewLibServices::SetLibraryFilter(const std::string& text) { view_.Hosts().library->SetLibraryFilter(text); }
CVideoViewLibServices::~CVideoViewLibServices() {
  // The window goes first, while the object it belongs to still exists; the unique_ptr deletes
  // that object afterwards.
  if (slides_ && slides_->m_hWnd) slides_->DestroyWindow();
}

// Gives the slide show window for the present surface, making it if needed. Null comes back when
// the library pane, its surface or the surface's window is missing, or when Create fails, so
// callers must test the result.
CSlideShowWnd* CVideoViewLibServices::Slides() {
  CVideoViewBase* pane = view_.GetChildView(CVideoView::kLibrary);
  CVideoBase* surface = pane ? pane->GetSurface() : nullptr;
  if (!surface || !surface->m_hWnd) return nullptr;
  // Comparing the parent is what detects a remade surface: a window made over the earlier one has
  // a different parent and is replaced below.
  if (slides_ && slides_->m_hWnd && ::GetParent(slides_->m_hWnd) == surface->m_hWnd) return slides_.get();
  // Must come before the assignment below, which deletes the old object.
  if (slides_ && slides_->m_hWnd) slides_->DestroyWindow();
  slides_ = std::make_unique<CSlideShowWnd>(view_.Hosts().library->SlideShowMusic());
  if (!slides_->Create(surface)) {
    // A failed window is dropped, so the next call starts afresh and the other methods see no
    // slide show.
    slides_.reset();
    return nullptr;
  }
  // The show counts in milliseconds: 5 seconds become 5000. With 0 or less the new show keeps its
  // own interval.
  if (intervalSeconds_ > 0) slides_->Show().SetInterval(intervalSeconds_ * 1000);
  // Hands over the remembered choice even if no music was ever selected; the index is then still
  // -1.
  slides_->SelectMusic(musicFolder_, musicIndex_);
  return slides_.get();
}

void CVideoViewLibServices::ShowImage(const std::string& path) {
  if (CSlideShowWnd* slides = Slides()) slides->ShowImage(path);
}
void CVideoViewLibServices::StartSlideShow(const std::vector<std::string>& paths) {
  if (CSlideShowWnd* slides = Slides()) slides->Start(paths);
}
// Tests the window directly instead of calling Slides(), so pausing can't bring a slide show
// window into being.
void CVideoViewLibServices::PauseSlideShow() {
  if (slides_ && slides_->m_hWnd) slides_->Pause();
}
void CVideoViewLibServices::StopSlideShow() {
  if (slides_ && slides_->m_hWnd) slides_->Stop();
}
// Without a live window the state reads as 0.
int CVideoViewLibServices::SlideShowState() const { return slides_ && slides_->m_hWnd ? slides_->State() : 0; }
void CVideoViewLibServices::SetSlideShowMusicMute(BOOL mute) {
  if (slides_ && slides_->m_hWnd) slides_->SetMusicMute(mute);
}
int CVideoViewLibServices::IsSlideShowMusicMuted() const {
  return slides_ && slides_->m_hWnd ? slides_->Show().IsMusicMuted() : 0;
}
void CVideoViewLibServices::SetSlideShowInterval(int seconds) {
  // Stored before any test, so a value set while no window exists reaches the next one. A value of
  // 0 or less is stored too, but a running show isn't told and keeps its present pace.
  intervalSeconds_ = seconds;
  if (slides_ && slides_->m_hWnd && seconds > 0) slides_->Show().SetInterval(seconds * 1000);
}
int CVideoViewLibServices::SelectSlideShowMusic(const std::string& folder, int index) {
  musicFolder_ = folder;
  musicIndex_ = index;
  // The choice is remembered in either case; 0 is returned when there is no window to pass it to.
  return slides_ && slides_->m_hWnd ? slides_->SelectMusic(folder, index) : 0;
}
void CVideoViewLibServices::ShowSurface(BOOL show) { view_.ShowVideo(show); }
int CVideoViewLibServices::DisplayAspectCode() const { return view_.DisplayAspectCode(); }
void CVideoViewLibServices::RestoreWaveVolume() { view_.RestoreWaveVolume(); }
void CVideoViewLibServices::ShowListPageForMode() { view_.ShowListPageForMode(); }
void CVideoViewLibServices::FillListPageOnce() { view_.FillListPageOnce(); }
int CVideoViewLibServices::IsAnyRecordingToDvd() const { return view_.IsAnyRecordingToDvd(); }
void CVideoViewLibServices::Finalize(BOOL eject) { view_.Finalize(eject); }
void CVideoViewLibServices::ShowError(const std::string& text) { view_.ShowMessage(text, MB_ICONWARNING); }
int CVideoViewLibServices::AskMessage(const std::string& text, const std::string& caption, UINT style) {
  return ::MessageBox(view_.m_hWnd, text, caption, style);
}
bool CVideoViewLibServices::IsConsoleSession() { return view_.IsConsoleSession(); }
bool CVideoViewLibServices::IsSessionLocked() { return view_.IsSessionLocked(); }
int CVideoViewLibServices::SlotState(int slot) const { return view_.SlotState(slot); }
void CVideoViewLibServices::StopReservationSlot(int tuner) { view_.Hosts().frame->StopReservationSlot(tuner); }
bool CVideoViewLibServices::RefreshReservations() {
  video::CVideoGuideHost& guide = *view_.Hosts().guide;
  // False tells the caller that there was no list and nothing was refreshed.
  if (!guide.HasReservationList()) return false;
  guide.RefreshReservations();
  return true;
}
void CVideoViewLibServices::SetMediaBusy(int busy) { view_.SetMediaBusy(busy); }
bool CVideoViewLibServices::IsDvdRamSupported() { return settings::IsDvdRamSupported() != FALSE; }
bool CVideoViewLibServices::HasDvdDrive() {
  // A drive number of -1 means none is set. One drive is enough: -1 and 3 give true.
  return settings::Services().RecordDrive1() != -1 || settings::Services().RecordDrive2() != -1;
}
int CVideoViewLibServices::LoadRecordingSdk() { return view_.LoadRecordingSdk(); }
int CVideoViewLibServices::UnloadRecordingSdk() { return view_.UnloadRecordingSdk(); }
int CVideoViewLibServices::CheckDvdRecordingDrive(int drive, int* mediaType) {
  return view_.CheckDvdRecordingDrive(drive, mediaType);
}
int CVideoViewLibServices::ConfirmFormat() {
  // Confirms the media type of the library pane, not that of whichever pane is current. The result
  // is the dialog's own code, to be compared with IDOK and the like.
  CDvdFormatConfirmDlg dlg(view_.GetDvdMediaType(CVideoView::kLibrary), &view_);
  return int(dlg.DoModal());
}
// The media type passed in is not used; the dialog works from the view's format operation.
int CVideoViewLibServices::RunFormat(int) {
  CDvdFormatDlg dlg(view_.FormatOperation(), &view_);
  return int(dlg.DoModal());
}
void CVideoViewLibServices::RecheckDvdDrive(int drive, std::function<void(int, int)> done) {
  view_.RecheckDvdDrive(drive, std::move(done));
}
int CVideoViewLibServices::SetPvrMenuInformation(int menu, const char* text, const char* title, int y, int mo, int d,
                                                 int h, int mi, int s) {
  return view_.SetPvrMenuInformation(menu, text, title, y, mo, d, h, mi, s);
}
// The copy runs on the recording pane's engine, which tells the library pane when the source
// has ended.
int CVideoViewLibServices::StartFileDvdCopy(const char* path, int mediaType, int lpcm, HWND notify) {
  CAvDeck* e = EngineOf(view_.RecordingPane());
  if (!e) return -1;
  // Set before the start, so that the window is already known if the source ends at once.
  e->TV_SetFileCopyNotifyWindow(notify);
  const int started = e->TV_StartFileDRPreview(path, mediaType, lpcm);
  // Only 0 counts as started. After any other result the window is taken back, since no copy is
  // running that could report to it.
  if (started != 0) e->TV_SetFileCopyNotifyWindow(nullptr);
  return started;
}
// The recording pane is looked up again, so it must still be the one the copy was started on. The
// notify window is cleared only after the engine has stopped, and -1 means there was no engine to
// stop.
int CVideoViewLibServices::StopFileDvdCopy() {
  CAvDeck* e = EngineOf(view_.RecordingPane());
  if (!e) return -1;
  const int stopped = e->TV_Stop();
  e->TV_SetFileCopyNotifyWindow(nullptr);
  return stopped;
}
DWORD CVideoViewLibServices::GetRecFreeBlocks() { return view_.GetRecFreeBlocks(); }
int CVideoViewLibServices::SetProgramInfo(const char* title, int y, int mo, int d, int h, int mi, int s) {
  return view_.SetProgramInfo(title, y, mo, d, h, mi, s);
}
int CVideoViewLibServices::LockDevice() { return view_.LockDevice(); }

}  // namespace video
