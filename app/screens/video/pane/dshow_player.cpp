/*
 * Plays one file at a time through a graph and the video window it paints into. Open closes what
 * was there, builds both and leaves the player stopped; Run, Pause and Stop then drive the graph
 * and record the result in state_. OnGraphEvent drains the graph's queue and tears both down when
 * playback ends.
 */
#include "app/screens/video/pane/dshow_player.h"

#include "platform/base/text.h"
#include "platform/fs/paths.h"

BOOL CDShowPlayer::Open(const std::string& path, HWND owner) {
  Close();
  owner_ = owner;
  // Kept local until the window exists, so a failed Open leaves graph_ null and IsOpen false.
  auto graph = std::make_unique<media::FilterGraph>();
  if (!graph->RenderFile(plat::fs::ToHostPath(plat::Cp932ToUtf8(path)))) {
    Close();
    return FALSE;
  }
  window_ = std::make_unique<media::VideoWindow>(owner);
  if (!window_->hwnd()) {
    Close();
    return FALSE;
  }
  graph_ = std::move(graph);
  graph_->SetVideoWindow(window_.get());
  graph_->SetNotifyWindow(owner, kGraphEventMessage);
  volume_ = kVolumeFull;
  graph_->SetVolume(100);
  FitToWindow();
  return TRUE;
}

void CDShowPlayer::Close() {
  if (window_ && window_->hwnd()) ShowWindow(window_->hwnd(), SW_HIDE);
  if (graph_) graph_->SetNotifyWindow(nullptr, 0);
  graph_.reset();  // before the window it paints into
  window_.reset();
  state_ = kStopped;
}

void CDShowPlayer::Run() {
  if (!graph_) return;
  graph_->Run();
  state_ = kRunning;
}

HRESULT CDShowPlayer::Pause() {
  if (!graph_) return kFail;
  graph_->Pause();
  state_ = kPaused;
  return kOk;
}

void CDShowPlayer::Stop() {
  if (!graph_) return;
  graph_->Stop();
  state_ = kStopped;
  if (window_) ShowWindow(window_->hwnd(), SW_HIDE);
  if (owner_) InvalidateRect(owner_, nullptr, TRUE);
}

void CDShowPlayer::FitToWindow() {
  if (!window_ || !owner_) return;
  HWND w = window_->hwnd();
  ShowWindow(w, SW_HIDE);
  RECT r{};
  GetClientRect(owner_, &r);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  MoveWindow(w, 0, 0, r.right, r.bottom, TRUE);
  ShowWindow(w, SW_SHOW);
}

void CDShowPlayer::SetMute(BOOL mute) {
  if (!graph_) return;
  volume_ = mute ? kVolumeMute : kVolumeFull;
  graph_->SetVolume(mute ? 0 : 100);
}

void CDShowPlayer::OnGraphEvent() {
  media::FilterGraph* events = graph_.get();
  long code = 0;
  while (events && events->GetEvent(&code)) {
    if (code >= 1 && code <= 3) {
      // Stop comes first because it also repaints the owner, which Close does not.
      Stop();
      Close();
      break;  // the graph is gone: nothing more to read
    }
  }
}
