// libWakeupTarwend.so: the recording and wake-up schedule of a host program, kept as one
// 4,096-byte file per entry in "TVscd/" beside the host's executable.
//
// Exports (plain C; the other platform's ordinals for reference) and their answers when
// no schedule object exists yet:
//    1 CreateScheduleClass       the object
//    2 GetCountSchedule          0      20 GetCountScheduleEx (the same function)
//    3 GetFirstSchedule          0       4 GetNextSchedule     0
//    5 SetSchedule               0       6 CancelSchedule      0
//    7 DoForFunction             0       9 IsEnoughTimeCanShutdown 1
//   10 SetScheduleStatus         0      11 IsThisTimeAutoPowerOn   0
//   12 SetScheduleTable          0      13 GetScheduleSequentially 0
//   14 SetCheckEndMessage        0
//
// Record layout (little-endian): kind i32 @0; start SYSTEMTIME @4 and end SYSTEMTIME @20
// (year, month, day of week, day, hour, minute, second, ms; u16 each); status i32 @548
// (0 in files); repetition i32 @636 (2 daily, 3 weekly, 4 Monday-Friday, 5 Monday-
// Saturday, 6 Saturday and Sunday, else once); conversion count i32 @644; current-format
// mark u8 @4095 (1 in every file written). Every other byte is the caller's and is kept.
// The day of the week written at @8 and @24 counts 0 (Sunday) to 6 (Saturday), as in
// SYSTEMTIME; the library never trusts a stored one, it computes it from the date.
#pragma once

#include <cstdint>

extern "C" {

// An OLE automation date: days since 1899-12-30, the fraction the time of day (for
// negative values it still counts forward from midnight); status 0 means valid. Passed by
// value, 16 bytes.
struct OleDate {
  double dt;
  std::int32_t status;
};

inline constexpr int kScheduleRecordSize = 4096;

void* CreateScheduleClass(int unused, void* settingsBlock);
int GetCountSchedule(int* count, const OleDate* after);
int GetCountScheduleEx(int* count, const OleDate* after);
int GetFirstSchedule(void* record, const OleDate* after);
int GetNextSchedule(void* record);
int SetSchedule(void* record);
int CancelSchedule(const void* record);
int DoForFunction(OleDate now, int unused, int* endPhaseMode);
int IsEnoughTimeCanShutdown(OleDate now);
int SetScheduleStatus(int unused, int status);
int IsThisTimeAutoPowerOn(OleDate time, int unused);
int SetScheduleTable(void* records);
int GetScheduleSequentially(void* record, int mode, int* more);
int SetCheckEndMessage(int check);

}  // extern "C"

// The host's settings block: the 32-bit power-off request (nonzero: switch the PC off
// after the recording) at this byte offset.
inline constexpr int kPowerOffRequestOffset = 16312;
