// The programme grid of a busy day (60 channels of the sample EPG data) in a 1024 x 700 pane:
// a full repaint of the grid, a scroll by one hour slot and a scroll by one channel, each with
// its painting. Runs on the headless screen unless TARVO_UI_BACKEND says otherwise.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/screens/guide/views/program_list_view.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "bench/guide/todays_sample.h"
#include "platform/base/time.h"
#include "platform/ui/screen.h"

namespace {

struct Figures {
  double mean = 0, median = 0, p95 = 0, max = 0;
};

// Calls f with the frame index, 0 to frames - 1, and times each call on the monotonic clock, so
// whatever f leaves for a later message is not counted. The samples are sorted before the
// percentiles are picked by index. frames must be above zero: it divides the sum, and an empty
// vector has no median or last element.
template <typename F>
Figures Time(int frames, F f) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f(i);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  Figures r;
  for (double v : ms) r.mean += v;
  r.mean /= frames;
  // With 200 frames this is index 100, the upper of the two middle samples, and p95 is index 190,
  // with nine slower samples above it.
  r.median = ms[ms.size() / 2];
  r.p95 = ms[ms.size() * 95 / 100];
  r.max = ms.back();
  return r;
}

void Print(const char* what, const Figures& f, int frames) {
  std::printf("guide grid %s: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms over %d frames\n", what, f.mean,
              f.median, f.p95, f.max, frames);
}

}  // namespace

int main() {
  ::setenv("TARVO_UI_BACKEND", "headless", 0);
  // Sets TARVO_MACHINE_ROOT as well as writing the sample, so it comes before the app object is
  // constructed.
  const epggen::SampleOptions o = bench::TodaysSampleInFreshRoot("guide-bench", 1, 60);

  CTarvoEPGApp app;
  app.m_FontSize = 0;  // the widest columns and the largest text
  app.m_ChannelTable.Load(o.channelTable);
  CTarvoEPGDoc doc(&app);
  doc.m_EpgTable.SetChannelTable(&app.m_ChannelTable);
  doc.m_EpgTable.SetMeasurer(&doc.m_Measurer, app.CellMetrics());
  doc.m_EpgTable.BuildFolder(o.folder + "/");
  doc.m_EpgTable.RetimeHourSlots();
  doc.m_ChannelColumnWidth = app.CellMetrics().columnWidth;
  std::size_t programmes = 0;
  if (const guide::CEpgDay* day = doc.m_EpgTable.GetDayAt(0))
    for (const auto& c : day->channels) programmes += c->programs.size();

  WNDCLASS wc;
  wc.lpszClassName = "GuideBenchFrame";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RegisterClass(&wc);
  // Created without WS_VISIBLE, so the frame is first shown once the grid inside it has had its
  // initial update.
  HWND frame = CreateWindowEx(0, "GuideBenchFrame", "bench", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1024, 700, nullptr, 0,
                              nullptr);
  auto* grid = new guideview::CProgramListView;  // belongs to its window
  grid->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1024, 700), CWnd::FromHandle(frame), 0xE900);
  // Ownership goes to the framework here; the raw pointer stays in use below until
  // DestroyWindow(frame) ends the window tree.
  fw::Adopt(std::unique_ptr<guideview::CProgramListView>(grid));
  doc.AddView(grid);
  app.m_Time = 300;
  grid->OnInitialUpdate();
  ShowWindow(frame, SW_SHOW);
  UpdateWindow(frame);

  const guide::CEpgHourSlot* slot = doc.m_EpgTable.GetFirstHourSlot(0);
  const int column = doc.m_ChannelColumnWidth;
  std::printf("guide grid: %zu channels, %zu programmes, %d x %d pixels of content, %d cell windows in sight\n",
              doc.m_EpgTable.GetDayAt(0)->channels.size(), programmes, grid->GetTotalSize().cx,
              grid->GetTotalSize().cy, grid->LiveCellCount());

  const int frames = 200;
  // RDW_UPDATENOW makes the painting happen inside the call, so it falls within the measured time,
  // and RDW_ALLCHILDREN takes in the grid and its cell windows.
  const Figures paint = Time(frames, [&](int) {
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
  Print("full repaint", paint, frames);
  // Down through the day slot by slot, then back up; right channel by channel, then back.
  std::vector<int> heights;
  // Slot heights are kept one by one because they may differ, and the way back must undo the very
  // steps taken down.
  for (const guide::CEpgHourSlot* s = slot; s; s = s->GetNext()) heights.push_back(int(s->GetHeight()));
  const int slots = int(heights.size());
  const Figures vertical = Time(frames, [&](int i) {
    // A back-and-forth cycle of 2 * (slots - 1) steps, which needs at least two slots. With 24
    // slots, k = 0 to 22 scrolls down by heights[0] to heights[22]; k = 23 goes up by heights[22]
    // and k = 45 by heights[0], back at the top.
    const int k = i % (2 * (slots - 1));
    grid->ScrollBy(0, k < slots - 1 ? heights[std::size_t(k)] : -heights[std::size_t(2 * (slots - 1) - k - 1)]);
  });
  Print("scroll by one hour slot", vertical, frames);
  const int channels = int(doc.m_EpgTable.GetDayAt(0)->channels.size());
  const Figures across = Time(frames, [&](int i) {
    // The same cycle with equal steps: 60 channels give 55 steps right and 55 left, so 200 frames
    // make one whole cycle, then 55 right and 35 left.
    const int k = i % (2 * (channels - 5));
    grid->ScrollBy(k < channels - 5 ? column : -column, 0);
  });
  Print("scroll by one channel", across, frames);
  if (const char* shot = std::getenv("BENCH_SCREENSHOT")) plat::ui::SaveScreenshot(shot);
  DestroyWindow(frame);
  // o.folder is the EPG folder directly below the temporary root, so its parent is the whole root,
  // channel table included.
  std::filesystem::remove_all(std::filesystem::path(o.folder).parent_path());
  return 0;
}
