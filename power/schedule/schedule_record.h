// The schedule record and its entry files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/time.h"

namespace wakeup {

inline constexpr std::size_t kRecordSize = 4096;
inline constexpr std::size_t kKindAt = 0, kStartAt = 4, kEndAt = 20, kStatusAt = 548, kRepeatAt = 636,
                             kConvertedAt = 644, kMarkAt = 4095;
inline constexpr const char* kFileSuffix = ".wkm";

enum Repetition { kDaily = 2, kWeekly = 3, kWeekdays = 4, kMondayToSaturday = 5, kWeekends = 6 };

struct Record {
  std::array<std::uint8_t, kRecordSize> bytes{};

  std::int32_t Int(std::size_t at) const;
  void SetInt(std::size_t at, std::int32_t value);
  SYSTEMTIME Time(std::size_t at) const;
  void SetTime(std::size_t at, const SYSTEMTIME& st);
  SYSTEMTIME start() const { return Time(kStartAt); }
  SYSTEMTIME end() const { return Time(kEndAt); }
};

// Moves a repeating entry on to its first occurrence not before `now` (answers 0), or
// answers whether a one-off entry is over (now later than its start).
int NextOccurrence(const SYSTEMTIME& now, Record& record);

// The entry file's name from the start: "YYYYMMDDhhmmss.wkm".
std::string EntryFileName(const Record& record);

// The entry folder (host path ending in '/'); file errors are ignored throughout.
class EntryFolder {
 public:
  explicit EntryFolder(std::string folder) : folder_(std::move(folder)) {}
  const std::string& path() const { return folder_; }
  std::string PathOf(const Record& record) const { return folder_ + EntryFileName(record); }

  // Sets status 0 and the mark, then writes the record over the start of its file.
  void Write(Record& record) const;
  // As Write, but only into the file that is there: an entry whose file is gone (cancelled
  // by another process) is not made again.
  void Update(Record& record) const;
  // As Write, but only into a new file: kTaken when a file already holds that start (another
  // entry, perhaps of another process), kFailed on any other file error.
  enum class Created { kNew, kTaken, kFailed };
  Created Create(Record& record) const;
  // Whether the entry file of the record's start holds exactly its bytes: the same entry,
  // moved on by another process.
  bool Holds(const Record& record) const;
  void Remove(const Record& record) const;
  // Every entry file, read, converted, moved on or deleted as loading does, in name order.
  std::vector<Record> Load(const SYSTEMTIME& now) const;

 private:
  std::string folder_;
};

// Writes the bytes over the start of the file, creating it but never truncating it.
bool WriteRecordFile(const std::string& path, const Record& record);

// Moves a repeating entry on to its occurrence after the one it holds (answers false when it
// cannot move: not repeating, or no valid start).
bool SkipOccurrence(Record& record);

}  // namespace wakeup
