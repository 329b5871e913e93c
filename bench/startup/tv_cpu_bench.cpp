// The processor share of the whole main program watching live TV: started with the "TV"
// switch (the big picture) and without one (the small picture beside the guide), on a fresh
// demo machine, measured over a span after the start has settled. On SDL (the X server of
// DISPLAY, else an Xvfb of its own at 1280x1024; sound to ALSA's null device), then on the
// headless screen. Goal on SDL: at most 3 % of one core with the big picture, under 5 % with
// the small one.
//
//   build/bench/tv_cpu_bench [seconds] [runs]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/startup/bench_process.h"

namespace {

// The share of one core `exe` with `args` uses over `seconds`, 5 s after its start; -1 when it
// ended early.
double CpuShare(const std::string& exe, const std::vector<std::string>& args, int seconds) {
  std::vector<std::string> command = {exe};
  command.insert(command.end(), args.begin(), args.end());
  const pid_t pid = bench::Spawn(command);
  if (pid < 0) return -1;
  int status = 0;
  auto alive = [&] { return ::waitpid(pid, &status, WNOHANG) == 0; };
  auto sleep = [&](int s) {
    const bench::Clock::time_point until = bench::Clock::now() + std::chrono::seconds(s);
    while (bench::Clock::now() < until && alive()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  sleep(5);
  const double from = bench::CpuMs(pid);
  const bench::Clock::time_point start = bench::Clock::now();
  sleep(seconds);
  const double to = bench::CpuMs(pid);
  const double wall = std::chrono::duration<double, std::milli>(bench::Clock::now() - start).count();
  if (!alive()) {
    std::fprintf(stderr, "tv_cpu_bench: the program ended early\n");
    return -1;
  }
  bench::Stop(pid);
  return 100.0 * (to - from) / wall;
}

void Report(const char* screen, const std::string& exe, int seconds, int runs) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } modes[] = {{"big picture (TV)", {"TV"}}, {"small picture", {}}};
  for (const auto& mode : modes) {
    std::vector<double> shares;
    for (int run = 0; run < runs; ++run)
      if (const double share = CpuShare(exe, mode.args, seconds); share >= 0) shares.push_back(share);
    if (shares.empty()) continue;
    std::sort(shares.begin(), shares.end());
    std::printf("%s, %s: median %.1f %% of one core over %d s (best %.1f, worst %.1f; %zu runs)\n", screen, mode.name,
                shares[shares.size() / 2], seconds, shares.front(), shares.back(), shares.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string bin = bench::Here() + "/../bin";
  char folder[] = "/tmp/tarvo-tv-cpu-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  const std::string work = folder, root = work + "/machine";
  if (std::system(("'" + bin + "/make-demo-machine' '" + root + "' >/dev/null").c_str()) != 0) {
    std::fprintf(stderr, "tv_cpu_bench: the demo machine could not be made\n");
    return 1;
  }
  ::setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  ::setenv("TARVO_POWER", "record", 1);
  const std::string exe = bin + "/TarvoFenView";
  {
    const bench::XServer x;
    if (x.display().empty()) {
      std::printf("SDL: no X server\n");
    } else {
      x.UseForPrograms();
      Report("SDL", exe, seconds, runs);
    }
  }
  ::setenv("TARVO_UI_BACKEND", "headless", 1);
  ::unsetenv("DISPLAY");
  Report("headless", exe, seconds, runs);
  std::system(("rm -rf '" + work + "'").c_str());
  return 0;
}
