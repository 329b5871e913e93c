// The file player: one playback graph on the video window; graph events reach the pane as
// WM_AVDECK_GRAPHEVENT, state changes as the file-player notice.
#include "outside/avdeck/deck_impl.h"
#include "platform/base/text.h"
#include "platform/fs/paths.h"

namespace {
using Lock = std::lock_guard<DeckMutex>;
using Impl = CAvDeck::Impl;

void SetFileStatus(Impl& d, int status, WPARAM playState) {
  d.fileStatus = status;
  d.PostState(playState);
}
}  // namespace

void Impl::PumpFile() {
  if (kind == kAvDeckKindDvd) return;
  // The notice carries the state; the pane ignores a repeat, the engine sends each once.
  // In the play-state order of the engine's notices: 1 playing, 2 paused, 3 FF, 4 rewind.
  static constexpr int kNoticeOf[] = {0, 1, 3, 4, 2};
  const int state = graph && fileStatus >= 0 && fileStatus <= 4 ? kNoticeOf[fileStatus] : 0;
  if (state != lastFileNotice && (graph || lastFileNotice != -1)) {
    lastFileNotice = state;
    Post(WM_AVDECK_FILESTATE, 0, state);
  }
}

int CAvDeck::FILE_StartPlaying(const char* path) {
  if (!path) return -1;
  auto g = std::make_unique<media::FilterGraph>();
  if (!g->RenderFile(plat::fs::ToHostPath(plat::Cp932ToUtf8(path)))) return -1;
  Lock l(d_->mu);
  g->SetVideoWindow(d_->window.get());
  g->SetNotifyWindow(d_->notify, WM_AVDECK_GRAPHEVENT);
  g->SetVolume(d_->fileMute || d_->volumeMuted ? 0 : d_->volume * 100 / 0xFFFF);
  d_->graph = std::move(g);
  d_->fileSpeed = 1.0;
  d_->graph->Run();
  SetFileStatus(*d_, kStatusPlaying, kPlayStatePlaying);
  return 0;
}

int CAvDeck::FILE_StartDecodeFileOutput(const char* path) { return FILE_StartPlaying(path); }

int CAvDeck::FILE_Play() {
  Lock l(d_->mu);
  if (!d_->graph) return -1;
  d_->fileSpeed = 1.0;
  d_->graph->SetRate(1.0);
  d_->graph->Run();
  SetFileStatus(*d_, kStatusPlaying, kPlayStatePlaying);
  return 0;
}

int CAvDeck::FILE_Pause() {
  Lock l(d_->mu);
  if (!d_->graph) return -1;
  d_->graph->Pause();
  SetFileStatus(*d_, kStatusPaused, kPlayStatePaused);
  return 0;
}

int CAvDeck::FILE_Stop() {
  Lock l(d_->mu);
  if (!d_->graph) return -1;
  d_->graph->Stop();
  SetFileStatus(*d_, kStatusStopped, kPlayStateStopped);
  return 0;
}

int CAvDeck::FILE_End() {
  Lock l(d_->mu);
  if (d_->graph && d_->window) d_->window->Clear();
  d_->graph.reset();
  d_->fileStatus = kStatusIdle;
  return 0;
}

// Winding is a fast speed of its own status; FILE_SetSpeed's speeds (the pane's speed steps)
// count as playing.
int CAvDeck::FILE_FastForward() {
  Lock l(d_->mu);
  if (FILE_SetSpeed(d_->fileSpeed > 1 ? d_->fileSpeed : 2.0) != 0) return -1;
  SetFileStatus(*d_, kStatusFastForward, kPlayStateFastForward);
  return 0;
}
int CAvDeck::FILE_FastRewind() {
  Lock l(d_->mu);
  if (FILE_SetSpeed(d_->fileSpeed < 0 ? d_->fileSpeed : -2.0) != 0) return -1;
  SetFileStatus(*d_, kStatusRewind, kPlayStateRewind);
  return 0;
}

int CAvDeck::FILE_DeleteGraph() {
  Lock l(d_->mu);
  const bool had = d_->graph != nullptr;
  d_->graph.reset();
  if (had && d_->window) d_->window->Clear();  // no picture is left of a released file
  d_->fileStatus = kStatusStopped;
  // The old graph's stop is announced as it happens, so it may arrive after a new graph
  // was started: the pane must tell the two apart.
  if (had) {
    d_->lastFileNotice = 0;
    d_->Post(WM_AVDECK_FILESTATE, 0, 0);
  }
  return 0;
}

int CAvDeck::FILE_GetStatus() {
  Lock l(d_->mu);
  return d_->graph ? d_->fileStatus : kStatusIdle;
}
int CAvDeck::FILE_GetVCRMode() { return kVcrModeFile; }

double CAvDeck::FILE_GetSpeed() {
  Lock l(d_->mu);
  return d_->fileSpeed;
}

int CAvDeck::FILE_SetSpeed(double speed) {
  Lock l(d_->mu);
  if (!d_->graph || speed == 0) return -1;
  d_->fileSpeed = speed;
  d_->graph->SetRate(speed);
  d_->graph->Run();
  SetFileStatus(*d_, kStatusPlaying, kPlayStatePlaying);
  return 0;
}

void CAvDeck::FILE_CallBackPlaySpeed(double speed) {
  if (speed != FILE_GetSpeed()) FILE_SetSpeed(speed);
}

void CAvDeck::FILE_SetMute(int on) {
  Lock l(d_->mu);
  d_->fileMute = on ? 1 : 0;
  if (d_->graph) d_->graph->SetVolume(on ? 0 : d_->volume * 100 / 0xFFFF);
}
int CAvDeck::FILE_GetMute() {
  Lock l(d_->mu);
  return d_->fileMute;
}
void CAvDeck::FILE_SetWndSize(int cx, int cy) { TV_SetWndSize(cx, cy); }
void CAvDeck::FILE_RepaintVideo() {}

double CAvDeck::FILE_GetPosition() {
  Lock l(d_->mu);
  return d_->graph ? d_->graph->position() : 0;
}
double CAvDeck::FILE_GetTotalTime() {
  Lock l(d_->mu);
  return d_->graph ? d_->graph->duration() : 0;
}
void CAvDeck::FILE_SetPosition(double seconds) {
  Lock l(d_->mu);
  if (d_->graph) d_->graph->SetPosition(seconds);
}
void CAvDeck::FILE_GetPositionAll(double* start, double* end, double* current) {
  Lock l(d_->mu);
  if (start) *start = 0;
  if (end) *end = d_->graph ? d_->graph->duration() : 0;
  if (current) *current = d_->graph ? d_->graph->position() : 0;
}

// Byte positions stand for times in proportion to the file's size.
int CAvDeck::FILE_GetPlayFilePos(std::int64_t* bytes) {
  Lock l(d_->mu);
  if (!bytes || !d_->graph || d_->graph->duration() <= 0) return -1;
  media::MediaReader r;
  if (!r.Open(d_->graph->file())) return -1;
  *bytes = std::int64_t(double(r.fileSize()) * d_->graph->position() / d_->graph->duration());
  return 0;
}

int CAvDeck::FILE_SetPlayFilePos(std::int64_t bytes) {
  Lock l(d_->mu);
  if (!d_->graph || d_->graph->duration() <= 0 || bytes < 0) return -1;
  media::MediaReader r;
  if (!r.Open(d_->graph->file()) || r.fileSize() <= 0) return -1;
  d_->graph->SetPosition(d_->graph->duration() * double(bytes) / double(r.fileSize()));
  return 0;
}
