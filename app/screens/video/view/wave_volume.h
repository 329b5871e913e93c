// The wave-out volume the DVD screen saves and the TV and library screens put back, while the
// outside DVD player's digital output (S/PDIF) is on.
#pragma once

#include <functional>
#include <string>

#include "platform/base/win_types.h"

namespace video {

inline constexpr const char* kWaveGetError = "Wave Out Get Volume Error!!";
inline constexpr const char* kWaveSetError = "Wave Out Set Volume Error!!";

class WaveVolume {
 public:
  // Reads device 0's volume; a failure is reported and keeps what was saved.
  void Save(bool spdifOn, const std::function<void(const std::string&)>& report);
  // Writes the saved volume back, a saved 0 too; nothing before the first save.
  void Restore(bool spdifOn, const std::function<void(const std::string&)>& report);
  bool HasSaved() const { return saved_; }
  DWORD Saved() const { return volume_; }

 private:
  DWORD volume_ = 0;
  bool saved_ = false;
};

}  // namespace video
