/*
 * Writes a sample EPG folder: three fixed tables, then a programme file and a detail file for each
 * station and day, with a channel text for some. Contents are drawn from small tables by a
 * generator with a fixed seed, so a rerun with the same options draws the same programmes. The
 * epg_writer functions lay out and encode the bytes. The first failed write ends the run with -1
 * and leaves the files already written in place.
 */
#include "tools/epggen/sample_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "epg/stations/station_table.h"
#include "outside/chtable/channel_table.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "tools/epggen/epg_writer.h"

namespace epggen {

namespace {

const char* const kShows[] = {"ニュース",
                              "連続ドラマ「春の陽だまり」",
                              "天気予報",
                              "料理の時間",
                              "スポーツ中継 プロ野球",
                              "映画「遠い海の記憶」",
                              "アニメ「ロボット少年ソラ」",
                              "旅番組 温泉めぐり",
                              "クイズ王決定戦",
                              "ドキュメンタリー 森の四季",
                              "音楽の広場",
                              "子ども番組 うたのおにいさん",
                              "深夜劇場",
                              "経済ニュース",
                              "将棋講座",
                              "英会話入門"};
const char* const kPeople[] = {"山田太郎", "佐藤花子",   "鈴木一郎", "高橋ﾐｷ",
                               "田中健",   "伊藤さくら", "渡辺亮",   "中村ゆり"};
// Genre letter, then sub-genre. Each code used here has its row in the KC000001.KCT table below,
// so a new one needs a row there too.
const char kGenres[][3] = {"A0", "B0", "C1", "D0", "E2", "F0", "G1", "H0", "J0"};
const char kMarks[] = "NWBTRS2MFLAVCE";
// In minutes. 30 and 60 stand twice and so come up twice as often as the others.
const int kLengths[] = {30, 60, 15, 90, 45, 120, 60, 30};

// A file that can't be opened leaves the stream failed, the write does nothing, and the answer is
// false.
bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

// Takes minutes from midnight and lets the hours run past 24, as the broadcast day does: 1500
// gives "2500", 1740 gives "2900".
std::string Hhmm(int m) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d%02d", (m / 60) % 100, m % 60);
  return b;
}

}  // namespace

int WriteSampleFolder(const SampleOptions& o) {
  if (o.channels < 0 || o.channels > int(epg::kStationCount)) return -1;  // one station row each
  std::error_code ec;
  // The error code isn't looked at: if the folder can't be made, the first put below fails and the
  // function returns -1.
  std::filesystem::create_directories(o.folder, ec);
  const std::string dir = o.folder + "/";
  int files = 0;
  const auto put = [&](const std::string& name, const std::string& bytes) {
    if (!Write(dir + name, bytes)) return false;
    ++files;
    return true;
  };
  // The time table's three spans run from 0500 to 2900, the same day that the programme loop below
  // fills.
  if (!put("EPG00001.TCT",
           EncodeEpgFile(TimeTableFile({{"0500", "1200"}, {"1200", "1800"}, {"1800", "2900"}}), 1, true, true)) ||
      !put("KC000001.KCT", EncodeEpgFile(GenreFile({{"A*", "ニュース／報道"},
                                                    {"A0", "定時・総合"},
                                                    {"B*", "ドラマ"},
                                                    {"B0", "国内ドラマ"},
                                                    {"C*", "スポーツ"},
                                                    {"C1", "野球"},
                                                    {"D*", "情報／ワイドショー"},
                                                    {"D0", "グルメ・料理"},
                                                    {"E*", "バラエティ"},
                                                    {"E2", "クイズ"},
                                                    {"F*", "映画"},
                                                    {"F0", "邦画"},
                                                    {"G*", "アニメ／特撮"},
                                                    {"G1", "国内アニメ"},
                                                    {"H*", "ドキュメンタリー／教養"},
                                                    {"H0", "自然"},
                                                    {"J*", "趣味／教育"},
                                                    {"J0", "語学"}}),
                                         5, true, true)) ||
      // The service text, delivered in the form of the other files.
      !put("SERVICE.MTT",
           EncodeEpgFile(plat::Utf8ToCp932("番組表データサービス\r\n毎日 4:00 に更新されます。\r\n"), 5, true, true)))
    return -1;

  // A linear congruential generator that wraps at 32 bits. The upper half is used because the low
  // bits of such generators repeat quickly. The first draw is 54236, and 54236 % 8 = 4 picks 45
  // minutes, so the first programme runs from 0500 to 0545. One sequence serves all stations and
  // days: an added or removed draw changes everything after it.
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::string channelTable;
  for (int c = 0; c < o.channels; ++c) {
    // Stations are numbered from 1. The check at the top keeps the index within the table.
    const epg::StationRow* row = epg::StationAt(unsigned(c + 1));
    const std::string station = plat::Cp932ToUtf8(row->stationName);
    channelTable +=
        chtable::ChannelRecord(c + 1, 100 + c, plat::Cp932ToUtf8(row->displayName), c == 0 ? 1 : 0, row->code);
    for (int d = 0; d < o.days; ++d) {
      const SYSTEMTIME day = plat::AddDays(plat::MakeSystemTime(o.year, o.month, o.day), d);
      char yymmdd[16], base[32];
      std::snprintf(yymmdd, sizeof yymmdd, "%02d%02d%02d", day.wYear % 100, day.wMonth, day.wDay);
      // Station code padded to four digits, then the date: code 101 on 1 May 2024 gives
      // "0101240501".
      std::snprintf(base, sizeof base, "%04u%s", unsigned(row->code), yymmdd);
      std::vector<ProgramRecord> programs;
      std::vector<DetailRecord> details;
      // Channels past the 50th go off the air on the last day: a channel text and a filler.
      const bool offAir = c >= 50 && d == o.days - 1;
      // From 05:00 (300) up to 29:00 (1740). Only the start is bounded, so the last programme may
      // end later: 120 minutes from 1725 end at "3045". When off the air the lists stay empty, and
      // the two files hold just their headers.
      for (int m = 300; m < 1740 && !offAir;) {
        const int len = kLengths[next(std::size(kLengths))];
        ProgramRecord r;
        r.start = Hhmm(m);
        r.end = Hhmm(m + len);
        // Unique within a station, as m stays below 10000: day index 2 at 05:00 gives 20300 in the
        // low half. The detail record carries the same id, which ties it to its programme. The
        // files keep 6 bytes of it, so only the low 16 bits of the code get through.
        r.id = (std::uint64_t(row->code) << 32) | std::uint64_t(d * 10000 + m);
        const char* g = kGenres[next(std::size(kGenres))];
        r.genre = g[0];
        r.subGenre = g[1];
        r.titleLine = kShows[next(std::size(kShows))];
        // The -1 leaves out the string's closing NUL, which would otherwise be drawn as a mark.
        if (next(3) == 0) r.titleLine += std::string("\t") + kMarks[next(sizeof kMarks - 1)];
        if (next(4) == 0) r.titleLine += "<!-- 編成メモ --!>";
        r.titleLine += "<CC" + std::string(kPeople[next(std::size(kPeople))]) + " CC>";
        programs.push_back(r);
        details.push_back({r.id, "出演: <PP" + std::string(kPeople[next(std::size(kPeople))]) + ";ﾌﾘｶﾞﾅ PP>" + "<PP" +
                                     kPeople[next(std::size(kPeople))] + " PP> 内容の紹介です。"});
        m += len;
      }
      if (!put(std::string(base) + ".ept", EncodeEpgFile(ProgramFile(yymmdd, station, programs), 0, true, true)) ||
          !put(std::string(base) + ".ep1", EncodeEpgFile(DetailFile(station, details), 4, true, true)))
        return -1;
      if ((c % 5 == 0 || offAir) &&
          !put(std::string(base) + ".ep2",
               EncodeEpgFile(ChannelTextFile(station + " の放送案内\n本日の放送は終了しました"), 8, true, true)))
        return -1;
    }
  }
  // Goes to its own path, not into the folder, and isn't counted in the result.
  if (!o.channelTable.empty() && !Write(o.channelTable, channelTable)) return -1;
  // With the default 40 channels and 8 days: 3 + 40 * 8 * 2 + 8 * 8 = 707.
  return files;
}

}  // namespace epggen
