// The programme table build from a sample folder of 8 days x 60 and x 120 channels, against
// two floors: the files decoded through the library (a path lookup and a copy each), and the
// lean floor, a plain read, descramble and inflate of the same files by their host paths.
// Each figure is the best of 7 runs.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/screens/guide/measure/gfx_text_measurer.h"
#include "app/screens/guide/model/epg_table.h"
#include "epg/decoder/epg_decode.h"
#include "include/mtdcepg.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tools/epggen/sample_folder.h"

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename F>
double Best(int runs, F f) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, Ms(std::chrono::steady_clock::now() - t0));
  }
  return best;
}

// One sample folder: the floors, the build without and with the cell font measurer.
void Run(const std::string& root, int channelCount) {
  epggen::SampleOptions o;
  o.folder = root + "/EPG" + std::to_string(channelCount);
  o.channelTable = root + "/ChTable" + std::to_string(channelCount) + ".dat";
  o.days = 8;
  o.channels = channelCount;
  const SYSTEMTIME now = plat::GetLocalTime();
  o.year = now.wYear;
  o.month = now.wMonth;
  o.day = now.wDay;
  const int files = epggen::WriteSampleFolder(o);
  chtable::CChannelTable channels;
  channels.Load(o.channelTable);

  std::size_t plainBytes = 0;
  const double floor = Best(7, [&] {
    plainBytes = 0;
    for (const auto& f : plat::fs::FindFiles(o.folder + "/*.*")) {
      int len = 0;
      if (HGLOBAL h = MTDCGetEPGGlobal((o.folder + "/" + f.name).c_str(), &len)) {
        plainBytes += std::size_t(len);
        plat::GlobalFree(h);
      }
    }
  });
  std::vector<std::string> hostPaths;
  for (const auto& f : plat::fs::FindFiles(o.folder + "/*.*"))
    hostPaths.push_back(plat::fs::ToHostPath(o.folder + "/" + f.name));
  std::string file, plain;
  const double lean = Best(7, [&] {
    for (const std::string& p : hostPaths) {
      std::ifstream in(p, std::ios::binary);
      file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      epg::DecodeEpgFile(file, &plain);
    }
  });
  // The build alone: the table is made before and destroyed after the clock.
  std::size_t programmes = 0;
  enum class Cells { Monospace, NewMeasurer, KeptMeasurer };
  guide::GfxTextMeasurer kept;
  const auto buildWith = [&](Cells cells) {
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
      guide::CEpgTable t;
      guide::GfxTextMeasurer fresh;  // no title measured before, the face's glyphs made again
      t.SetChannelTable(&channels);
      if (cells != Cells::Monospace)
        t.SetMeasurer(cells == Cells::NewMeasurer ? &fresh : &kept, guide::GuideMetricsForFontSize(0));
      const auto t0 = std::chrono::steady_clock::now();
      t.BuildFolder(o.folder + "/");
      t.RetimeHourSlots();
      best = std::min(best, Ms(std::chrono::steady_clock::now() - t0));
      programmes = 0;
      for (std::size_t d = 0; d < t.GetDayCount(); ++d)
        for (const auto& c : t.GetDayAt(d)->channels) programmes += c->programs.size();
    }
    return best;
  };
  const double build = buildWith(Cells::Monospace);
  // The guide's own build measures every title with the cell font: its first build with a
  // new measurer, every later one (new data, a font size change) with the document's
  // measurer of the builds before.
  const double fontBuild = buildWith(Cells::NewMeasurer);
  const double keptFontBuild = buildWith(Cells::KeptMeasurer);
  std::printf("epg build, %d channels: %d files, %zu decoded bytes, %zu programmes\n", channelCount, files, plainBytes,
              programmes);
  std::printf(
      "epg build, %d channels: floor (decode through the library) %.1f ms, lean floor (read + decode) %.1f ms\n",
      channelCount, floor, lean);
  std::printf("epg build, %d channels: table build %.1f ms, ratio %.2f to the floor, %.2f to the lean floor\n",
              channelCount, build, build / floor, build / lean);
  std::printf(
      "epg build, %d channels: with a new cell font measurer (first build) %.1f ms, ratio %.2f to the lean floor\n",
      channelCount, fontBuild, fontBuild / lean);
  std::printf(
      "epg build, %d channels: with the kept cell font measurer (rebuild) %.1f ms, ratio %.2f to the lean floor\n",
      channelCount, keptFontBuild, keptFontBuild / lean);
}

}  // namespace

int main() {
  const std::string root = std::filesystem::temp_directory_path() / ("epg-bench-" + std::to_string(::getpid()));
  setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  // Twice the channels should take twice the time, not more.
  for (int channels : {60, 120}) Run(root, channels);
  std::filesystem::remove_all(root);
  return 0;
}
