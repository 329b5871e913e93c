// The surface's small file player: one playback graph (the media layer's) whose pictures go
// to a video window over the owner's client area and whose events reach the owner as
// WM_APP+12.
#pragma once

#include <memory>
#include <string>

#include "platform/media/filter_graph.h"
#include "platform/media/video_window.h"

class CDShowPlayer {
 public:
  static constexpr UINT kGraphEventMessage = WM_APP + 12;
  enum State { kStopped = 0, kRunning = 2, kPaused = 3 };
  // The basic-audio volumes: silent and full.
  static constexpr long kVolumeMute = -10000;
  static constexpr long kVolumeFull = 0;
  static constexpr HRESULT kOk = 0;
  static constexpr HRESULT kFail = HRESULT(0x80004005u);

  CDShowPlayer() = default;
  ~CDShowPlayer() { Close(); }
  CDShowPlayer(const CDShowPlayer&) = delete;
  CDShowPlayer& operator=(const CDShowPlayer&) = delete;

  // Renders the file (a path in the system's form, CP932) with `owner` as the video window's
  // owner and the events' window; FALSE (and everything closed) when it cannot.
  BOOL Open(const std::string& path, HWND owner);
  void Close();
  void Run();
  // kOk, or kFail without a graph.
  HRESULT Pause();
  void Stop();
  void FitToWindow();
  void SetMute(BOOL mute);
  BOOL IsMuted() const { return volume_ == kVolumeMute; }
  // Reads every queued event; completion, user abort and error abort stop and close the graph.
  void OnGraphEvent();

  int state() const { return state_; }
  bool IsOpen() const { return graph_ != nullptr; }
  HWND VideoWindow() const { return window_ ? window_->hwnd() : nullptr; }
  media::FilterGraph* graph() const { return graph_.get(); }

 private:
  HWND owner_ = nullptr;
  int state_ = kStopped;
  long volume_ = kVolumeFull;
  std::unique_ptr<media::VideoWindow> window_;
  std::unique_ptr<media::FilterGraph> graph_;
};
