// The tuner family: the session, live picture, time shift, speeds, channels and recording.
#include <algorithm>
#include <cstdio>

#include "outside/avdeck/deck_impl.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/media/clock.h"

namespace {
using Impl = CAvDeck::Impl;
using Lock = std::lock_guard<DeckMutex>;

// The folder must already be UTF-8, as the path setters store it, while the name is still CP932
// and is converted here. An absolute name wins over the folder, and an empty folder leaves the
// name to stand alone.
std::string HostPath(const std::string& folder, const std::string& name) {
  const std::string utf8 = plat::Cp932ToUtf8(name);
  if (plat::fs::IsAbsoluteSystemPath(utf8) || folder.empty()) return plat::fs::ToHostPath(utf8);
  return plat::fs::ToHostPath(plat::fs::JoinPath(folder, utf8));
}
}  // namespace

// Seconds from the start of the current timeline to now. Recording is tested first, so starting
// one while time shift runs moves the zero point to the recorder's start. Plain preview has no
// timeline and stays at 0.
double Impl::LiveEdge(std::int64_t now) const {
  if (recording) return double(now - recorder.startMs()) / 1000.0;
  if (live == Live::kTimeShift) return double(now - liveStartMs) / 1000.0;
  return 0;
}

// The position is not stored but worked out from the last base point: with curBase 100, speed 2
// and 5000 ms since curBaseMs it is 110. A paused position stays at curBase until the moving start
// of the buffer passes it, and then the clamp carries it along.
double Impl::Current(std::int64_t now) const {
  const double edge = LiveEdge(now);
  if (live == Live::kPreview && !recordAndPlay) return edge;
  // A recording can be replayed from its beginning, time shift only as far back as the buffer:
  // with an edge of 2400 s and 30 minutes the start is 600 s.
  const double start = recording ? 0 : std::max(0.0, edge - bufferMins * 60.0);
  double cur = paused ? curBase : curBase + double(now - curBaseMs) * speed / 1000.0;
  return std::clamp(cur, start, edge);
}

// Folds the time played so far into curBase. Call it before changing speed or paused, because
// Current applies their present values to the whole stretch since curBaseMs.
void Impl::Rebase(std::int64_t now) {
  curBase = Current(now);
  curBaseMs = now;
}

// The caller holds mu. The rebase comes first so that the old speed covers the time up to now and
// the new one only what follows. Any speed set here also ends a pause, and speeds above 0 up to 1
// are reported as playing.
void Impl::SetSpeedLocked(double s, bool notifyState) {
  Rebase(media::NowMs());
  speed = s;
  paused = false;
  if (notifyState) PostState(s > 1 ? kPlayStateFastForward : s < 0 ? kPlayStateRewind : kPlayStatePlaying);
}

// The caller holds mu. Returns true when nothing was being recorded, and false when the last write
// or the close failed.
bool Impl::StopRecordingLocked() {
  if (!recording) return true;
  bool written = recorder.WriteUpTo(media::NowMs(), tuned, liveStartUnix);
  // Close stands on the left of the && so that it runs even after a failed write.
  written = recorder.Close() && written;
  recording = recordAndPlay = false;
  if (recordToDisc) {
    // The medium is marked only after the recorder has closed its file, and it keeps the type just
    // read from it.
    avdeck::Medium m = avdeck::ReadMedium(checkedDrive);
    avdeck::WriteMedium(m, avdeck::MediumState::kRecorded, m.type);
    recordToDisc = false;
  }
  return written;
}

// The caller holds mu. The encoder is closed before its files are deleted, and a queued open is
// dropped so that it cannot start later. A running recording is left alone; callers that want it
// ended call StopRecordingLocked first.
void Impl::StopLiveLocked() {
  if (timeShift) timeShift->Close();
  timeShift.reset();
  timeShiftDue.reset();
  ++watch;  // an open in flight belongs to the watching that ends here
  for (const auto& s : segments) plat::fs::DeleteFile(s);
  segments.clear();
  live = Live::kNone;
  paused = false;
  speed = 1.0;
}

// Performs the open that TV_WatchTV queued. The state lock mu is held only to take the request and
// to hand over the result, so other calls are not held up while the file is opened.
void Impl::OpenDueTimeShift() {
  // Held to the end, and taken before mu. Each watching starts with the same file name, so without
  // it a newer open could create its file just before the delete below removes it.
  std::lock_guard opening(openMu);
  TimeShiftOpen due;
  {
    std::lock_guard<DeckMutex> l(mu);
    if (!timeShiftDue) return;
    due = std::move(*timeShiftDue);
    timeShiftDue.reset();
  }
  auto segment = std::make_unique<avdeck::BroadcastEncoder>();
  segment->Open(due.path, due.settings, due.startMs);  // a failure leaves no buffer, as before
  std::lock_guard<DeckMutex> l(mu);
  // StopLiveLocked raises watch, so equal numbers mean that the watching which asked for this
  // segment is still on.
  if (due.watch == watch) {
    timeShift = std::move(segment);
    return;
  }
  // Watching stopped while the segment was being opened: it goes as the others went.
  segment->Close();
  plat::fs::DeleteFile(due.path);
}

void Impl::ShowPicture(std::int64_t now) {
  // At most one picture every 100 ms, however often the pump runs.
  if (now - lastPictureMs < 100 || (live == Live::kNone && !recording)) return;
  lastPictureMs = now;
  // The picture at the playback point: the card is a function of time, so the buffered
  // moment is drawn again rather than decoded.
  const double behind = LiveEdge(now) - Current(now);
  // A position 12.5 s behind the edge gives a media time 12500 ms back. The wall clock passed to
  // Draw goes back by whole seconds, here 12.
  const std::int64_t at = now - std::int64_t(behind * 1000);
  gfx::Canvas& pic = shownPicture;
  if (pic.empty()) pic.Resize(320, 240);
  shownCard.Draw(pic, tuned, at, plat::UnixNow() - std::int64_t(behind));
  DrawTexts(pic, now);
  if (window) window->SetPicture(pic);
  if (previewRenderer) previewRenderer->SetPicture(pic);
}

// Draws slots 1 to 3 at the top left, top right and bottom left. A slotUntil of 0 means that the
// text has no end time; otherwise it disappears once now reaches that value.
void Impl::DrawTexts(gfx::Canvas& pic, std::int64_t now) {
  for (int slot = 1; slot <= 3; ++slot) {
    if (slots[slot].empty() || (slotUntil[slot] && now >= slotUntil[slot])) continue;
    // Created at the first text that needs it and then kept for later pictures.
    if (!slotFont) slotFont.reset(CreateFont(-18, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS PGothic"));
    gfx::DeviceContext dc(&pic, {0, 0}, gfx::Region(pic.bounds()));
    HGDIOBJ old = SelectObject(&dc, slotFont.get());
    SetBkMode(&dc, TRANSPARENT);
    SetTextColor(&dc, RGB(0, 255, 0));
    RECT r{8, 6, pic.width() - 8, pic.height() - 6};
    const UINT align = slot == 1 ? DT_LEFT : slot == 2 ? DT_RIGHT : DT_LEFT | DT_BOTTOM;
    // DT_BOTTOM works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in the
    // text from being taken as an underline mark.
    DrawText(&dc, slots[slot].c_str(), -1, &r, align | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back before dc is destroyed, so slotFont is not left selected in a dead
    // context.
    SelectObject(&dc, old);
  }
}

// An engine whose window shows nothing else (no live picture, recording, file or disc
// playing: a library engine while a copy to DVD runs, or after it) still shows its
// on-screen texts, over black, and clears them when they run out.
void Impl::ShowTextsAlone(std::int64_t now) {
  if (!window || (session && live != Live::kNone) || recording || graph || pilotBegun) {
    textsAlone = false;
    return;
  }
  bool any = false;
  for (int slot = 1; slot <= 3; ++slot)
    any = any || (!slots[slot].empty() && (!slotUntil[slot] || now < slotUntil[slot]));
  // textsAlone remembers that texts were shown last time. When the last one runs out, any is false
  // but textsAlone is still true, so one plain black picture goes out; after that this line
  // returns early.
  if (!any && !textsAlone) return;
  if (now - lastPictureMs < 100) return;
  lastPictureMs = now;
  gfx::Canvas pic(320, 240);
  DrawTexts(pic, now);
  window->SetPicture(pic);
  textsAlone = any;
}

// One tick of the tuner: feeds the buffer file and the recording up to now, ends fast play at its
// limits, then shows the picture. The steps change shared state and call the Locked helpers, so mu
// must be held.
void Impl::PumpTv(std::int64_t now) {
  if (!session) return;
  if (live == Live::kTimeShift && timeShift && timeShift->isOpen()) {
    timeShift->WriteUpTo(now, tuned, liveStartUnix);
    if (now - segmentStartMs >= 60000) {  // one buffer file a minute; the oldest go
      timeShift->Close();
      // Stepping by a full minute instead of taking now keeps a late tick from shifting the later
      // boundaries.
      segmentStartMs += 60000;
      char name[64];
      std::snprintf(name, sizeof name, "TimeShift%d_%zu.mpg", index, segments.size());
      segments.push_back(HostPath(bufferPath, name));
      media::MpegSettings s{176, 120, 25, 1000, audioRate, audioKbps};
      timeShift->Open(segments.back(), s, segmentStartMs);
      // A loop, because TV_SetBufferSizeMins may have lowered the limit by several minutes since
      // the last change of file.
      while (int(segments.size()) > bufferMins + 1) {
        plat::fs::DeleteFile(segments.front());
        segments.erase(segments.begin());
      }
    }
  }
  if (recording && !recorder.WriteUpTo(now, tuned, liveStartUnix)) {
    StopRecordingLocked();
    Post(WM_AVDECK_STOPREQUEST);  // the disk refused: the recording is over and the pane stops
  }
  // Fast play that reaches the live edge, or rewinding that reaches the buffer's start, goes
  // back to normal speed; the pane applies it on its own thread.
  if (!paused && speed != 1.0 && (live == Live::kTimeShift || recordAndPlay)) {
    const double cur = Current(now), edge = LiveEdge(now);
    const double start = recording ? 0 : std::max(0.0, edge - bufferMins * 60.0);
    if ((speed > 1 && cur >= edge) || (speed < 0 && cur <= start)) {
      // Sent without a state notice, since the speed message and the playing state are posted just
      // below.
      SetSpeedLocked(1.0, false);
      // The message carries the address of this value and is handled later on another thread, so
      // it has to be a member and not a local.
      speedMessage = 1.0;
      Post(WM_AVDECK_PLAYSPEED, reinterpret_cast<WPARAM>(&speedMessage));
      PostState(kPlayStatePlaying);
    }
  }
  ShowPicture(now);
}

void CAvDeck::TV_Begin(int) {
  Lock l(d_->mu);
  d_->session = true;
}

void CAvDeck::TV_End() {
  Lock l(d_->mu);
  d_->StopRecordingLocked();
  d_->StopLiveLocked();
  d_->session = false;
  if (d_->window) d_->window->Clear();
}

int CAvDeck::TV_Stop() {
  Lock l(d_->mu);
  // Read before the two stops clear these fields, so that the stopped state is posted only if
  // something was running.
  const bool was = d_->recording || d_->live != Impl::Live::kNone;
  // A recording whose last pictures or end could not be written is a failed one.
  const bool written = d_->StopRecordingLocked();
  d_->StopLiveLocked();
  if (was) d_->PostState(kPlayStateStopped);
  if (!written) d_->Post(WM_AVDECK_STOPREQUEST);
  return written ? 0 : -1;
}

void CAvDeck::TV_WatchTV() {
  Lock l(d_->mu);
  if (!d_->session) return;
  const std::int64_t now = media::NowMs();
  // This must come before the request below is built: it raises watch, and the request has to
  // carry the new number or OpenDueTimeShift would throw its segment away.
  d_->StopLiveLocked();
  d_->live = Impl::Live::kTimeShift;
  // One instant for all three, so the playback point starts exactly at the live edge, at 0.
  d_->liveStartMs = d_->curBaseMs = d_->segmentStartMs = now;
  d_->liveStartUnix = plat::UnixNow();
  d_->curBase = 0;
  // Without a buffer folder no file is written, but the live state is still time shift and
  // positions, pause and speeds work from the clock.
  if (!d_->bufferPath.empty()) {
    plat::fs::CreateDirectories(plat::fs::ToHostPath(d_->bufferPath));
    d_->segments.push_back(HostPath(d_->bufferPath, "TimeShift" + std::to_string(d_->index) + "_0.mpg"));
    const media::MpegSettings s{176, 120, 25, 1000, d_->audioRate, d_->audioKbps};
    // Only queued here, as mu is held; OpenDueTimeShift does the opening. The path is already in
    // segments, so a stop deletes the file as well.
    d_->timeShiftDue = Impl::TimeShiftOpen{d_->segments.back(), s, now, d_->watch};
  }
  d_->PostState(d_->tuned.signal ? kPlayStatePlaying : kPlayStateNoSignal);
}

void CAvDeck::TV_StartRT_Preview() { TV_StartPreview_NoTS(); }

void CAvDeck::TV_StartPreview_NoTS() {
  Lock l(d_->mu);
  if (!d_->session) return;
  d_->StopLiveLocked();
  // The position fields need no reset, because Current returns the live edge for a preview.
  d_->live = Impl::Live::kPreview;
  d_->liveStartUnix = plat::UnixNow();
  d_->PostState(d_->tuned.signal ? kPlayStatePlaying : kPlayStateNoSignal);
}

void CAvDeck::TV_SetPreviewMode(bool) {}
void CAvDeck::TV_SetOverlayMode(int) {}

int CAvDeck::TV_IsWatchingTV() {
  Lock l(d_->mu);
  return d_->live != Impl::Live::kNone;
}

void CAvDeck::TV_Play() {
  Lock l(d_->mu);
  // Only time shift and record-and-play have a playback point that can move; otherwise the call
  // does nothing. Pause, fast forward and rewind test the same.
  if (d_->live != Impl::Live::kTimeShift && !d_->recordAndPlay) return;
  d_->SetSpeedLocked(1.0, true);
}

void CAvDeck::TV_Pause() {
  Lock l(d_->mu);
  if (d_->live != Impl::Live::kTimeShift && !d_->recordAndPlay) return;
  // Needed before paused is set. After 90 s of play from a base of 0, pausing without it would
  // jump back to 0, because a paused position is curBase itself.
  d_->Rebase(media::NowMs());
  d_->paused = true;
  d_->PostState(kPlayStatePaused);
}

void CAvDeck::TV_FastForward() {
  Lock l(d_->mu);
  if (d_->live != Impl::Live::kTimeShift && !d_->recordAndPlay) return;
  // A forward speed already above 1 is kept, so 4 stays 4, while normal play or rewinding becomes
  // 2. TV_FastRewind mirrors this with -2.
  d_->SetSpeedLocked(d_->speed > 1 ? d_->speed : 2.0, true);
}

void CAvDeck::TV_FastRewind() {
  Lock l(d_->mu);
  if (d_->live != Impl::Live::kTimeShift && !d_->recordAndPlay) return;
  d_->SetSpeedLocked(d_->speed < 0 ? d_->speed : -2.0, true);
}

void CAvDeck::TV_SetSpeed(double speed) {
  Lock l(d_->mu);
  // Zero is refused because standing still is expressed by paused, not by speed.
  if (speed == 0) return;
  d_->SetSpeedLocked(speed, true);
}

double CAvDeck::TV_GetSpeed() {
  Lock l(d_->mu);
  return d_->speed;
}

void CAvDeck::TV_CallBackPlaySpeed(double speed) {
  Lock l(d_->mu);
  // Repeating the current speed does nothing, so it does not lift a pause as SetSpeedLocked would.
  if (speed != 0 && speed != d_->speed) d_->SetSpeedLocked(speed, false);
}

int CAvDeck::TV_GetStatus() {
  Lock l(d_->mu);
  if (!d_->session) return kStatusIdle;
  // The order of the tests decides: recording counts as the status only while nothing can be
  // played back, and a pause hides the speed, which keeps its value meanwhile.
  if (d_->recording && !d_->recordAndPlay && d_->live != Impl::Live::kTimeShift) return kStatusRecording;
  if (d_->live == Impl::Live::kPreview && !d_->recordAndPlay) return kStatusPreview;
  if (d_->live == Impl::Live::kNone && !d_->recordAndPlay) return kStatusStopped;
  if (d_->paused) return kStatusPaused;
  return d_->speed > 1 ? kStatusFastForward : d_->speed < 0 ? kStatusRewind : kStatusPlaying;
}

int CAvDeck::TV_GetVCRMode(int* mode) {
  if (!mode) return -1;
  Lock l(d_->mu);
  *mode = d_->recording ? kVcrModeRecording : d_->graph ? kVcrModeFile : kVcrModeTv;
  return 0;
}

void CAvDeck::TV_GetPositionAll(double* start, double* end, double* current) {
  Lock l(d_->mu);
  // One reading of the clock serves all three values, so current cannot fall outside start and
  // end. Each pointer may be null.
  const std::int64_t now = media::NowMs();
  const double edge = d_->LiveEdge(now);
  if (start) *start = d_->recording ? 0 : std::max(0.0, edge - d_->bufferMins * 60.0);
  if (end) *end = edge;
  if (current) *current = d_->Current(now);
}

void CAvDeck::TV_SetPosition(double seconds) {
  Lock l(d_->mu);
  const std::int64_t now = media::NowMs();
  // The raw value goes in first because Current reads it; with curBaseMs at now no elapsed time is
  // added and only the clamp acts. With a buffer from 600 to 2400 s, a request for 3000 ends at
  // 2400.
  d_->curBase = seconds;
  d_->curBaseMs = now;
  d_->curBase = d_->Current(now);  // clamped to the buffer
}

int CAvDeck::TV_SetBufferSizeMins(int minutes) {
  Lock l(d_->mu);
  if (minutes <= 0) return -1;
  // The reachable start moves at once, but surplus files go only at the next change of buffer
  // file.
  d_->bufferMins = minutes;
  return 0;
}

void CAvDeck::TV_SetBufferPath(const char* path) {
  Lock l(d_->mu);
  d_->bufferPath = path ? plat::Cp932ToUtf8(path) : "";
}
void CAvDeck::TV_SetVBIFileName(const char* path) {
  Lock l(d_->mu);
  d_->vbiFile = path ? plat::Cp932ToUtf8(path) : "";
}
void CAvDeck::TV_SetRecordingPath(const char* path) {
  Lock l(d_->mu);
  d_->recordingPath = path ? plat::Cp932ToUtf8(path) : "";
}
int CAvDeck::TV_SetRecLevel(int) { return 0; }
void CAvDeck::TV_SetAudioSamplingRate(int code) {
  Lock l(d_->mu);
  // Used when the settings for the next buffer file or recording are built.
  d_->audioRate = code == 0 ? 44100 : 48000;
}
void CAvDeck::TV_SetAudioDataRate(int code) {
  Lock l(d_->mu);
  d_->audioKbps = code == 11 ? 224 : 192;
}
void CAvDeck::TV_SetOutputType(int) {}

// --- recording ---------------------------------------------------------------------------

namespace {
// Shared by all ways to start a recording. A non-empty hostPath is used as it stands, and name may
// then be null; otherwise name is resolved against recordingPath. Returns -1 without touching the
// state if there is no session, a recording is running, kbps is 0 or the file cannot be opened.
int StartRecording(Impl& d, const char* name, WORD kbps, int resolution, bool play, const std::string& hostPath) {
  Lock l(d.mu);
  if (!d.session || d.recording || (!name && hostPath.empty()) || kbps == 0) return -1;
  const std::string file = hostPath.empty() ? HostPath(d.recordingPath, name) : hostPath;
  media::MpegSettings s;
  if (resolution == 2) s = {176, 120, 25, kbps, d.audioRate, d.audioKbps};
  else s = {352, 240, 25, kbps, d.audioRate, d.audioKbps};
  const std::int64_t now = media::NowMs();
  if (!d.recorder.Open(file, s, now)) return -1;
  d.recording = true;
  d.recordAndPlay = play;
  d.recordName = name ? name : "";
  // If live watching is on, its wall-clock start is kept, since the time shift writer uses the
  // same value.
  if (d.live == Impl::Live::kNone) d.liveStartUnix = plat::UnixNow();
  // Positions now count from the recording's start.
  d.curBase = 0;
  d.curBaseMs = now;
  d.speed = 1.0;
  d.paused = false;
  d.PostState(kPlayStatePlaying);
  return 0;
}
}  // namespace

int CAvDeck::TV_StartRecording(const char* name, WORD kbps, int resolution, int, int) {
  return StartRecording(*d_, name, kbps, resolution, false, "");
}
int CAvDeck::TV_StartRecordingAndPlay(const char* name, WORD kbps, int resolution, int, int) {
  return StartRecording(*d_, name, kbps, resolution, true, "");
}
int CAvDeck::TV_StartRecordingAndPlay_NoTS(const char* name, WORD kbps, int resolution, int, int) {
  return StartRecording(*d_, name, kbps, resolution, true, "");
}

const char* CAvDeck::TV_GetRecordFileName() {
  Lock l(d_->mu);
  // The pointer leads into recordName, so it holds only until the name is next set or another
  // recording starts.
  return d_->recording && !d_->recordName.empty() ? d_->recordName.c_str() : nullptr;
}

void CAvDeck::TV_SetRecordFileName(const char* name) {
  Lock l(d_->mu);
  d_->recordName = name ? name : "";
}

// Used by the disc family: records into a file on the medium.
int StartDiscRecording(CAvDeck::Impl& d, WORD kbps, int resolution, bool play, const std::string& hostPath) {
  // The null name leaves recordName empty, so TV_GetRecordFileName returns null until a name is
  // set.
  return StartRecording(d, nullptr, kbps, resolution, play, hostPath);
}

// --- channels ----------------------------------------------------------------------------

void CAvDeck::TV_Pellatune(int channel) {
  avdeck::Tuned t = avdeck::Tune(DWORD(channel));  // reads the table outside the lock
  Lock l(d_->mu);
  d_->tuned = t;
  d_->Post(WM_AVDECK_CHANNEL, WPARAM(t.inputKind));
  if (!t.signal && d_->live != Impl::Live::kNone) d_->PostState(kPlayStateNoSignal);
  // Puts the last picture far enough back to pass the 100 ms limit, so the new channel is drawn at
  // the next tick.
  d_->lastPictureMs = -1000;
}

DWORD CAvDeck::TV_GetChannel() {
  Lock l(d_->mu);
  return d_->tuned.channel;
}

void CAvDeck::TV_NextChannel() { TV_Pellatune(int(avdeck::NextChannelKey(TV_GetChannel()))); }

void CAvDeck::TV_SetVoiceMode(int mode) {
  Lock l(d_->mu);
  if (mode >= 1 && mode <= 3) d_->voiceMode = mode;
}
int CAvDeck::TV_GetVoiceMode() {
  Lock l(d_->mu);
  return d_->voiceMode;
}
void CAvDeck::TV_SetMute(int on) {
  Lock l(d_->mu);
  d_->mute = on ? 1 : 0;
}
int CAvDeck::TV_GetMute() {
  Lock l(d_->mu);
  return d_->mute;
}
