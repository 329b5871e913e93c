// The programme table build from a sample folder of 8 days x 60 channels, against the
// floor: reading and inflating the same files and nothing else.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/guide/measure/gfx_text_measurer.h"
#include "app/guide/model/epg_table.h"
#include "include/mtdcepg.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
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

}  // namespace

int main() {
  const std::string root = std::filesystem::temp_directory_path() / ("epg-bench-" + std::to_string(::getpid()));
  setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  epggen::SampleOptions o;
  o.folder = root + "/EPG";
  o.channelTable = root + "/ChTable.dat";
  o.days = 8;
  o.channels = 60;
  const SYSTEMTIME now = plat::GetLocalTime();
  o.year = now.wYear;
  o.month = now.wMonth;
  o.day = now.wDay;
  const int files = epggen::WriteSampleFolder(o);
  chtable::CChannelTable channels;
  channels.Load(o.channelTable);

  std::size_t plainBytes = 0;
  const double floor = Best(5, [&] {
    plainBytes = 0;
    for (const auto& f : plat::fs::FindFiles(o.folder + "/*.*")) {
      int len = 0;
      if (HGLOBAL h = MTDCGetEPGGlobal((o.folder + "/" + f.name).c_str(), &len)) {
        plainBytes += std::size_t(len);
        plat::GlobalFree(h);
      }
    }
  });
  std::size_t programmes = 0;
  const auto buildWith = [&](bool cellFont) {
    guide::CEpgTable t;
    guide::GfxTextMeasurer cellText;  // a new one each time: no title measured before
    t.SetChannelTable(&channels);
    if (cellFont) t.SetMeasurer(&cellText, guide::GuideMetricsForFontSize(0));
    t.BuildFolder(o.folder + "/");
    t.RetimeHourSlots();
    programmes = 0;
    for (std::size_t d = 0; d < t.GetDayCount(); ++d)
      for (const auto& c : t.GetDayAt(d)->channels) programmes += c->programs.size();
  };
  const double build = Best(5, [&] { buildWith(false); });
  // The guide's own build measures every title with the cell font.
  const double fontBuild = Best(5, [&] { buildWith(true); });
  std::printf("epg build: %d files, %zu decoded bytes, %zu programmes\n", files, plainBytes, programmes);
  std::printf("epg build: floor (read + inflate) %.1f ms, table build %.1f ms, ratio %.2f\n", floor, build,
              build / floor);
  std::printf("epg build: with the cell font measurer %.1f ms, ratio %.2f\n", fontBuild, fontBuild / floor);
  std::filesystem::remove_all(root);
  return 0;
}
