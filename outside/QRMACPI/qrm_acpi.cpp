// Stand-in driver of the ACPI device "\\.\QRMACPI".
//
// The device is present while the machine root holds "devices/QRMACPI". Each request is
// appended to "devices/QRMACPI.log" as one line (control code, then the input bytes in
// hex: the 20-byte request and, beside it, the argument block). The answer is the content
// of "devices/QRMACPI.answer" (raw bytes, cut to the caller's room); without that file the
// request is refused.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/machine_root.h"
#include "platform/base/win_error.h"
#include "platform/devices/devices.h"

namespace {

std::string DeviceFile() { return plat::MachineRoot() + "/devices/QRMACPI"; }

class QrmAcpi : public plat::devices::Device {
 public:
  bool IoControl(DWORD code, const void* in, std::size_t inSize, void* out, std::size_t outSize,
                 DWORD* returned) override {
    if (returned != nullptr) *returned = 0;
    plat::devices::AppendRequestLog(DeviceFile() + ".log", code, in, inSize);
    std::ifstream answer(DeviceFile() + ".answer", std::ios::binary);
    if (!answer) {
      plat::SetLastError(ERROR_NOT_READY);
      return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(answer)), std::istreambuf_iterator<char>());
    std::size_t n = bytes.size() < outSize ? bytes.size() : outSize;
    if (n > 0) std::memcpy(out, bytes.data(), n);
    if (returned != nullptr) *returned = DWORD(n);
    return true;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) plat::devices::Device* TarvoOpenDevice() {
  std::ifstream present(DeviceFile());
  if (!present) return nullptr;
  return new QrmAcpi();
}
