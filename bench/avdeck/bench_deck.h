// One simulated tuner in a headless window, on a machine root of its own with the demo's
// channel table: the engine runs on the real clock while the window's messages are handled,
// and the process's CPU time is divided by the wall time.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "include/avdeck.h"
#include "platform/registry/registry.h"
#include "platform/ui/window.h"

namespace bench {

class BenchDeck {
 public:
  // Makes the machine root (with "C:\TS" and "C:\Rec"), tunes channel key 1 and leaves the
  // deck's session begun, its buffer and recording folders set; nullptr deck on failure.
  BenchDeck() {
    char root[] = "/tmp/avdeck-bench-XXXXXX";
    if (!mkdtemp(root)) return;
    root_ = root;
    setenv("TARVO_MACHINE_ROOT", root, 1);
    setenv("TARVO_UI_BACKEND", "headless", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\Channel", "Install Path", "C:\\Pellatune");
    const std::string self = std::filesystem::canonical("/proc/self/exe").parent_path();
    if (std::system((self + "/Pellatune").c_str()) != 0) std::fprintf(stderr, "no channel table\n");
    std::filesystem::create_directories(root_ + "/drives/c/Rec");
    std::filesystem::create_directories(root_ + "/drives/c/TS");

    WNDCLASS wc;
    wc.lpszClassName = "AvDeckBench";
    RegisterClass(&wc);
    notify_ = CreateWindowEx(0, "AvDeckBench", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    video_ = CreateWindowEx(0, "AvDeckBench", "", WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr);
    deck_ = CreateAvDeck(nullptr, notify_, video_);
    deck_->Init(kAvDeckKindTv, 0, 1);
    deck_->TV_SetBufferPath("C:\\TS");
    deck_->TV_SetRecordingPath("C:\\Rec");
    deck_->TV_Begin(0);
    deck_->TV_Pellatune(1);
  }
  ~BenchDeck() {
    if (deck_) {
      deck_->Term();
      DestroyAvDeck(deck_);
    }
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  BenchDeck(const BenchDeck&) = delete;
  BenchDeck& operator=(const BenchDeck&) = delete;

  CAvDeck* deck() { return deck_; }
  // A host path inside the machine root.
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }

  // Runs for `seconds` handling the window's messages; answers the wall time and the CPU
  // time spent meanwhile (all threads).
  void Run(int seconds, double& wall, double& cpu) {
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(seconds)) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, 1)) DispatchMessage(&m);
      usleep(10000);
    }
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = CpuSeconds() - cpu0;
  }

 private:
  static double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  }

  std::string root_;
  HWND notify_ = nullptr, video_ = nullptr;
  CAvDeck* deck_ = nullptr;
};

}  // namespace bench
