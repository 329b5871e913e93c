// CPU share of one simulated tuner showing live TV (with its time-shift buffer) while it
// records at 4 Mbit/s, 352x240.
//   avdeck_bench [seconds]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/avdeck/bench_deck.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  bench::BenchDeck b;
  CAvDeck* deck = b.deck();
  if (!deck) return 1;
  deck->TV_WatchTV();
  deck->TV_StartRecording("bench.mpg", 4000, 0, 0, 100);
  double wall = 0, cpu = 0;
  b.Run(seconds, wall, cpu);
  deck->TV_Stop();
  const auto size = std::filesystem::file_size(b.Host("drives/c/Rec/bench.mpg"));
  std::printf(
      "live TV + time-shift buffer + recording (352x240, 4000 kbit/s) for %.1f s: CPU %.1f s = %.1f%% of one core; "
      "recording %.1f MB\n",
      wall, cpu, 100.0 * cpu / wall, double(size) / 1e6);
  return 0;
}
