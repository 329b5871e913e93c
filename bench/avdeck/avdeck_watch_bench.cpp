// CPU share of one simulated tuner watching live TV with its time-shift buffer on disk, its
// picture shown in a 640x480 window.
//   avdeck_watch_bench [seconds]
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
  double wall = 0, cpu = 0;
  b.Run(seconds, wall, cpu);
  std::uintmax_t buffered = 0;
  for (const auto& e : std::filesystem::directory_iterator(b.Host("drives/c/TS"))) buffered += e.file_size();
  deck->TV_Stop();
  std::printf(
      "one tuner watching live TV with its time-shift buffer for %.1f s: CPU %.1f s = %.1f%% of one core; "
      "buffer %.1f MB\n",
      wall, cpu, 100.0 * cpu / wall, double(buffered) / 1e6);
  return 0;
}
