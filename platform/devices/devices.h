// Devices reached by name, as "\\.\NAME" is opened on the other platform. A device's driver
// is a shared library named after the device ("NAME.dll", found as the process layer finds
// libraries) that exports `TarvoOpenDevice`; a device without a driver, or whose driver
// answers none, does not open.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace plat::devices {

// The other platform's CTL_CODE.
constexpr DWORD CtlCode(DWORD deviceType, DWORD function, DWORD method, DWORD access) {
  return (deviceType << 16) | (access << 14) | (function << 2) | method;
}
constexpr DWORD kMethodBuffered = 0;
constexpr DWORD kFileReadWriteAccess = 3;

class Device {
 public:
  virtual ~Device() = default;
  // One control request with an input and an output buffer (either may be empty). False
  // with the last error set when the device refuses it.
  virtual bool IoControl(DWORD code, const void* in, std::size_t inSize, void* out, std::size_t outSize,
                         DWORD* returned) = 0;
};

// Null, with the last error ERROR_FILE_NOT_FOUND, when the device is not present.
std::unique_ptr<Device> OpenDevice(std::string_view name);

// For stand-in drivers: appends one request to a log file as "CODE BYTES" in hex, one line
// per request, so that tests can read what a device was asked.
void AppendRequestLog(const std::string& logFile, DWORD code, const void* in, std::size_t inSize);

}  // namespace plat::devices

// What a driver library exports: a new device, or null when its hardware is absent.
extern "C" typedef plat::devices::Device* (*TarvoOpenDeviceFn)();
