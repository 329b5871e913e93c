// The requests of the hardware power-on time and the object that decides when to send them.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/base/win_types.h"

namespace pwtimset {

inline constexpr const char* kSettingsKey = "SOFTWARE\\MORVANE\\VesperScheduler";
inline constexpr DWORD kAlarmCode = 0x22E038;

struct PowerTime {
  std::int32_t enable = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  bool operator==(const PowerTime&) const = default;
};

// (value div 10) * 16 + (value mod 10). The alarm request applies it to the four-digit year
// too, so 2005 travels as 0x0C85: the driver expects exactly that.
std::uint16_t ToBcd(int value);

struct Request {
  DWORD code = 0;
  std::vector<std::uint8_t> bytes;
};

// The request for a machine type (1-6) and, for type 6, the BIOS type; false when the
// pair has none.
bool BuildRequest(int machineType, int biosType, const PowerTime& t, Request* out);

// Sends a request to the device; false when it is missing or refuses it.
bool SendToDevice(const Request& request);

// The state of one loaded library: the last programmed values and the BIOS type.
class PowerTimeSetter {
 public:
  using BiosTypeSource = std::function<int()>;
  using Sender = std::function<bool(const Request&)>;
  PowerTimeSetter(BiosTypeSource bios, Sender send) : bios_(std::move(bios)), send_(std::move(send)) {}

  std::uint32_t Set(std::int32_t enable, std::uint32_t date, std::uint32_t time);

 private:
  std::mutex mu_;
  PowerTime last_{-1};
  int biosType_ = -1;
  BiosTypeSource bios_;
  Sender send_;
};

// MTGTBIOS_GetBiosString of the BIOS-string library, loaded by name; 0 when missing.
int AskBiosType();

}  // namespace pwtimset
