/*
 * Serves the changer's control requests from a small text file that holds its whole state. Opening
 * the device needs a readable state, and every request reads the file again, so the state outlives
 * the device object and a change made to the file from outside counts from the next request. A
 * refused request sets the last error and returns false.
 */
#include "outside/RamChanger/ram_changer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/base/machine_root.h"
#include "platform/base/win_error.h"
#include "platform/devices/devices.h"

namespace ramchanger {
namespace {

std::string StateFile() { return plat::MachineRoot() + "/devices/RamChanger"; }

bool ReadState(char* letter, int* folderStatus) {
  std::ifstream in(StateFile());
  // Both fields must parse, so an empty or half-written file counts as no changer.
  return static_cast<bool>(in >> *letter >> *folderStatus);
}

bool WriteState(char letter, int folderStatus) {
  std::ofstream out(StateFile(), std::ios::trunc);
  out << letter << ' ' << folderStatus << '\n';
  // Flushed before the test, because a write error may show only when the buffer reaches the file.
  return static_cast<bool>(out.flush());
}

class RamChanger : public plat::devices::Device {
 public:
  bool IoControl(DWORD code, const void* in, std::size_t inSize, void* out, std::size_t outSize,
                 DWORD* returned) override {
    if (returned != nullptr) *returned = 0;
    char letter = 0;
    int status = 0;
    if (!ReadState(&letter, &status)) return Fail(ERROR_NOT_READY);
    switch (code) {
      case kIoctlStatus: {
        if (outSize < kStatusSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::int32_t words[kStatusSize / 4] = {};
        // Setting bit 0x20 makes an ASCII letter lower case, so "E" and "e" both give drive 4.
        words[3] = (letter | 0x20) - 'a';
        std::memcpy(out, words, kStatusSize);
        if (returned != nullptr) *returned = kStatusSize;
        return true;
      }
      case kIoctlGetFolderStatus: {
        if (outSize < 4) return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::int32_t value = status;
        std::memcpy(out, &value, 4);
        if (returned != nullptr) *returned = 4;
        return true;
      }
      case kIoctlSetFolderStatus: {
        std::int32_t value = 0;
        if (inSize < 4) return Fail(ERROR_INVALID_PARAMETER);
        std::memcpy(&value, in, 4);
        if (value != 0 && value != 1) return Fail(ERROR_INVALID_PARAMETER);
        // The letter just read is written back unchanged. Fail returns false, so a failed write
        // both sets the error and refuses the request.
        return WriteState(letter, value) || Fail(ERROR_WRITE_FAULT);
      }
      default: return Fail(ERROR_INVALID_FUNCTION);
    }
  }

 private:
  static bool Fail(DWORD error) {
    plat::SetLastError(error);
    return false;
  }
};

}  // namespace
}  // namespace ramchanger

extern "C" __attribute__((visibility("default"))) plat::devices::Device* TarvoOpenDevice() {
  char letter = 0;
  int status = 0;
  if (!ramchanger::ReadState(&letter, &status)) return nullptr;
  return new ramchanger::RamChanger();
}
