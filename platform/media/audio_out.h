// Sound output through SDL2: 16-bit stereo at 48 kHz, queued. Tests run with SDL's dummy
// driver (SDL_AUDIODRIVER=dummy), which consumes the queue without a sound card.
#pragma once

#include <cstdint>

namespace media {

class AudioOut {
 public:
  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  bool Open();  // false when no device can be opened; the rest then does nothing
  void Close();
  bool isOpen() const { return device_ != 0; }
  // volume 0..100; 0 is silence.
  void SetVolume(int volume) { volume_ = volume < 0 ? 0 : volume > 100 ? 100 : volume; }
  int volume() const { return volume_; }
  void Queue(const std::int16_t* interleavedStereo, int frames);
  void Pause(bool paused);
  void Clear();
  std::uint32_t queuedBytes() const;

 private:
  std::uint32_t device_ = 0;
  int volume_ = 100;
};

}  // namespace media
