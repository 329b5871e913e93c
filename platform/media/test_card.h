// The picture and sound a simulated tuner broadcasts: a test card with colour bars, a bar
// that moves with time, the channel's name and the time of day; and a sine tone.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi_types.h"

namespace media {

// Draws the card for `name` (UTF-8) at media time `ms` into the whole canvas; `clock` is the
// "HH:MM:SS" text shown under the name.
void DrawTestCard(gfx::Canvas& out, const std::string& name, std::int64_t ms, const std::string& clock);

// The same card drawn frame after frame: the bars, the band and the name are drawn once per
// name and size, the clock once per text; each frame copies them and adds the moving bar.
class TestCard {
 public:
  TestCard() = default;
  ~TestCard();
  TestCard(const TestCard&) = delete;
  TestCard& operator=(const TestCard&) = delete;

  void Draw(gfx::Canvas& out, const std::string& name, std::int64_t ms, const std::string& clock);

 private:
  gfx::Canvas still_;  // the card without the moving bar
  std::string name_, clock_;
  HFONT font_ = nullptr;
  int fontForHeight_ = 0;
};

// Interleaved signed 16-bit samples of a sine at `hz`, starting at sample index `first`.
void FillTone(std::int16_t* out, int frames, int channels, int rate, double hz, std::int64_t first);

}  // namespace media
