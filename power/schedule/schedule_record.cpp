#include "power/schedule/schedule_record.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/base/text.h"

namespace wakeup {

std::int32_t Record::Int(std::size_t at) const {
  std::int32_t v;
  std::memcpy(&v, &bytes[at], 4);
  return v;
}

void Record::SetInt(std::size_t at, std::int32_t value) { std::memcpy(&bytes[at], &value, 4); }

SYSTEMTIME Record::Time(std::size_t at) const {
  SYSTEMTIME st;
  static_assert(sizeof st == 16);
  std::memcpy(&st, &bytes[at], 16);
  return st;
}

void Record::SetTime(std::size_t at, const SYSTEMTIME& st) { std::memcpy(&bytes[at], &st, 16); }

namespace {

int Weekday(const SYSTEMTIME& st) { return plat::DayOfWeek(st.wYear, st.wMonth, st.wDay); }  // 0 = Sunday

// The date and day of week of `from`, the time of day of `into`.
void TakeDate(SYSTEMTIME& into, const SYSTEMTIME& from) {
  into.wYear = from.wYear;
  into.wMonth = from.wMonth;
  into.wDay = from.wDay;
  into.wDayOfWeek = WORD(Weekday(from));
}

}  // namespace

int NextOccurrence(const SYSTEMTIME& now, Record& record) {
  const int repeat = record.Int(kRepeatAt);
  const SYSTEMTIME start = record.start();
  if (repeat < kDaily || repeat > kWeekends) return plat::CompareSystemTime(now, start) > 0 ? 1 : 0;
  if (!plat::IsValidSystemTime(start)) return 0;
  const int step = repeat == kWeekly ? 7 : 1;
  SYSTEMTIME d = start;
  while (plat::CompareSystemTime(d, now) < 0) {
    d = plat::AddDays(d, step);
    if (repeat == kWeekdays) {
      while (Weekday(d) == 0 || Weekday(d) == 6) d = plat::AddDays(d, step);
    } else if (repeat == kMondayToSaturday) {
      while (Weekday(d) == 0) d = plat::AddDays(d, step);
    } else if (repeat == kWeekends) {
      while (Weekday(d) != 0 && Weekday(d) != 6) d = plat::AddDays(d, step);
    }
  }
  const std::int64_t shift = plat::SecondsBetween(start, d);
  SYSTEMTIME newStart = start, newEnd = record.end();
  TakeDate(newStart, d);
  if (plat::IsValidSystemTime(newEnd)) TakeDate(newEnd, plat::AddSeconds(newEnd, shift));
  record.SetTime(kStartAt, newStart);
  record.SetTime(kEndAt, newEnd);
  return 0;
}

std::string EntryFileName(const Record& record) {
  SYSTEMTIME s = record.start();
  char name[40];
  std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d%s", s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute,
                s.wSecond, kFileSuffix);
  return name;
}

bool WriteRecordFile(const std::string& path, const Record& record) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::pwrite(fd, record.bytes.data(), kRecordSize, 0) == ssize_t(kRecordSize);
  return ::close(fd) == 0 && ok;
}

void EntryFolder::Write(Record& record) const {
  record.SetInt(kStatusAt, 0);
  record.bytes[kMarkAt] = 1;
  WriteRecordFile(PathOf(record), record);
}

EntryFolder::Created EntryFolder::Create(Record& record) const {
  record.SetInt(kStatusAt, 0);
  record.bytes[kMarkAt] = 1;
  int fd = ::open(PathOf(record).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? Created::kTaken : Created::kFailed;
  bool ok = ::pwrite(fd, record.bytes.data(), kRecordSize, 0) == ssize_t(kRecordSize);
  return ::close(fd) == 0 && ok ? Created::kNew : Created::kFailed;
}

bool EntryFolder::Holds(const Record& record) const {
  int fd = ::open(PathOf(record).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Record held;
  bool whole = ::pread(fd, held.bytes.data(), kRecordSize, 0) == ssize_t(kRecordSize);
  ::close(fd);
  return whole && held.bytes == record.bytes;
}

bool SkipOccurrence(Record& record) {
  const int repeat = record.Int(kRepeatAt);
  const SYSTEMTIME start = record.start();
  if (repeat < kDaily || repeat > kWeekends || !plat::IsValidSystemTime(start)) return false;
  NextOccurrence(plat::AddSeconds(start, 1), record);
  return plat::CompareSystemTime(record.start(), start) > 0;
}

void EntryFolder::Remove(const Record& record) const { ::unlink(PathOf(record).c_str()); }

std::vector<Record> EntryFolder::Load(const SYSTEMTIME& now) const {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder_.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      // The other platform matched "*.wkm" without case.
      if (name.size() > 4 && plat::EqualsNoCase(name.substr(name.size() - 4), kFileSuffix)) names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<Record> records;
  for (const std::string& name : names) {
    const std::string found = folder_ + name;
    int fd = ::open(found.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    Record r;
    bool whole = ::pread(fd, r.bytes.data(), kRecordSize, 0) == ssize_t(kRecordSize);
    ::close(fd);
    if (!whole) continue;
    if (r.bytes[kMarkAt] == 0 && (r.Int(kKindAt) == 1 || r.Int(kKindAt) == 8)) {
      r.SetInt(kRepeatAt, r.Int(kRepeatAt) + 1);
      if (r.Int(kKindAt) == 1) r.SetInt(kConvertedAt, r.Int(kConvertedAt) + 1);
      r.bytes[kMarkAt] = 1;
    }
    const SYSTEMTIME before = r.start();
    if (NextOccurrence(now, r) == 1) {
      ::unlink(found.c_str());  // the file that was found, whatever its name says
      continue;
    }
    const SYSTEMTIME after = r.start();
    if (before.wYear != after.wYear || before.wMonth != after.wMonth || before.wDay != after.wDay) {
      // Rewritten in place, then moved to its new name. A name that another entry's file
      // holds is never replaced: the entry moves on to its next free occurrence. A file there
      // with these very bytes is this entry, moved already by another process.
      bool same = false;
      while (WriteRecordFile(found, r) &&
             ::renameat2(AT_FDCWD, found.c_str(), AT_FDCWD, PathOf(r).c_str(), RENAME_NOREPLACE) != 0 &&
             errno == EEXIST) {
        if ((same = Holds(r))) break;
        if (!SkipOccurrence(r)) break;
      }
      if (same) ::unlink(found.c_str());  // a second copy of its file, found later, is not added
    }
    records.push_back(r);
  }
  return records;
}

}  // namespace wakeup
