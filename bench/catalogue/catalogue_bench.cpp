// Times saving and loading a catalogue of 20,000 contents (in a temporary machine root): the
// first save of a catalogue just filled, then loading the file and saving it again, each
// several times, as medians of the wall time and of the processor time (the wall time
// includes waiting for the disk, and a busy machine stretches it). The same for 10,000
// contents shows whether both grow in line with the count.
//   catalogue_bench [copy [runs]]: also keeps the first saved file of 20,000 contents as
//   `copy` (a host path, "-" for none), to compare the bytes of two builds; 7 runs each.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/fs/files.h"

namespace {

int g_runs = 7;

// Wall and processor milliseconds of one step.
struct Cost {
  double wall = 0, cpu = 0;
};

double CpuNowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <class Step>
Cost Measure(Step step) {
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = CpuNowMs();
  step();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(), CpuNowMs() - cpu};
}

Cost Median(std::vector<Cost> costs) {
  auto middle = [&](auto field) {
    std::vector<double> v;
    for (const Cost& c : costs) v.push_back(c.*field);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {middle(&Cost::wall), middle(&Cost::cpu)};
}

// A catalogue of `count` recordings in 20 folders, filed as the library files them.
void Fill(catalogue::CLibraryCatalog& c, const std::string& file, int count) {
  c.SetFolders("C:\\Work", "C:\\Program");
  c.Open(file, catalogue::kCatalogVideo);
  std::vector<std::int32_t> folders;
  for (int f = 0; f < 20; ++f) {
    std::string folder = "C:\\録画\\フォルダ" + std::to_string(f);
    plat::fs::CreateDirectories(folder);
    folders.push_back(c.AddFolder(folder, "ローカルディスク", "フォルダ" + std::to_string(f)));
  }
  for (int i = 0; i < count; ++i) {
    catalogue::CCatalogContent content;
    content.title = "番組タイトル " + std::to_string(i);
    content.fileName = "rec" + std::to_string(i) + ".mpg";
    content.fileCount = 1;
    content.start = content.end = catalogue::CatalogDate::FromUnix(1700000000 + i * 60);
    content.unwatched = 1;
    std::string folder = "C:\\録画\\フォルダ" + std::to_string(i % 20);
    c.RegisterContent({folder + "\\" + content.fileName}, content, {0, "", "出演者", "詳細"}, folders[i % 20]);
  }
}

struct Costs {
  Cost firstSave, load, save;
};

Costs Run(int count, const char* copy) {
  const std::string file = "C:\\Work\\video" + std::to_string(count) + ".dat";
  std::vector<Cost> first, loads, saves;
  for (int run = 0; run < g_runs; ++run) {
    plat::fs::DeleteFile(file);
    catalogue::CLibraryCatalog c;
    Fill(c, file, count);
    bool saved = false;
    first.push_back(Measure([&] { saved = c.Save(); }));
    if (!saved) std::exit(1);
  }
  if (copy) plat::fs::CopyFile(file, copy, false);
  for (int run = 0; run < g_runs; ++run) {
    catalogue::CLibraryCatalog c;
    c.SetFolders("C:\\Work", "C:\\Program");
    bool opened = false;
    loads.push_back(Measure([&] { opened = c.Open(file, catalogue::kCatalogVideo); }));
    if (!opened || c.Contents().size() != std::size_t(count)) std::exit(1);
    // A change, so that the save writes the file.
    const catalogue::CCatalogContent& first = c.Contents().front();
    c.SetContentTitle(first.key, "番組タイトル " + std::to_string(run));
    saves.push_back(Measure([&] { c.Save(); }));
  }
  return {Median(first), Median(loads), Median(saves)};
}

}  // namespace

int main(int argc, char** argv) {
  char root[] = "/tmp/catalogue-bench-XXXXXX";
  if (::mkdtemp(root) == nullptr) return 1;
  ::setenv("TARVO_MACHINE_ROOT", root, 1);
  plat::fs::CreateDirectories("C:\\Work");
  if (argc > 2) g_runs = std::max(1, std::atoi(argv[2]));
  const Costs half = Run(10000, nullptr);
  const Costs full = Run(20000, argc > 1 && std::string(argv[1]) != "-" ? argv[1] : nullptr);
  std::printf("catalogue of 20,000 contents (%zu bytes), medians of %d runs, wall / processor ms:\n",
              plat::fs::FileSize("C:\\Work\\video20000.dat").value_or(0), g_runs);
  auto line = [&](const char* what, const Cost& c20, const Cost& c10, const char* goal) {
    std::printf("  %-11s %6.1f / %6.1f ms   (10,000 contents: %5.1f / %5.1f ms; 20,000 / 10,000: %.2f)   %s\n", what,
                c20.wall, c20.cpu, c10.wall, c10.cpu, c20.cpu / c10.cpu, goal);
  };
  line("first save", full.firstSave, half.firstSave, "goal < 30 ms");
  line("load", full.load, half.load, "goal < 40 ms");
  line("save again", full.save, half.save, "");
  std::filesystem::remove_all(root);
  return 0;
}
