// Matching the automatic-reservation conditions: 50 conditions of every kind (keywords,
// some with extra words, performers, genres, teletext) against 8 days x 60 channels of the
// sample EPG data. Goal: under 50 ms a run (Release).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screens/guide/reserve/auto_matching.h"
#include "bench/guide/todays_sample.h"
#include "outside/chtable/channel_table.h"
#include "platform/base/time.h"

// `now` is read once, so every timed run matches against the same moment. Building the table and
// picking the conditions stay outside the clock.
int main() {
  const epggen::SampleOptions o = bench::TodaysSampleInFreshRoot("auto-match-bench", 8, 60);
  const SYSTEMTIME now = plat::GetLocalTime();
  chtable::CChannelTable channels;
  channels.Load(o.channelTable);
  guide::CEpgTable table;
  table.SetChannelTable(&channels);
  table.BuildFolder(o.folder + "/");

  // Conditions taken from the table itself, so that they find something.
  std::size_t programmes = 0;
  std::vector<std::string> titles, words;
  std::vector<std::uint16_t> genres;
  for (std::size_t d = 0; d < table.GetDayCount(); ++d)
    for (const auto& c : table.GetDayAt(d)->channels)
      for (const auto& p : c->programs) {
        ++programmes;
        // Only titles longer than six bytes count, so each keyword is a true prefix of its title.
        if (titles.size() < 400 && p->text.size() > 6) titles.push_back(p->text.substr(0, 6));
        if (words.size() < 50 && !p->words.empty()) words.push_back(p->words[0].str());
        // Genre 0 is left out, and each other code is kept once, in the order first met.
        if (p->genre && std::find(genres.begin(), genres.end(), p->genre) == genres.end()) genres.push_back(p->genre);
      }
  std::vector<guide::AutoReserveCondition> conditions;
  // Counts conditions, not rounds. With titles at hand, `i` runs from 0 to 49: 20 plain keywords,
  // 10 with extra words, 10 performers and 10 genres. Without titles the first three cases add
  // nothing, but the last two always add one, so the loop still ends.
  for (int i = 0; conditions.size() < 50; ++i) {
    switch (i % 5) {
      case 0:
      case 1:
        // The factor spreads the picks over the list: with 400 titles, i = 0, 1, 5, 6 takes titles
        // 0, 7, 35, 42.
        if (!titles.empty()) conditions.push_back({kConditionTypeKeyword, titles[std::size_t(i * 7) % titles.size()], {}});
        break;
      case 2:
        if (!titles.empty())
          conditions.push_back({kConditionTypeKeyword, titles[std::size_t(i * 3) % titles.size()], {"の", "ー"}});
        break;
      case 3:
        conditions.push_back(words.empty() ? guide::AutoReserveCondition{kConditionTypeTeletext, "文字多重", {}}
                                           : guide::AutoReserveCondition{kConditionTypePerformer,
                                                                         words[std::size_t(i) % words.size()], {}});
        break;
      default:
        // The genre code is combined with the type in one number, so the text stays empty.
        conditions.push_back(genres.empty()
                                 ? guide::AutoReserveCondition{kConditionTypeTeletext, "文字多重", {}}
                                 : guide::AutoReserveCondition{kConditionTypeGenre | genres[std::size_t(i) % genres.size()], "", {}});
    }
  }

  const int runs = 20;
  std::vector<double> ms;
  std::size_t hits = 0;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    // The result is a temporary destroyed at the end of this statement, so freeing it is part of
    // the measured time.
    hits = guide::MatchAutoConditions(table, conditions, now).hits.size();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // Sorting serves both figures: of 20 runs, ms[10] is the upper of the two middle values and
  // back() the slowest.
  std::sort(ms.begin(), ms.end());
  std::printf("automatic matching: %zu conditions, %zu days, %zu programmes, %zu hits: median %.2f ms, max %.2f ms "
              "over %d runs (goal under 50 ms)\n",
              conditions.size(), table.GetDayCount(), programmes, hits, ms[ms.size() / 2], ms.back(), runs);
  // Deletes the parent of the sample folder with all it holds, so that folder must lie directly in
  // the root made for this run.
  std::filesystem::remove_all(std::filesystem::path(o.folder).parent_path());
  return 0;
}
