// The home screen's animation tick on a 1024 x 688 panel (a 1024 x 768 screen less the two
// bars) with the news row and a mosaic of 120 items, 60 of them with 320 x 240 pictures:
// each tick's work (every band's step, the repaint from the cached columns, and the render
// of a column that scrolls in) timed over 2000 ticks. Runs on the headless screen unless
// TARVO_UI_BACKEND says otherwise; the design library beside the program when it loads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/app/skin_binding.h"
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "platform/framework/dialog.h"
#include "platform/framework/doc_view.h"
#include "platform/registry/registry.h"
#include "platform/ui/screen.h"

namespace {

// A 24-bit BMP of w x h in two colours.
void WriteBmp(const std::string& path, int w, int h, int seed) {
  // BMP rows are padded to a multiple of four bytes: 321 pixels take 963 bytes and a stride of
  // 964, while 320 pixels take 960 and need no padding.
  const int stride = (w * 3 + 3) & ~3;
  // 54 bytes are the 14-byte file header and the 40-byte info header. Fields not set below stay
  // zero, which for the compression field means plain pixels.
  std::string bytes(std::size_t(54 + stride * h), '\0');
  // Stores the value low byte first, as BMP headers require, whatever the byte order of the
  // machine.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(v >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put32(2, std::uint32_t(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, std::uint32_t(w));
  // A positive height means the rows are stored from the bottom up, so y = 0 below is the bottom
  // row of the picture.
  put32(22, std::uint32_t(h));
  // One plane and 24 bits per pixel; both are 16-bit fields whose high bytes are already zero.
  bytes[26] = 1, bytes[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      char* p = &bytes[std::size_t(54 + y * stride + x * 3)];
      // Bytes go in blue, green, red order. Blue rises from left to right and is shifted by the
      // seed, wrapping at 256: x = 160 of 320 with seed 2 gives 127 + 80 = 207. Green rises with
      // y, and red is the same over the whole picture.
      p[0] = char((x * 255 / w + seed * 40) & 255), p[1] = char(y * 255 / h), p[2] = char(seed * 60);
    }
  // The temporary stream is closed at the end of this statement, so the file is complete when the
  // caller loads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int, char** argv) {
  ::setenv("TARVO_UI_BACKEND", "headless", 0);
  const std::string root = (std::filesystem::temp_directory_path() / ("fen-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(root);
  ::setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  fw::RegisterFrameworkClasses();
  const char* key = "Software\\MORVANE\\Tarvo Wendlemarch\\Settings";
  // These settings are written after TARVO_MACHINE_ROOT is set and before the panel is
  // constructed.
  plat::RegWriteDword(HKEY_LOCAL_MACHINE, key, "m_FenNews", 1);
  for (int i = 1; i <= 5; ++i) plat::RegWriteString(HKEY_LOCAL_MACHINE, key, ("m_FenNewsName" + std::to_string(i)).c_str(), "ニュース");

  shell::CSkinBinding skin;
  // Goes from the program's folder to its sibling bin: build/bench/fen_tick_bench gives build/bin.
  skin.folder = std::filesystem::path(argv[0]).parent_path().parent_path().append("bin").string();
  // A failed load does not end the run; the result is kept for the label in the printed line,
  // since figures with and without the design are not comparable.
  const bool designed = skin.LoadResourceLibrary(skin.folder + "/TarvoRes00.DLL");

  auto lists = std::make_shared<home::FenItemTable>(home::kFenListSlots);
  for (int slot = 0; slot < 4; ++slot) {
    (*lists)[std::size_t(slot)] = std::make_unique<home::CFenItemList>(slot + 1);
    for (int i = 0; i < 30; ++i) {
      CLibItemInfo info;
      info.title = "番組 " + std::to_string(slot) + "-" + std::to_string(i) + " のタイトル";
      info.unwatched = i % 3 == 0;
      // Even items get a picture: 15 in each of the four lists, 60 in total.
      if (i % 2 == 0) {
        info.thumbnailPath = root + "/p" + std::to_string(slot) + "_" + std::to_string(i) + ".bmp";
        WriteBmp(info.thumbnailPath, 320, 240, i);
      }
      auto item = std::make_unique<home::CFenContentItem>(info, nullptr);
      // Called before the panel exists, so this call stays outside the timed ticks. Odd items
      // reach it with an empty thumbnail path.
      item->LoadThumbnail();
      (*lists)[std::size_t(slot)]->AddItem(std::move(item));
    }
  }
  FenPanelParts parts;
  parts.lists = lists;
  parts.mosaic.account = [] { return std::nullopt; };
  // Adopt takes the ownership and hands back a plain pointer, which is used until
  // DestroyWindow(frame).
  CFenPanelWnd* panel = fw::Adopt(std::make_unique<CFenPanelWnd>(home::ChannelBandMaker{}, parts));
  WNDCLASS wc;
  wc.lpszClassName = "FenBenchFrame";
  RegisterClass(&wc);
  HWND frame = CreateWindowEx(0, "FenBenchFrame", "bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 768,
                              nullptr, 0, nullptr);
  // From 40 to 728 is 688 pixels, which leaves 40 above and 40 below in the 768-pixel frame.
  panel->Create(RECT{0, 40, 1024, 728}, CWnd::FromHandle(frame));
  panel->EnableTimers(FALSE);  // the bench makes the ticks
  // Gets the first paint done before the loop, so it does not count as part of the first tick.
  UpdateWindow(frame);

  const int ticks = 2000;
  std::vector<double> ms;
  for (int i = 0; i < ticks; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    panel->AnimationTick();
    // Paints at once what the tick invalidated, so the sample holds both the step and its repaint.
    UpdateWindow(panel->m_hWnd);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // Percentiles are read by index from the sorted copy: of 2000 samples, the median is index 1000,
  // p95 index 1900 and p99 index 1980.
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (double v : ms) mean += v;
  mean /= ticks;
  const int over = int(std::count_if(ms.begin(), ms.end(), [](double v) { return v >= 5.0; }));
  std::printf("home screen tick (%s, %zu mosaic columns, %d rows): mean %.3f ms, median %.3f ms, p95 %.3f ms, "
              "p99 %.3f ms, max %.3f ms over %d ticks; %d at 5 ms or more\n",
              designed ? "design library" : "no design", panel->Mosaic()->Layout().columns.size(),
              panel->Mosaic()->Layout().rows, mean, sorted[std::size_t(ticks / 2)], sorted[std::size_t(ticks * 95 / 100)],
              sorted[std::size_t(ticks * 99 / 100)], sorted.back(), ticks, over);
  // Taken after the last tick and while the frame still exists, so it shows the final state and
  // adds nothing to the times.
  if (const char* shot = std::getenv("BENCH_SCREENSHOT")) plat::ui::SaveScreenshot(shot);
  DestroyWindow(frame);
  std::filesystem::remove_all(root);
  return 0;
}
