/*
 * Plays a media file against a clock: the position is worked out from a base position, a base time
 * and the rate, and Tick decodes until it has caught up. A background thread calls Tick between 20
 * ms sleeps while callers use the other methods, and both sides take mu_ around the shared
 * playback state. Render installs an opened reader, Run starts the clock, and reaching an end
 * pauses the graph and queues an event for GetEvent.
 */
#include "platform/media/filter_graph.h"

#include <chrono>

#include "platform/media/clock.h"

namespace media {

FilterGraph::FilterGraph() {
  thread_ = std::thread([this] {
    while (!quit_) {
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

FilterGraph::~FilterGraph() {
  // The thread must have ended before the members it uses are destroyed.
  quit_ = true;
  thread_.join();
}

bool FilterGraph::RenderFile(const std::string& hostPath) {
  auto reader = std::make_unique<MediaReader>();
  return reader->Open(hostPath) && Render(std::move(reader), hostPath);
}

bool FilterGraph::RenderSoundFile(const std::string& hostPath) {
  auto reader = std::make_unique<MediaReader>();
  return reader->OpenSound(hostPath) && Render(std::move(reader), hostPath);
}

bool FilterGraph::Render(std::unique_ptr<MediaReader> reader, const std::string& hostPath) {
  std::lock_guard lock(mu_);
  reader_ = std::move(reader);
  file_ = hostPath;
  state_ = GraphState::kStopped;
  basePos_ = 0;
  // -1 means nothing decoded yet, which makes the next Tick seek before it reads.
  decodedPts_ = pendingPts_ = -1;
  if (reader_->hasAudio()) audio_.Open();
  audio_.Clear();
  return true;
}

void FilterGraph::SetVideoOwner(HWND owner) {
  // The window is made before mu_ is taken, so Tick is not held up meanwhile.
  auto w = owner ? std::make_unique<VideoWindow>(owner) : nullptr;
  std::lock_guard lock(mu_);
  ownWindow_ = std::move(w);
  window_ = ownWindow_.get();
}

void FilterGraph::SetVideoWindow(VideoWindow* window) {
  std::lock_guard lock(mu_);
  window_ = window;
}

void FilterGraph::SetNotifyWindow(HWND hwnd, UINT msg) {
  std::lock_guard lock(mu_);
  notify_ = hwnd;
  notifyMsg_ = msg;
}

bool FilterGraph::GetEvent(long* code) {
  std::lock_guard lock(mu_);
  if (events_.empty()) return false;
  *code = events_.front();
  events_.pop_front();
  return true;
}

void FilterGraph::PostEvent(long code) {
  events_.push_back(code);
  if (notify_) PostMessage(notify_, notifyMsg_, 0, 0);
}

// Needs mu_ held. From base 10 s, 500 ms at rate 2 gives 11 s; the result stays within 0 and a
// known duration.
double FilterGraph::PositionLocked() const {
  if (state_ != GraphState::kRunning) return basePos_;
  double p = basePos_ + double(NowMs() - baseMs_) * rate_ / 1000.0;
  const double d = reader_ ? reader_->duration() : 0;
  if (p < 0) p = 0;
  if (d > 0 && p > d) p = d;
  return p;
}

// Folds the time run so far into the base. It must come before a change of state or rate, or the
// elapsed time would be counted under the new one.
void FilterGraph::Rebase() {
  basePos_ = PositionLocked();
  baseMs_ = NowMs();
}

bool FilterGraph::Run() {
  std::lock_guard lock(mu_);
  if (!reader_) return false;
  Rebase();
  state_ = GraphState::kRunning;
  audio_.Pause(false);
  return true;
}

bool FilterGraph::Pause() {
  std::lock_guard lock(mu_);
  if (!reader_) return false;
  Rebase();
  state_ = GraphState::kPaused;
  audio_.Pause(true);
  return true;
}

bool FilterGraph::Stop() {
  std::lock_guard lock(mu_);
  if (!reader_) return false;
  state_ = GraphState::kStopped;
  basePos_ = 0;
  baseMs_ = NowMs();
  audio_.Clear();
  return true;
}

GraphState FilterGraph::state() const {
  std::lock_guard lock(mu_);
  return state_;
}

bool FilterGraph::SetPosition(double seconds) {
  std::lock_guard lock(mu_);
  if (!reader_) return false;
  const double d = reader_->duration();
  basePos_ = seconds < 0 ? 0 : (d > 0 && seconds > d ? d : seconds);
  baseMs_ = NowMs();
  audio_.Clear();
  return true;
}

double FilterGraph::position() const {
  std::lock_guard lock(mu_);
  return PositionLocked();
}

double FilterGraph::duration() const {
  std::lock_guard lock(mu_);
  return reader_ ? reader_->duration() : 0;
}

bool FilterGraph::SetRate(double rate) {
  if (rate == 0) return false;
  std::lock_guard lock(mu_);
  Rebase();
  rate_ = rate;
  audio_.Clear();
  return true;
}

double FilterGraph::rate() const {
  std::lock_guard lock(mu_);
  return rate_;
}

void FilterGraph::SetVolume(int volume) {
  std::lock_guard lock(mu_);
  audio_.SetVolume(volume);
}

int FilterGraph::volume() const {
  std::lock_guard lock(mu_);
  return audio_.volume();
}

void FilterGraph::Tick() {
  std::lock_guard lock(mu_);
  if (!reader_) return;
  const double pos = PositionLocked();
  const double d = reader_->duration();
  // Far from what was decoded (a seek, rewinding): start again from a key frame, and show
  // the first picture found even when it is a little ahead.
  bool seeked = false;
  // With the last unit at 10 s, positions from 9.5 to 13 s just decode onward; 9.4 or 13.1 seeks.
  if (decodedPts_ < 0 || pos < decodedPts_ - 0.5 || pos > decodedPts_ + 3) {
    reader_->Seek(pos);
    pendingPts_ = -1;
    decodedPts_ = pos;
    seeked = true;
  }
  // The guard bounds the work of one Tick, and so how long mu_ is held; the next Tick carries on
  // from there.
  for (int guard = 0; guard < 400; ++guard) {
    if (pendingPts_ >= 0) {
      if (pendingPts_ > pos + 0.001 && !seeked) break;  // its time has not come
      if (window_) window_->SetPicture(pending_);
      seeked = false;
      const bool ahead = pendingPts_ > pos + 0.001;
      pendingPts_ = -1;
      if (ahead) break;
    }
    Decoded u = reader_->Next();
    if (u.kind == Decoded::kEnd) break;
    decodedPts_ = u.seconds;
    if (u.kind == Decoded::kPicture) {
      pending_ = std::move(u.picture);
      pendingPts_ = u.seconds;
    } else if (u.kind == Decoded::kSound) {
      // Sound is queued only at normal speed, since the samples are not stretched or reversed for
      // other rates.
      if (state_ == GraphState::kRunning && rate_ == 1.0) audio_.Queue(u.sound.data(), int(u.sound.size() / 2));
      // Without pictures no pending time stops the loop, so sound just past the position does.
      if (!reader_->hasVideo() && u.seconds > pos) break;
    }
  }
  // The position is clamped to the duration, so >= is met exactly at the end; backwards, the end
  // is 0. Leaving kRunning keeps the event from being posted again by the next Tick.
  if (state_ == GraphState::kRunning && ((d > 0 && pos >= d && rate_ > 0) || (pos <= 0 && rate_ < 0))) {
    basePos_ = pos;
    baseMs_ = NowMs();
    state_ = GraphState::kPaused;
    PostEvent(kEventComplete);
  }
}

}  // namespace media
