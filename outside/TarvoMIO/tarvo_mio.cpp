// Stand-in driver of the vendor's hardware access device "\\.\TarvoMIO".
//
// The device is present while the machine root holds "devices/TarvoMIO"; its first word
// says what the device does:
//   record  every request is appended to "devices/TarvoMIO.log" as one line: the control
//           code and the input bytes in hex ("0022E038 01000000...")
//   refuse  requests are logged and then refused
//   rtc     requests are logged, and the power-on time is also written to the real clock
//           alarm /sys/class/rtc/rtc0/wakealarm (never in tests)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/base/machine_root.h"
#include "platform/base/time.h"
#include "platform/base/win_error.h"
#include "platform/devices/devices.h"

namespace {

constexpr DWORD kAlarmCode = 0x22E038;

std::string ConfigFile() { return plat::MachineRoot() + "/devices/TarvoMIO"; }

std::string ReadMode() {
  std::ifstream in(ConfigFile());
  std::string mode;
  if (!(in >> mode)) return in.is_open() ? "record" : "";
  return mode;
}

int FromBcd(unsigned v) { return int((v >> 4) * 10 + (v & 15)); }

// The alarm time of a request, as local time; false for a clearing request.
bool RequestTime(DWORD code, const std::uint8_t* in, std::size_t size, SYSTEMTIME* st) {
  std::uint32_t enable = 0;
  std::memcpy(&enable, in, 4);
  if (enable == 0) return false;
  std::uint16_t year = std::uint16_t(in[4] | in[5] << 8);
  if (code == kAlarmCode && size >= 20) {
    // The year travels as (Y div 10) * 16 + (Y mod 10).
    *st = plat::MakeSystemTime((year >> 4) * 10 + (year & 15), FromBcd(in[6]), FromBcd(in[7]), FromBcd(in[8]),
                               FromBcd(in[9]));
  } else {
    *st = plat::MakeSystemTime(year, in[6], in[7], in[8], in[9]);
  }
  return true;
}

bool WriteWakeAlarm(const std::string& value) {
  const char* path = "/sys/class/rtc/rtc0/wakealarm";
  std::ofstream clear(path);
  clear << "0" << std::flush;  // the clock refuses a new alarm while one is set
  if (value == "0") return static_cast<bool>(clear);
  std::ofstream out(path);
  out << value << std::flush;
  return static_cast<bool>(out);
}

class TarvoMio : public plat::devices::Device {
 public:
  bool IoControl(DWORD code, const void* in, std::size_t inSize, void*, std::size_t, DWORD* returned) override {
    if (returned != nullptr) *returned = 0;
    std::string mode = ReadMode();
    plat::devices::AppendRequestLog(ConfigFile() + ".log", code, in, inSize);
    if (mode == "refuse") return Fail(ERROR_NOT_READY);
    if (inSize < 12 || in == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (mode != "rtc") return true;
    SYSTEMTIME st{};
    if (!RequestTime(code, static_cast<const std::uint8_t*>(in), inSize, &st))
      return WriteWakeAlarm("0") || Fail(ERROR_WRITE_FAULT);
    if (!plat::IsValidSystemTime(st)) return Fail(ERROR_INVALID_PARAMETER);
    return WriteWakeAlarm(std::to_string(plat::UnixFromLocalTime(st))) || Fail(ERROR_WRITE_FAULT);
  }

 private:
  static bool Fail(DWORD error) {
    plat::SetLastError(error);
    return false;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) plat::devices::Device* TarvoOpenDevice() {
  if (ReadMode().empty()) return nullptr;
  return new TarvoMio();
}
