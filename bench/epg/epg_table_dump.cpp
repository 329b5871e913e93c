// Everything a programme table build produces, as text, to compare two builds of the model
// byte for byte:
//   epg_table_dump sample ROOT CHANNELS   the sample folder of 8 days from today
//   epg_table_dump corpus FOLDER...       every file of the folders decoded and parsed as each
//                                         kind of EPG file
// A sample build is printed with the monospace and with the cell font measurer, then the
// names left in the folder.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/screens/guide/measure/gfx_text_measurer.h"
#include "app/screens/guide/model/epg_table.h"
#include "epg/decoder/epg_decode.h"
#include "platform/base/time.h"
#include "tools/epggen/sample_folder.h"

namespace {

using namespace guide;

// Ends without a newline, so the caller finishes the line: Program goes on with its own fields,
// Corpus prints the break itself.
void Title(const CEpgTitle& t) {
  std::printf(" marks=%u text=[%s] words=", t.marks, t.text.c_str());
  for (const auto& w : t.words) std::printf("[%s]", w.c_str());
}

void Program(const CEpgProgram& p) {
  Title(p);
  std::printf(" allDay=%d at=%u:%u height=%u start=[%s] end=[%s] genre=%u detail=[%s] hit=%d\n", p.allDay,
              p.startHour, p.startMinute, p.height, p.start.c_str(), p.end.c_str(), p.genre, p.detail.c_str(), p.hit);
}

// Entries are named by place, not address, so that dumps of two runs can be compared: the
// thirteenth programme of the fourth channel on the first day is "0/3/12". The channel walk of a
// day fills `names` before its slots are printed, and that order has to stay. A slot entry whose
// programme the walk never met prints an empty name, because operator[] adds one.
void Table(const CEpgTable& t) {
  std::map<const CEpgProgram*, std::string> names;
  for (std::size_t d = 0; d < t.GetDayCount(); ++d) {
    const CEpgDay* day = t.GetDayAt(d);
    std::printf("day %s first=%u last=%u channels=%zu\n", day->date.c_str(), day->firstStart, day->lastEnd,
                day->channels.size());
    CEpgIterator it(day);
    it.Begin();
    for (std::size_t c = 0; CEpgChannel* ch = it.GetNext(); ++c) {
      std::printf(" channel [%s] [%s] [%s] %u-%u\n", ch->name.c_str(), ch->numberText.c_str(), ch->stationKey.c_str(),
                  ch->GetFirstStart(), ch->GetLastEnd());
      std::size_t i = 0;
      it.BeginPrograms();
      // The position is tested before each step because the programme returned is dereferenced
      // without a null check.
      for (; it.GetProgramPosition(); ++i) {
        CEpgProgram* p = it.GetNextProgram();
        names[p] = std::to_string(d) + "/" + std::to_string(c) + "/" + std::to_string(i);
        std::printf("  %zu", i);
        Program(*p);
        // Looks the programme up again by its own start minute. Only an empty answer is reported;
        // another programme found at that minute leaves no trace in the dump.
        if (ch->FindProgramAt(p->GetStartMinute()) == nullptr) std::printf("  (not found at its start)\n");
      }
    }
    if (const CEpgDaySlots* slots = t.GetDaySlots(d)) {
      std::printf(" slots %s\n", slots->date.c_str());
      for (const auto& [p, station] : slots->allDay) std::printf("  all day %s [%s]\n", names[p].c_str(), station.c_str());
      for (const CEpgHourSlot* s = slots->GetFirstHourSlot(); s; s = s->GetNext()) {
        std::printf("  hour %u height=%u total=%u end=%u\n", s->GetStart(), s->GetHeight(), s->GetTotalHeight(),
                    s->GetEndMinute());
        for (const auto& cell : s->Cells()) {
          // The station name is printed by its length, so it needs no terminating zero. The offset
          // is asked of the day's first hour slot for the cells of every hour, not of the slot
          // being printed.
          std::printf("   cell [%.*s] offset=%u total=%u:", int(cell.stationName.size()), cell.stationName.data(),
                      slots->GetFirstHourSlot()->GetChannelOffset(cell.stationName), cell.Total());
          for (const auto& e : cell.entries) std::printf(" %u/%u/%s", e.share, e.minutes, names[e.program].c_str());
          std::printf("\n");
        }
      }
    }
  }
  std::printf("keywords");
  for (const auto& k : t.keywords) std::printf(" [%s]", k.c_str());
  std::printf("\ngenres");
  // Position 0 marks the end. The loop has no step of its own: GetNextGenre moves `pos` on.
  for (std::size_t pos = t.GetFirstGenrePosition(); pos != 0;) {
    const CEpgGenre g = t.GetNextGenre(pos);
    std::printf(" %u[%s]", g.code, g.name.c_str());
  }
  std::printf("\ntime table");
  for (const auto& [s, e] : t.timeTable.pairs) std::printf(" %d-%d", s, e);
  std::printf("\n");
  for (const auto& n : GuideChannelNames(t)) std::printf("name [%s] [%s]\n", n.name.c_str(), n.numberText.c_str());
}

// The sample starts from today's date, and the dates are printed, so two dumps compare equal only
// if made on the same day.
int Sample(const std::string& root, int channelCount) {
  setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  epggen::SampleOptions o;
  o.folder = root + "/EPG";
  o.channelTable = root + "/ChTable.dat";
  o.channels = channelCount;
  const SYSTEMTIME now = plat::GetLocalTime();
  o.year = now.wYear;
  o.month = now.wMonth;
  o.day = now.wDay;
  if (epggen::WriteSampleFolder(o) < 0) return 1;
  chtable::CChannelTable channels;
  channels.Load(o.channelTable);
  // Each pass has a new table and a new measurer, so no measured text carries over. The folder is
  // shared: the second build reads it as the first one left it.
  for (bool font : {false, true}) {
    CEpgTable t;
    GfxTextMeasurer cellText;
    t.SetChannelTable(&channels);
    if (font) t.SetMeasurer(&cellText, GuideMetricsForFontSize(1));
    t.searchKeyword = "ニュース";
    t.BuildFolder(o.folder + "/");
    t.RetimeHourSlots();
    std::printf("== build, %s\n", font ? "cell font" : "monospace");
    Table(t);
  }
  // Directory order is unspecified, so the names are sorted to keep the output the same from run
  // to run.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(o.folder)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  std::printf("== left in the folder:");
  for (const auto& n : left) std::printf(" %s", n.c_str());
  std::printf("\n");
  return 0;
}

// Every file goes through every parser whatever its kind, so what a parser makes of a file not
// meant for it is part of the comparison too.
int Corpus(int argc, char** argv) {
  for (int a = 2; a < argc; ++a) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(argv[a]))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      // Braces, because with parentheses this line would declare a function instead of reading the
      // file.
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      std::printf("== %s\n", path.filename().c_str());
      std::string plain;
      const bool decoded = epg::DecodeEpgFile(bytes, &plain);
      // The temporary string behind c_str() lives until printf returns, so the pointer is good for
      // this call only. The parsers below are given the raw bytes, not `plain`.
      std::printf("decoded %d %zu [%s]\n", decoded, plain.size(), decoded ? ParseChannelText(plain).c_str() : "");
      CEpgTimeTable times;
      times.Parse(bytes);
      for (const auto& [s, e] : times.pairs) std::printf(" %d-%d", s, e);
      for (const auto& g : ParseGenres(bytes)) std::printf(" %u[%s]", g.code, g.name.c_str());
      std::printf("\nchannel text [%s]\n", ParseChannelText(bytes).c_str());
      CEpgDetailSet details;
      std::printf("details %d [%s]\n", details.Parse(bytes), details.stationName.c_str());
      for (const auto& d : details.details) {
        std::printf(" %llu", static_cast<unsigned long long>(d.id));
        Title(d.title);
        std::printf("\n");
      }
      // Splits at the first zero byte: from "AB\0CD" the details get "AB" and the channel file
      // "CD". Without a zero byte the channel file gets the whole input, along with the details
      // parsed from the whole input above.
      const std::size_t cut = bytes.find('\0');
      if (cut != std::string::npos) details.Parse(bytes.substr(0, cut));
      CEpgChannelFile f;
      f.Parse(cut == std::string::npos ? bytes : bytes.substr(cut + 1), details, "filler");
      std::printf("programmes %d [%s] [%s]\n", f.readable, f.date.c_str(), f.stationName.c_str());
      for (const auto& p : f.programs) Program(p);
    }
  }
  return 0;
}

}  // namespace

// Exit code 2 means wrong usage, 1 that the sample folder could not be written. "sample" takes
// exactly two arguments, "corpus" at least one folder.
int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "sample" && argc == 4) return Sample(argv[2], std::atoi(argv[3]));
  if (mode == "corpus" && argc > 2) return Corpus(argc, argv);
  std::fprintf(stderr, "usage: epg_table_dump sample ROOT CHANNELS | corpus FOLDER...\n");
  return 2;
}
