// The program around the mode bars in their tests: the model, the frame's mode and the video's
// answers are fields; what the bars ask for is written down.
#pragma once

#include <string>
#include <vector>

#include "app/main_window/bars/mode_bar_host.h"

namespace shell::testing {

// A test sets the fields before it acts and then compares `log`, which holds the calls in the
// order they came. The plain queries are not logged, so reading the state never disturbs a
// comparison.
struct FakeModeBarHost : CModeBarHost {
  bool fen = true, tv = true, pending = false, fenPanel = false, videoRefuses = false, fenRefusesClose = false;
  int current = 1;
  HWND owner = nullptr;
  CSleepTimerHost* sleep = nullptr;
  std::vector<std::string> log;

  bool HasFenScreen() const override { return fen; }
  bool HasTv() const override { return tv; }
  int CurrentMode() const override { return current; }
  bool IsModeChangePending() const override { return pending; }
  HWND OwnerWindow() const override { return owner; }
  void FocusVideoView() override { log.push_back("focus"); }
  void OpenSettings() override { log.push_back("settings"); }
  bool HasFenPanel() const override { return fenPanel; }
  bool OpenFenScreen() override {
    log.push_back("open fen");
    return true;
  }
  // The call is logged even when it is refused, so a test can tell a refused close from one that
  // was never tried.
  bool CloseFenScreen() override {
    log.push_back("close fen");
    return !fenRefusesClose;
  }
  void ResumeFenMusic() override { log.push_back("music"); }
  // Mode and step are joined in one entry: mode 2 with step 1 reads "request 2/1". A refusal is
  // logged in the same way; just the answer differs.
  bool VideoRequestMode(int mode, int step) override {
    log.push_back("request " + std::to_string(mode) + "/" + std::to_string(step));
    return !videoRefuses;
  }
  void VideoOnModeChange(int phase) override { log.push_back("leave " + std::to_string(phase)); }
  void VideoSetFullScreen(bool on) override { log.push_back(on ? "full" : "window"); }
  PFN_LoadTarvoResource SkinLoader() const override { return nullptr; }
  CSleepTimerHost* SleepHost() override { return sleep; }
};

}  // namespace shell::testing
