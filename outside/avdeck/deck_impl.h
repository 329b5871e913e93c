// The state behind one CAvDeck instance. Every public call and the engine's own thread take
// `mu`, so calls from the UI thread and a worker never interleave inside the engine.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "include/avdeck.h"
#include "outside/avdeck/broadcast.h"
#include "outside/avdeck/medium.h"
#include "platform/gfx/dc.h"
#include "platform/media/filter_graph.h"
#include "platform/media/video_window.h"

// The instance's lock (recursive), which also paces the engine's thread: that thread keeps
// the pictures, buffers and notices up to the clock in steps while the instance has such
// work, and otherwise sleeps until a call from another thread lets go of the lock (a call may
// have given it work), so an instance that shows and records nothing does not wake for
// nothing.
class DeckMutex {
 public:
  void lock() {
    mu_.lock();
    ++depth_;
  }
  void unlock() {
    const bool wake = --depth_ == 0 && std::this_thread::get_id() != worker_;
    mu_.unlock();
    if (!wake) return;
    {
      std::lock_guard lock(waitMu_);
      called_ = true;
    }
    woken_.notify_one();
  }
  // The engine's thread, while holding the lock.
  void SetWorker(std::thread::id id) { worker_ = id; }
  // The engine's thread, not holding the lock: waits `ms`, or with 0 until a call lets go of
  // the lock; either way no longer than the end.
  void WaitForWork(int ms, const std::atomic<bool>& quit) {
    std::unique_lock lock(waitMu_);
    if (ms > 0) woken_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return quit.load(); });
    else woken_.wait(lock, [&] { return called_ || quit.load(); });
    called_ = false;
  }

 private:
  std::recursive_mutex mu_;
  int depth_ = 0;           // under mu_
  std::thread::id worker_;  // under mu_
  std::mutex waitMu_;
  std::condition_variable woken_;
  bool called_ = false;  // under waitMu_
};

struct CAvDeck::Impl {
  DeckMutex mu;
  HWND notify = nullptr;
  HWND video = nullptr;
  unsigned kind = 0;
  int index = 0;
  bool initialised = false;
  std::unique_ptr<media::VideoWindow> window;

  // --- TV ---
  enum class Live { kNone, kTimeShift, kPreview };
  bool session = false;
  Live live = Live::kNone;
  avdeck::Tuned tuned;
  int status = kStatusIdle;
  std::int64_t liveStartMs = 0;  // where the live edge began (time shift) or the recording did
  std::int64_t liveStartUnix = 0;
  double curBase = 0;  // playback point at curBaseMs
  std::int64_t curBaseMs = 0;
  double speed = 1.0;
  bool paused = false;
  double speedMessage = 1.0;  // pointee of WM_AVDECK_PLAYSPEED: lives as long as the instance
  int bufferMins = 60;
  std::string bufferPath, recordingPath, vbiFile;
  int voiceMode = 1, mute = 0;
  int audioRate = 48000, audioKbps = 192;
  // The buffer's current segment. Watching opens the first one on the engine's thread
  // (OpenDueTimeShift): loading the encoders would otherwise hold up the caller's thread, at a
  // start the first picture of the whole screen. Its first picture is the one at the start
  // either way, so the file is the same.
  std::unique_ptr<avdeck::BroadcastEncoder> timeShift;
  struct TimeShiftOpen {
    std::string path;
    media::MpegSettings settings;
    std::int64_t startMs = 0;
    int watch = 0;  // the `watch` it belongs to
  };
  std::optional<TimeShiftOpen> timeShiftDue;  // to be opened by the next pump
  int watch = 0;                              // counts the starts and stops of live watching
  std::mutex openMu;                          // one open at a time; a pump waits for the open in flight
  std::vector<std::string> segments;          // host paths, oldest first
  std::int64_t segmentStartMs = 0;
  avdeck::BroadcastEncoder recorder;
  bool recording = false, recordAndPlay = false, recordToDisc = false;
  std::string recordName;  // as given (system path relative to the recording path)
  std::int64_t lastPictureMs = -1000;
  avdeck::BroadcastCard shownCard;  // the shown picture and the stills
  gfx::Canvas shownPicture;
  struct FontDeleter {
    void operator()(gfx::FontObject* f) const { DeleteObject(f); }
  };
  std::unique_ptr<gfx::FontObject, FontDeleter> slotFont;  // the on-screen texts'
  HWND previewWindow = nullptr;
  HWND fileCopyNotify = nullptr;  // gets the file copy's play-state notices; null: `notify`
  std::unique_ptr<media::VideoWindow> previewRenderer;
  std::string slots[4];
  std::int64_t slotUntil[4] = {};
  bool textsAlone = false;  // the window shows on-screen texts over black (nothing else plays)

  // --- DVD media (shared state lives in disc.cpp) ---
  bool sdkLoaded = false;
  int checkedDrive = -1;
  std::string programTitle;

  // --- file playback ---
  std::unique_ptr<media::FilterGraph> graph;
  int fileStatus = kStatusIdle;
  int lastFileNotice = -1;
  double fileSpeed = 1.0;
  int fileMute = 0;
  int volume = 0xC000;
  bool volumeMuted = false;

  // --- DVD playback: the DVD stack's facade (DvdPilot) for DVD-Video; the audio CD's tracks
  // through the playback graph, one title whose chapters are the tracks ---
  void* pilot = nullptr;  // the facade, made by the library's CreateDvdPilot on first need
  void* pilotLib = nullptr;
  bool pilotBegun = false;  // a DVD-Video session runs on the facade
  struct Title {
    std::vector<std::string> chapters;  // host paths
    std::vector<double> lengths;        // seconds
  };
  std::vector<Title> titles;
  char dvdDrive = 0;
  int dvdTitle = -1, dvdChapter = -1;  // 0-based while playing
  int dvdState = 0;
  void ReleasePilot();  // ends the facade (the deck's end)

  std::atomic<bool> quit{false};
  std::thread worker;

  // Helpers shared by the families.
  void Post(UINT msg, WPARAM w = 0, LPARAM l = 0) const {
    if (notify) PostMessage(notify, msg, w, l);
  }
  void PostState(WPARAM code, LPARAM l = 0) const { Post(WM_AVDECK_PLAYSTATE, code, l); }
  double LiveEdge(std::int64_t now) const;
  double Current(std::int64_t now) const;
  void Rebase(std::int64_t now);
  void SetSpeedLocked(double s, bool notifyState);
  // False when the file could not be written whole; the recording is over either way.
  bool StopRecordingLocked();
  void StopLiveLocked();
  void PumpTv(std::int64_t now);
  // Opens the time-shift segment watching asked for, outside the instance's lock; called by
  // the pump without the lock.
  void OpenDueTimeShift();
  void PumpFile();
  void PumpDvd();
  void ShowPicture(std::int64_t now);
  void DrawTexts(gfx::Canvas& picture, std::int64_t now);
  void ShowTextsAlone(std::int64_t now);
  // How long the engine's thread may sleep at `now`, in ms: 20 while a file or disc plays or
  // the picture winds toward an end of the buffer; until the next picture is due (at most
  // 100) for a live picture, a recording or on-screen texts alone, the time-shift buffer and
  // the recording being written up to the clock then; 0 with nothing to do.
  int StepMs(std::int64_t now) const;
};
