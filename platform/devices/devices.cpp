#include "platform/devices/devices.h"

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
  plat::SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

}  // namespace plat::devices
