// The schedule object: the entries in start order, mirrored in the entry files, each
// stepped through its states around its start time.
#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>

#include "power/schedule/schedule_record.h"

namespace wakeup {

// What the state machine does outside the object; side_programs.h has the real one.
class ScheduleHost {
 public:
  virtual ~ScheduleHost() = default;
  virtual bool IsExplorerRunning() = 0;
  virtual int StartWakeupHelper(int kind) = 0;  // 1: " -getmail"
  virtual void ShowEndMessage(const Record& record, std::int32_t* powerOffRequest) = 0;
  virtual void CloseStartMessage() = 0;
  virtual void CloseEndMessage() = 0;
  virtual void KeepAwake() = 0;
};

class Schedule {
 public:
  // `settingsBlock` is the host's (may be null).
  Schedule(EntryFolder folder, ScheduleHost& host, void* settingsBlock);
  ~Schedule();  // writes every entry back to its file, where that file still is

  void LoadFiles(const SYSTEMTIME& now);

  int AddEntry(Record& record, const SYSTEMTIME& now);
  int CancelEntry(const Record& record);
  void Step(const SYSTEMTIME& now, int* endPhaseMode);

  int CanShutdownNow(const SYSTEMTIME& now);
  int IsWakeupTime(const SYSTEMTIME& time);
  // `after` null: the first entry; its date value 0: whether an entry is active.
  int GetFirstAfter(Record* out, const SYSTEMTIME* after, bool noDate);
  int GetNextAfter(Record* inOut);
  int WalkInOrder(Record* inOut, int mode, int* more);
  int CountAfter(int* count, const SYSTEMTIME* after, bool noDate);
  void SetCheckEndMessage(int check) { checkEndMessage_ = check; }

  // How long a call waits for the schedule lock that another process holds before it answers
  // that it did nothing.
  std::chrono::milliseconds lockWait = std::chrono::seconds(10);

  // For tests: the statuses in list order.
  std::size_t size() const { return entries_.size(); }
  int StatusAt(std::size_t index) const;

 private:
  struct Entry {
    int status = 0;
    Record record;
  };
  class Lock;

  bool Insert(const Record& record);
  bool HasStart(const SYSTEMTIME& start) const;
  void Reinsert(Record& record);
  void SetStatus(Entry& e, int status);
  void StepEntry(Entry& e, const SYSTEMTIME& now);
  int Handle(int status, Entry& e, const SYSTEMTIME& now);
  bool HasActiveEntry() const;
  int NextAfterUnlocked(Record* inOut) const;
  std::int32_t* PowerOffRequest() const;

  EntryFolder folder_;
  ScheduleHost& host_;
  std::uint8_t* settings_;
  std::list<Entry> entries_;
  int endPhaseMode_ = 0;
  int checkEndMessage_ = 0;
};

}  // namespace wakeup
