// The library's C interface over its one schedule object.
#include <cmath>
#include <memory>

#include "include/wakeuptarwend.h"
#include "platform/fs/files.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "power/schedule/side_programs.h"

namespace {

struct Singleton {
  std::unique_ptr<wakeup::SidePrograms> host;
  std::unique_ptr<wakeup::Schedule> schedule;  // goes first: it uses its host to the end
};
Singleton& The() {
  static Singleton* s = new Singleton;
  return *s;
}
wakeup::Schedule* Object() { return The().schedule.get(); }

// Ends the schedule object (writing its entries back) as the library is unloaded or the
// process ends. It is a static object made once the first object has loaded its files, so
// after every piece of platform state the schedule uses: it goes before them.
struct Ender {
  ~Ender() {
    The().schedule.reset();
    The().host.reset();
  }
};

// Days since 1899-12-30 to a local wall-clock time, to the nearest second.
bool ToTime(const OleDate& date, SYSTEMTIME* st) {
  if (!plat::SystemTimeFromOleDate(date.dt, st)) return false;
  if (st->wMilliseconds >= 500) *st = plat::AddSeconds(*st, 1);
  st->wMilliseconds = 0;
  return true;
}

wakeup::Record* AsRecord(void* p) { return static_cast<wakeup::Record*>(p); }

}  // namespace

#define WAKEUP_EXPORT extern "C" __attribute__((visibility("default")))

WAKEUP_EXPORT void* CreateScheduleClass(int, void* settingsBlock) {
  // A previous object is written back and freed first.
  The().schedule.reset();
  std::string folder = wakeup::HostFolder();
  The().host = std::make_unique<wakeup::SidePrograms>(folder);
  The().schedule =
      std::make_unique<wakeup::Schedule>(wakeup::EntryFolder(folder + "TVscd/"), *The().host, settingsBlock);
  The().schedule->LoadFiles(plat::GetLocalTime());
  plat::fs::DeleteFile(
      plat::fs::JoinPath(plat::fs::GetKnownFolder(plat::fs::KnownFolder::CommonAppData), "WakeupArrayFile.dat"));
  static Ender ender;
  return The().schedule.get();
}

WAKEUP_EXPORT int GetCountSchedule(int* count, const OleDate* after) {
  if (!Object()) return 0;
  SYSTEMTIME t{};
  if (after == nullptr) return Object()->CountAfter(count, nullptr, false);
  if (after->dt == 0.0) return Object()->CountAfter(count, &t, true);
  // A date that cannot be converted is an error, never "count them all".
  if (!ToTime(*after, &t)) return 0;
  return Object()->CountAfter(count, &t, false);
}

WAKEUP_EXPORT int GetCountScheduleEx(int* count, const OleDate* after) { return GetCountSchedule(count, after); }

WAKEUP_EXPORT int GetFirstSchedule(void* record, const OleDate* after) {
  if (!Object()) return 0;
  SYSTEMTIME t{};
  if (after == nullptr) return Object()->GetFirstAfter(AsRecord(record), nullptr, false);
  if (after->dt == 0.0) return Object()->GetFirstAfter(AsRecord(record), &t, true);
  if (!ToTime(*after, &t)) return 0;
  return Object()->GetFirstAfter(AsRecord(record), &t, false);
}

WAKEUP_EXPORT int GetNextSchedule(void* record) { return Object() ? Object()->GetNextAfter(AsRecord(record)) : 0; }

WAKEUP_EXPORT int SetSchedule(void* record) {
  return Object() ? Object()->AddEntry(*AsRecord(record), plat::GetLocalTime()) : 0;
}

WAKEUP_EXPORT int CancelSchedule(const void* record) {
  return Object() ? Object()->CancelEntry(*static_cast<const wakeup::Record*>(record)) : 0;
}

WAKEUP_EXPORT int DoForFunction(OleDate now, int, int* endPhaseMode) {
  SYSTEMTIME t;
  if (!Object() || !ToTime(now, &t)) return 0;
  Object()->Step(t, endPhaseMode);
  return 1;
}

WAKEUP_EXPORT int IsEnoughTimeCanShutdown(OleDate now) {
  if (!Object()) return 1;
  // A time that cannot be converted says nothing about the next recording: never a yes.
  SYSTEMTIME t;
  if (!ToTime(now, &t)) return 0;
  return Object()->CanShutdownNow(t);
}

WAKEUP_EXPORT int SetScheduleStatus(int, int) { return Object() ? 1 : 0; }

WAKEUP_EXPORT int IsThisTimeAutoPowerOn(OleDate time, int) {
  SYSTEMTIME t;
  if (!Object() || !ToTime(time, &t)) return 0;
  return Object()->IsWakeupTime(t);
}

WAKEUP_EXPORT int SetScheduleTable(void*) { return 0; }

WAKEUP_EXPORT int GetScheduleSequentially(void* record, int mode, int* more) {
  return Object() ? Object()->WalkInOrder(AsRecord(record), mode, more) : 0;
}

WAKEUP_EXPORT int SetCheckEndMessage(int check) {
  if (!Object()) return 0;
  Object()->SetCheckEndMessage(check);
  return 1;
}
