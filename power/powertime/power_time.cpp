/*
 * Turns a power-on time into the device request that suits the machine and sends it. Set unpacks
 * its arguments, settles which values to program, reads the machine type from the registry, has
 * BuildRequest lay out the bytes and hands them to the sender. A request is either twelve bytes of
 * plain binary values with a code for its kind, or twenty bytes with BCD values and an alarm
 * variant under one shared code. The last accepted values and the BIOS type live between calls,
 * guarded by the setter's mutex.
 */
#include "power/powertime/power_time.h"

#include <cstring>

#include "include/pwtimset.h"
#include "platform/base/time.h"
#include "platform/devices/devices.h"
#include "platform/process/library.h"
#include "platform/registry/registry.h"

namespace pwtimset {
namespace {

// Indexed by choice - 1, so the order must match the positive results of ChoiceForBiosType: BIOS
// type 13 gives 5 and so 0x22E050.
constexpr DWORD kPowerTimeCodes[8] = {0x22E020, 0x22E028, 0x22E030, 0x22E034, 0x22E050, 0x22E054, 0x22E05C, 0x22E060};

struct AlarmVariant {
  std::uint8_t flag, register1, yearRegister, register2, register3, register4;
  std::uint16_t control;
};
// Indexed by -choice - 1: machine types 1 to 5 take rows A to E, and BIOS types 5 and 6 reuse A
// and E.
constexpr AlarmVariant kAlarms[5] = {
    {0, 0x55, 0, 0x62, 0x63, 0x45, 0x02FD},     // A
    {0, 0x67, 0, 0x55, 0x56, 0x57, 0x02FD},     // B
    {0, 0x4F, 0, 0x62, 0x63, 0x45, 0x04F3},     // C
    {0, 0x4F, 0, 0x62, 0x63, 0x64, 0x08E7},     // D
    {1, 0x4F, 0x6A, 0x62, 0x63, 0x64, 0x10E7},  // E
};

// Negative: alarm -n (1 = A); positive: power-time kind; 0: none.
int ChoiceForBiosType(int bios) {
  switch (bios) {
    case 1:
    case 3: return 4;
    case 2: return 3;
    case 5: return -1;
    case 6: return -5;
    case 8:
    case 10: return 1;
    case 9:
    case 11: return 2;
    case 13: return 5;
    case 15:
    case 16:
    case 20:
    case 22:
    case 23: return 6;
    case 17:
    case 24: return 7;
    case 19:
    case 21:
    case 25: return 8;
  }
  return 0;
}

// Low byte first whatever the host's byte order: 2005 is 0x07D5 and becomes D5 07.
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

}  // namespace

std::uint16_t ToBcd(int value) { return std::uint16_t((value / 10) * 16 + value % 10); }

bool BuildRequest(int machineType, int biosType, const PowerTime& t, Request* out) {
  int choice = 0;
  if (machineType >= 1 && machineType <= 5) choice = -machineType;
  else if (machineType == 6) choice = ChoiceForBiosType(biosType);
  // Nothing has been written to out yet, so a refused pair leaves it as it was.
  if (choice == 0) return false;
  if (choice > 0) {
    out->code = kPowerTimeCodes[choice - 1];
    // Only ten bytes are filled; the last two travel as zeros.
    out->bytes.assign(12, 0);
    std::uint8_t* b = out->bytes.data();
    Put32(b, std::uint32_t(t.enable));
    Put16(b + 4, std::uint16_t(t.year));
    b[6] = std::uint8_t(t.month);
    b[7] = std::uint8_t(t.day);
    b[8] = std::uint8_t(t.hour);
    b[9] = std::uint8_t(t.minute);
    return true;
  }
  const AlarmVariant& a = kAlarms[-choice - 1];
  out->code = kAlarmCode;
  out->bytes.assign(20, 0);
  std::uint8_t* b = out->bytes.data();
  Put32(b, std::uint32_t(t.enable));
  Put16(b + 4, ToBcd(t.year));
  b[6] = std::uint8_t(ToBcd(t.month));
  b[7] = std::uint8_t(ToBcd(t.day));
  b[8] = std::uint8_t(ToBcd(t.hour));
  b[9] = std::uint8_t(ToBcd(t.minute));
  b[10] = a.flag;
  b[11] = 0x70;
  b[12] = 0x71;
  b[13] = a.register1;
  b[14] = a.yearRegister;
  b[15] = a.register2;
  b[16] = a.register3;
  b[17] = a.register4;
  Put16(b + 18, a.control);
  return true;
}

bool SendToDevice(const Request& request) {
  // Opened anew for each request, so a device that turns up later is found by the next call.
  std::unique_ptr<plat::devices::Device> device = plat::devices::OpenDevice("TarvoMIO");
  if (device == nullptr) return false;
  DWORD returned = 0;
  return device->IoControl(request.code, request.bytes.data(), request.bytes.size(), nullptr, 0, &returned);
}

int AskBiosType() {
  HMODULE library = plat::LoadLibrary("MTGTBIOS.DLL");
  if (library == nullptr) return 0;
  int type = 0;
  // The call has to come before FreeLibrary, as the function's code lives in the library. Without
  // the function the type stays 0, which has no request.
  if (auto fn = reinterpret_cast<int (*)()>(plat::GetProcAddress(library, "MTGTBIOS_GetBiosString"))) type = fn();
  plat::FreeLibrary(library);
  return type;
}

std::uint32_t PowerTimeSetter::Set(std::int32_t enable, std::uint32_t date, std::uint32_t time) {
  // The year is in the low 16 bits of date, then month and day; time has the hour in its low byte,
  // then the minute. So 0x090307D5 and 0x2D07 mean 2005-03-09 07:45.
  PowerTime t{enable,          int(date & 0xFFFF), int((date >> 16) & 0xFF),
              int(date >> 24), int(time & 0xFF),   int((time >> 8) & 0xFF)};
  if (t.hour > 23 || t.minute > 59) return kPowerTimeBadArgument;
  std::lock_guard lock(mu_);
  DWORD testMinutes = 0;
  if (!plat::RegReadDword(HKEY_LOCAL_MACHINE, kSettingsKey, "MachineTest", &testMinutes)) testMinutes = 0;
  bool testing = enable == 0 && testMinutes != 0;
  if (testing) {
    SYSTEMTIME at = plat::AddMinutes(plat::GetLocalTime(), testMinutes);
    t = {1, at.wYear, at.wMonth, at.wDay, at.wHour, at.wMinute};
  } else if (enable != 0) {
    if (t == last_) return kPowerTimeAccepted;
    if (!plat::IsValidDate(t.year, unsigned(t.month), unsigned(t.day))) return kPowerTimeBadArgument;
  } else if (last_.enable == 0) {
    return kPowerTimeAccepted;
  }
  if (testing) {
    const char* names[5] = {"MachineTestLog_1_Year", "MachineTestLog_2_Month", "MachineTestLog_3_Day",
                            "MachineTestLog_4_Hour", "MachineTestLog_5_Menute"};
    const int values[5] = {t.year, t.month, t.day, t.hour, t.minute};
    for (int i = 0; i < 5; ++i) plat::RegWriteDword(HKEY_LOCAL_MACHINE, kSettingsKey, names[i], DWORD(values[i]));
  }
  DWORD machineType = 0;
  if (!plat::RegReadDword(HKEY_LOCAL_MACHINE, kSettingsKey, "MachineType", &machineType)) return kPowerTimeNoSettings;
  // Asked only for type 6 and kept from then on, even when the answer is 0.
  if (machineType == 6 && biosType_ < 0) biosType_ = bios_();
  Request request;
  if (!BuildRequest(int(machineType), biosType_, t, &request)) return kPowerTimeBadArgument;
  if (!send_(request)) return kPowerTimeDeviceFailed;
  last_ = t;  // only what the device accepted counts as programmed
  return kPowerTimeAccepted;
}

}  // namespace pwtimset
