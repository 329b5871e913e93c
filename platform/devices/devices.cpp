/*
 * Turns a device name into a driver library, calls its exported factory and hands the resulting
 * object to the caller as its owner; a separate helper logs requests as text.
 */
#include "platform/devices/devices.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/base/win_error.h"
#include "platform/process/library.h"

namespace plat::devices {

std::unique_ptr<Device> OpenDevice(std::string_view name) {
  // The driver stays loaded once found: devices may outlive the caller's scope.
  HMODULE driver = plat::LoadLibrary(std::string(name) + ".dll");
  if (driver != nullptr) {
    auto open = reinterpret_cast<TarvoOpenDeviceFn>(plat::GetProcAddress(driver, "TarvoOpenDevice"));
    if (open != nullptr) {
      if (Device* device = open()) return std::unique_ptr<Device>(device);
    }
  }
  // A missing library, a missing export and a factory that answers null all end here with the same
  // error.
  plat::SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

void AppendRequestLog(const std::string& logFile, DWORD code, const void* in, std::size_t inSize) {
  std::ofstream out(logFile, std::ios::app);
  char text[16];
  std::snprintf(text, sizeof text, "%08X ", unsigned(code));
  out << text;
  const auto* bytes = static_cast<const unsigned char*>(in);
  // Code 0x1234 with bytes 0A FF gives "00001234 0AFF"; null input logs the code alone.
  for (std::size_t i = 0; bytes != nullptr && i < inSize; ++i) {
    std::snprintf(text, sizeof text, "%02X", bytes[i]);
    out << text;
  }
  out << '\n';
}

}  // namespace plat::devices
