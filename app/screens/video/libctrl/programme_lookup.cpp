/*
 * Answers which programme ran on a channel at a given moment, from a copy of the EPG folder's
 * programmes held in memory. Each lookup takes the lock, compares the folder's signature with the
 * stored one, reloads the copy if they differ, and scans it for the first match. Dates and times
 * are compared as fixed-width digit text, and a moment is also tried as a late hour of the day
 * before, since a programme may run past midnight under its starting date.
 */
#include "app/screens/video/libctrl/programme_lookup.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

#include "app/screens/guide/model/epg_folders.h"
#include "app/screens/guide/model/epg_table.h"
#include "outside/chtable/channel_table.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace video {
namespace {

// What the programmes were read from: every entry of the EPG folder and the channel table
// with its size and write time (to the nanosecond: a file rewritten within a second often
// keeps its size). A lookup lists the folder; it decodes the files only when this changed,
// so a burst of lookups (stop notice, title, end time) reads them once.
std::string FolderSignature(const std::string& folder, const std::string& channelTable) {
  // The folder must end with a separator, because the search pattern is appended to it directly.
  if (folder.empty()) return {};  // never the current directory
  std::string s = folder + '\n';
  const auto add = [&s](const std::string& hostPath) {
    std::error_code error;
    if (hostPath.empty() || !std::filesystem::is_regular_file(hostPath, error)) return;
    const auto size = std::filesystem::file_size(hostPath, error);
    const auto time = std::filesystem::last_write_time(hostPath, error).time_since_epoch().count();
    if (error) return;
    s += hostPath + '\t' + std::to_string(size) + '\t' + std::to_string(time) + '\n';
  };
  const std::string host = plat::fs::ToHostPath(folder);
  for (const auto& e : plat::fs::FindFiles(folder + "*"))
    if (!e.isDirectory) add(host + "/" + e.name);
  if (!channelTable.empty()) add(plat::fs::ToHostPath(channelTable));
  return s;
}

struct ProgrammeSnapshot {
  std::mutex lock;
  std::string signature;
  std::vector<guide::CEpgScanRecord> programmes;
  int loads = 0;

  // The caller must hold `lock`. The signature is stored last, so if loading throws, the old one
  // stays and the next lookup tries again.
  void Refresh() {
    const std::string folder = guide::GetEpgDataFolder();
    const std::string tablePath = chtable::GetChannelTablePath();
    const std::string before = FolderSignature(folder, tablePath);
    // The load count matters for an empty folder name: its signature equals the initial empty one,
    // and the first call must still load.
    if (before == signature && loads > 0) return;
    // Declared before `files`, which is given its address, so the table is destroyed after it.
    chtable::CChannelTable channels;
    if (!tablePath.empty()) channels.Load(tablePath);
    guide::CEpgFileSet files;
    files.SetChannelTable(&channels);
    files.LoadFolder(folder);
    programmes.clear();
    files.BeginProgramScan();
    while (files.NextProgram()) {
      guide::CEpgScanRecord r;
      files.GetCurrentProgram(r);
      files.SkipProgram();
      programmes.push_back(std::move(r));
    }
    ++loads;
    // Taken after the load, which deletes stale files.
    signature = FolderSignature(folder, tablePath);
  }
};

// Created on first use and shared by all callers, which must take its lock.
ProgrammeSnapshot& Snapshot() {
  static ProgrammeSnapshot s;
  return s;
}

std::string Format(const char* format, int a, int b) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

// For 01:30 on 5 March 2024 the keys are day 20240305 with clock 0130, and previous day 20240304
// with late clock 2530.
ProgrammeKeys ProgrammeKeys::Of(int channel, const SYSTEMTIME& t) {
  ProgrammeKeys k;
  k.channelText = guide::NumberText(channel);
  k.day = plat::FormatSystemTime(t, "%Y%m%d");
  k.clock = plat::FormatSystemTime(t, "%H%M");
  k.previousDay = plat::FormatSystemTime(plat::AddDays(t, -1), "%Y%m%d");
  k.lateClock = Format("%02d%02d", t.wHour + 24, t.wMinute);
  return k;
}

// Text order equals time order because the times have four digits. The end is exclusive: at 1900 a
// programme from 1800 to 1900 no longer matches. One listed as 2330 to 2500 on the previous day
// matches 00:30 through the late clock 2430.
bool ProgrammeKeys::Matches(const guide::CEpgScanRecord& r) const {
  if (r.numberText != channelText) return false;
  const std::string& start = r.program.start;
  const std::string& end = r.program.end;
  if (r.date == day && start <= clock && clock < end) return true;
  return r.date == previousDay && start <= lateClock && lateClock < end;
}

// Returns a copy made under the lock, so the caller may keep it while another thread reloads the
// list. If several programmes match, the first in load order wins.
std::optional<guide::CEpgScanRecord> FindProgrammeAt(int channel, const SYSTEMTIME& t) {
  const ProgrammeKeys keys = ProgrammeKeys::Of(channel, t);
  ProgrammeSnapshot& s = Snapshot();
  std::lock_guard lock(s.lock);
  s.Refresh();
  for (const auto& r : s.programmes)
    if (keys.Matches(r)) return r;
  return std::nullopt;
}

// Hours from 24 up belong to the following day: date 20240304 with end 2530 becomes 01:30 on 4
// March, then one day is added, giving 5 March. The checks stop at the first failure, so no number
// is used before it has been parsed.
std::optional<SYSTEMTIME> ProgrammeEndTime(const std::string& date, const std::string& end) {
  int year, month, day, hour, minute;
  if (!guide::Digits(date, 0, 4, &year) || !guide::Digits(date, 4, 2, &month) || !guide::Digits(date, 6, 2, &day) ||
      !guide::Digits(end, 0, 2, &hour) || !guide::Digits(end, 2, 2, &minute) || minute > 59 ||
      !plat::IsValidDate(year, unsigned(month), unsigned(day)))
    return std::nullopt;
  return plat::AddDays(plat::MakeSystemTime(year, month, day, hour % 24, minute), hour / 24);
}

// Counts completed loads, not lookups, and does not trigger a refresh itself.
int ProgrammeFolderLoadCount() {
  ProgrammeSnapshot& s = Snapshot();
  std::lock_guard lock(s.lock);
  return s.loads;
}

}  // namespace video
