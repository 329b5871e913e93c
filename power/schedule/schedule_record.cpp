/*
 * Stores 4096-byte schedule records in files named after their start time, and moves repeating
 * entries forward as time passes. Load reads the folder in name order, converts unmarked records,
 * lets NextOccurrence drop or advance them, and moves a file when its record's date has changed.
 * The name binds a record to its file, so a new start needs a new name. Other processes work in
 * the same folder, which is why creating, updating and moving look at what is already there.
 */
#include "power/schedule/schedule_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/base/text.h"
#include "platform/base/win_error.h"
#include "platform/fs/files.h"

namespace wakeup {

// memcpy is used because an offset into the byte array need not be aligned for an int32, and a
// pointer cast would break the aliasing rules. `at` must leave 4 bytes inside the record.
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

// Worked out from the date itself, so a stale wDayOfWeek in a stored record cannot upset the
// weekday rules.
int Weekday(const SYSTEMTIME& st) { return plat::DayOfWeek(st.wYear, st.wMonth, st.wDay); }  // 0 = Sunday

// The date and day of week of `from`, the time of day of `into`.
void TakeDate(SYSTEMTIME& into, const SYSTEMTIME& from) {
  into.wYear = from.wYear;
  into.wMonth = from.wMonth;
  into.wDay = from.wDay;
  into.wDayOfWeek = WORD(Weekday(from));
}

std::string_view BytesOf(const Record& record) {
  return {reinterpret_cast<const char*>(record.bytes.data()), kRecordSize};
}

// The record at the start of a file; nullopt when the file is shorter or cannot be read.
std::optional<Record> ReadRecordFile(const std::string& path) {
  std::optional<std::string> bytes = plat::fs::ReadFile(path, kRecordSize);
  if (!bytes || bytes->size() != kRecordSize) return std::nullopt;
  Record record;
  std::memcpy(record.bytes.data(), bytes->data(), kRecordSize);
  return record;
}

}  // namespace

int NextOccurrence(const SYSTEMTIME& now, Record& record) {
  const int repeat = record.Int(kRepeatAt);
  const SYSTEMTIME start = record.start();
  if (repeat < kDaily || repeat > kWeekends) return plat::CompareSystemTime(now, start) > 0 ? 1 : 0;
  if (!plat::IsValidSystemTime(start)) return 0;
  const int step = repeat == kWeekly ? 7 : 1;
  SYSTEMTIME d = start;
  // Weekly from 1 January 2025 10:00, with `now` on 10 January: 8 January is still earlier, so d
  // ends on 15 January. The day filters run only after a step, so a start that is not before `now`
  // keeps its day whatever the repetition.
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
  // The end moves by the same seconds as the start, so an entry across midnight stays whole: 1
  // January 23:00 to 2 January 00:30, moved 7 days (604800 s), ends on 9 January 00:30. Giving the
  // end the start's new date would put it before the start.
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
  // Six WORD fields of at most 5 digits, the 4-character suffix and the terminator need 35 bytes
  // at worst.
  char name[40];
  std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d%s", s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute,
                s.wSecond, kFileSuffix);
  return name;
}

bool WriteRecordFile(const std::string& path, const Record& record) {
  return plat::fs::WriteFileStart(path, BytesOf(record));
}

void EntryFolder::Write(Record& record) const {
  record.SetInt(kStatusAt, 0);
  record.bytes[kMarkAt] = 1;
  WriteRecordFile(PathOf(record), record);
}

void EntryFolder::Update(Record& record) const {
  if (plat::fs::Exists(PathOf(record))) Write(record);
}

EntryFolder::Created EntryFolder::Create(Record& record) const {
  record.SetInt(kStatusAt, 0);
  record.bytes[kMarkAt] = 1;
  if (plat::fs::CreateNewFile(PathOf(record), BytesOf(record))) return Created::kNew;
  // The last error separates a taken name from other failures, so no other call may come between
  // the creation and this read.
  return plat::GetLastError() == DWORD(ERROR_FILE_EXISTS) ? Created::kTaken : Created::kFailed;
}

bool EntryFolder::Holds(const Record& record) const {
  std::optional<Record> held = ReadRecordFile(PathOf(record));
  return held && held->bytes == record.bytes;
}

bool SkipOccurrence(Record& record) {
  const int repeat = record.Int(kRepeatAt);
  const SYSTEMTIME start = record.start();
  if (repeat < kDaily || repeat > kWeekends || !plat::IsValidSystemTime(start)) return false;
  // One second past the start makes the held occurrence count as earlier, which forces at least
  // one step: daily at 20:00:00 is asked for 20:00:01 and lands on the next day.
  NextOccurrence(plat::AddSeconds(start, 1), record);
  return plat::CompareSystemTime(record.start(), start) > 0;
}

void EntryFolder::Remove(const Record& record) const { plat::fs::DeleteFile(PathOf(record)); }

std::vector<Record> EntryFolder::Load(const SYSTEMTIME& now) const {
  std::vector<std::string> names;
  for (const plat::fs::FindEntry& e : plat::fs::FindFiles(folder_ + "*")) {
    const std::string& name = e.name;
    // The other platform matched "*.wkm" without case.
    if (!e.isDirectory && name.size() > 4 && plat::EqualsNoCase(name.substr(name.size() - 4), kFileSuffix))
      names.push_back(name);
  }
  // Zero-padded names sort by start time. The list is complete before the loop moves or deletes
  // files, so a file moved below is not picked up again under a name it gains here.
  std::sort(names.begin(), names.end());
  std::vector<Record> records;
  for (const std::string& name : names) {
    const std::string found = folder_ + name;
    std::optional<Record> read = ReadRecordFile(found);
    if (!read) continue;
    Record r = *read;
    // A zero mark means the repeat value is still one lower than the numbering used here: 1
    // becomes 2, kDaily. Setting the mark stops a second raise once the record has been written
    // back.
    if (r.bytes[kMarkAt] == 0 && (r.Int(kKindAt) == 1 || r.Int(kKindAt) == 8)) {
      r.SetInt(kRepeatAt, r.Int(kRepeatAt) + 1);
      if (r.Int(kKindAt) == 1) r.SetInt(kConvertedAt, r.Int(kConvertedAt) + 1);
      r.bytes[kMarkAt] = 1;
    }
    const SYSTEMTIME before = r.start();
    if (NextOccurrence(now, r) == 1) {
      plat::fs::DeleteFile(found);  // the file that was found, whatever its name says
      continue;
    }
    const SYSTEMTIME after = r.start();
    if (before.wYear != after.wYear || before.wMonth != after.wMonth || before.wDay != after.wDay) {
      // Rewritten in place, then moved to its new name. A name that another entry's file
      // holds is never replaced: the entry moves on to its next free occurrence. A file there
      // with these very bytes is this entry, moved already by another process.
      bool same = false;
      // The loop goes round again only when the new name is taken and the entry could skip ahead.
      // Each round rewrites `found` first, so the file that finally moves holds the start its new
      // name is built from.
      while (WriteRecordFile(found, r) && !plat::fs::MoveFile(found, PathOf(r)) &&
             plat::GetLastError() == DWORD(ERROR_ALREADY_EXISTS)) {
        if ((same = Holds(r))) break;
        if (!SkipOccurrence(r)) break;
      }
      if (same) plat::fs::DeleteFile(found);  // a second copy of its file, found later, is not added
    }
    records.push_back(r);
  }
  return records;
}

}  // namespace wakeup
