// A small playback graph: a file source (demux and decode), a transform (scaling to the
// window, sound at the set volume) and two renderers (the video window, the sound device).
// Its operations are the ones the players use: render a file, run, pause, stop, seek, rate,
// volume, and graph events announced by a window message.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/media/audio_out.h"
#include "platform/media/media_reader.h"
#include "platform/media/video_window.h"

namespace media {

enum class GraphState { kStopped, kPaused, kRunning };

// Event codes, with the other platform's numbers.
inline constexpr long kEventComplete = 1;
inline constexpr long kEventErrorAbort = 3;

class FilterGraph {
 public:
  FilterGraph();
  ~FilterGraph();
  FilterGraph(const FilterGraph&) = delete;
  FilterGraph& operator=(const FilterGraph&) = delete;

  // Builds the graph for a host file; false when it cannot be read.
  bool RenderFile(const std::string& hostPath);
  // The same for a file played for its sound (background music): a plain sound file is read
  // without the demuxers (MediaReader::OpenSound).
  bool RenderSoundFile(const std::string& hostPath);
  // Pictures go to a video window that fills `owner` (made on the caller's thread).
  void SetVideoOwner(HWND owner);
  // Or into a video window the caller keeps (it must outlive the graph).
  void SetVideoWindow(VideoWindow* window);
  // Each queued event is announced by posting `msg` (wParam, lParam 0) to `hwnd`.
  void SetNotifyWindow(HWND hwnd, UINT msg);
  bool GetEvent(long* code);

  bool Run();
  bool Pause();
  bool Stop();  // back to the start, picture kept
  GraphState state() const;
  bool SetPosition(double seconds);
  double position() const;
  double duration() const;
  // Negative rates play backwards; 0 is refused.
  bool SetRate(double rate);
  double rate() const;
  void SetVolume(int volume0to100);
  int volume() const;
  const std::string& file() const { return file_; }

  // Brings pictures, sound and events up to the clock; its thread calls this every 20 ms,
  // and tests after moving the test clock.
  void Tick();

 private:
  bool Render(std::unique_ptr<MediaReader> reader, const std::string& hostPath);
  double PositionLocked() const;
  void Rebase();
  void PostEvent(long code);

  mutable std::mutex mu_;
  std::string file_;
  std::unique_ptr<MediaReader> reader_;
  std::unique_ptr<VideoWindow> ownWindow_;
  VideoWindow* window_ = nullptr;
  AudioOut audio_;
  GraphState state_ = GraphState::kStopped;
  double basePos_ = 0;       // position at baseMs_
  std::int64_t baseMs_ = 0;  // clock when the position was last fixed
  double rate_ = 1.0;
  double decodedPts_ = -1;  // presentation time of the last unit decoded
  gfx::Canvas pending_;     // decoded picture ahead of the position
  double pendingPts_ = -1;
  HWND notify_ = nullptr;
  UINT notifyMsg_ = 0;
  std::deque<long> events_;
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

}  // namespace media
