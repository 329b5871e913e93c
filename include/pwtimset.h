// libPWTIMSET.so: programs, or clears, the time at which the PC's hardware switches itself
// on, through the hardware access device "\\.\TarvoMIO".
//
//   Ordinal 1  SetHardPowerTime
//
// Settings, machine hive "SOFTWARE\MORVANE\VesperScheduler": "MachineType" (DWORD 1-6,
// required), "MachineTest" (DWORD minutes; nonzero: a clearing call programs a power-on
// that many minutes ahead instead and logs it in "MachineTestLog_1_Year" ...
// "MachineTestLog_5_Menute"). Machine type 6 asks MTGTBIOS_GetBiosString for a BIOS type.
#pragma once

#include <cstdint>

extern "C" {

// enable: nonzero sets the power-on time, 0 clears it. date: year in bits 0-15, month in
// bits 16-23, day in bits 24-31. time: hour in bits 0-7, minute in bits 8-15.
// Answers 0 (accepted, or nothing to do), 1 (the device is missing or refused the request),
// 0x10000 (hour above 23, minute above 59, a date that does not exist, or an unknown
// machine or BIOS type), 0x90000 (the settings key or "MachineType" cannot be read).
std::uint32_t SetHardPowerTime(std::int32_t enable, std::uint32_t date, std::uint32_t time);

}  // extern "C"

inline constexpr std::uint32_t kPowerTimeAccepted = 0;
inline constexpr std::uint32_t kPowerTimeDeviceFailed = 1;
inline constexpr std::uint32_t kPowerTimeBadArgument = 0x10000;
inline constexpr std::uint32_t kPowerTimeNoSettings = 0x90000;
