#include "platform/media/audio_out.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <errno.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/media/media_reader.h"

namespace media {
namespace {
// ALSA prints every step of a failed device search on stderr (eight lines a try on a machine
// without a sound card); the program says it once in its own words instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::atomic<bool> gNoSoundSaid{false};

void SayNoSound() {
  if (!gNoSoundSaid.exchange(true))
    std::fprintf(stderr, "%s: no sound output (%s): music and sound stay silent\n", program_invocation_short_name,
                 SDL_GetError());
}

// The audio subsystem is started once per process and stays up.
bool StartAudio() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    snd_lib_error_set_handler(QuietAlsa);
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  });
  return ok;
}
}  // namespace

AudioOut::~AudioOut() { Close(); }

bool AudioOut::Open() {
  if (device_) return true;
  if (!StartAudio()) {
    SayNoSound();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    SayNoSound();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOut::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void AudioOut::Queue(const std::int16_t* samples, int frames) {
  if (!device_ || frames <= 0) return;
  std::vector<std::int16_t> scaled(samples, samples + std::size_t(frames) * 2);
  for (auto& s : scaled) s = std::int16_t(s * volume_ / 100);
  SDL_QueueAudio(device_, scaled.data(), Uint32(scaled.size() * sizeof(std::int16_t)));
}

void AudioOut::Pause(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}
void AudioOut::Clear() {
  if (device_) SDL_ClearQueuedAudio(device_);
}
std::uint32_t AudioOut::queuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

}  // namespace media
