// What the volume popup sets: the video view container takes the volume it hands over.
#pragma once

class IVolumeTarget {
 public:
  // 0 (silent) up to the popup's range maximum.
  virtual void SetVolume(int volume) = 0;

 protected:
  ~IVolumeTarget() = default;
};
