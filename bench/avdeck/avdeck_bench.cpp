// CPU share of one simulated tuner showing live TV (with its time-shift buffer) while it
// records at 4 Mbit/s, 352x240: the engine runs on the real clock for a number of seconds
// in a headless window, and the process's CPU time is divided by the wall time.
//   avdeck_bench [seconds]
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

namespace {
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  char root[] = "/tmp/avdeck-bench-XXXXXX";
  if (!mkdtemp(root)) return 1;
  setenv("TARVO_MACHINE_ROOT", root, 1);
  setenv("TARVO_UI_BACKEND", "headless", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\Channel", "Install Path", "C:\\Pellatune");
  const std::string self = std::filesystem::canonical("/proc/self/exe").parent_path();
  if (std::system((self + "/Pellatune").c_str()) != 0) std::fprintf(stderr, "no channel table\n");
  std::filesystem::create_directories(std::string(root) + "/drives/c/Rec");
  std::filesystem::create_directories(std::string(root) + "/drives/c/TS");

  WNDCLASS wc;
  wc.lpszClassName = "AvDeckBench";
  RegisterClass(&wc);
  HWND notify = CreateWindowEx(0, "AvDeckBench", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  HWND video = CreateWindowEx(0, "AvDeckBench", "", WS_VISIBLE, 0, 0, 640, 480, nullptr, 0, nullptr);
  CAvDeck* deck = CreateAvDeck(nullptr, notify, video);
  deck->Init(kAvDeckKindTv, 0, 1);
  deck->TV_SetBufferPath("C:\\TS");
  deck->TV_SetRecordingPath("C:\\Rec");
  deck->TV_Begin(0);
  deck->TV_Pellatune(1);
  deck->TV_WatchTV();
  deck->TV_StartRecording("bench.mpg", 4000, 0, 0, 100);

  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(seconds)) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, 1)) DispatchMessage(&m);
    usleep(10000);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  deck->TV_Stop();
  const auto size = std::filesystem::file_size(std::string(root) + "/drives/c/Rec/bench.mpg");
  deck->Term();
  DestroyAvDeck(deck);
  std::printf(
      "live TV + time-shift buffer + recording (352x240, 4000 kbit/s) for %.1f s: CPU %.1f s = %.1f%% of one core; "
      "recording %.1f MB\n",
      wall, cpu, 100.0 * cpu / wall, double(size) / 1e6);
  std::filesystem::remove_all(root);
  return 0;
}
