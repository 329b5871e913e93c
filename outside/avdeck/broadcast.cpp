/*
 * Turns a tuning key into a name and a signal flag, and turns that result into pictures and sound.
 * Tune's result goes to BroadcastCard, which draws one frame for a given time, and
 * BroadcastEncoder uses a card of its own to write such frames with a matching tone. The encoder
 * must be opened before it is written to, and it takes its position from the number of pictures
 * already written.
 */
#include "outside/avdeck/broadcast.h"

#include <vector>

#include "outside/chtable/channel_table.h"
#include "platform/base/time.h"

namespace avdeck {
namespace {

// Read anew for each lookup, so a changed table file counts from the next tuning on.
chtable::CChannelTable LoadTable() {
  chtable::CChannelTable table;
  table.Load(chtable::GetChannelTablePath());
  return table;
}

std::string Clock(std::int64_t unixSeconds) {
  return plat::FormatSystemTime(plat::LocalTimeFromUnix(unixSeconds), "%H:%M:%S");
}

}  // namespace

Tuned Tune(DWORD channel) {
  Tuned t;
  t.channel = channel;
  // The high word picks the input: 0x40001 gives kind 4 and input number 1.
  const DWORD kind = channel >> 16;
  if (kind == 4 || kind == 5) {
    t.inputKind = int(kind);
    t.signal = true;
    t.name = (kind == 4 ? "ビデオ入力 " : "S映像入力 ") + std::to_string(channel & 0xFFF);
    return t;
  }
  const chtable::CChannelTable table = LoadTable();
  for (const auto& e : table.Entries()) {
    if (e.key == int(channel)) {
      t.name = e.name;
      t.signal = true;
      return t;
    }
  }
  t.name = "チャンネル " + std::to_string(channel);
  return t;
}

// Negative keys are skipped. With keys 10, 20, 30, both 30 and an unknown 99 lead to 10; an empty
// table gives the channel back.
DWORD NextChannelKey(DWORD channel) {
  std::vector<int> keys;
  const chtable::CChannelTable table = LoadTable();
  for (const auto& e : table.Entries())
    if (e.key >= 0) keys.push_back(e.key);
  if (keys.empty()) return channel;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == int(channel)) return DWORD(keys[(i + 1) % keys.size()]);
  return DWORD(keys.front());
}

void BroadcastCard::Draw(gfx::Canvas& out, const Tuned& tuned, std::int64_t ms, std::int64_t unixSeconds) {
  if (!tuned.signal) {
    out.Fill(out.bounds(), 0xFF000000);  // no signal: black, no card
    return;
  }
  // The clock text is formatted once a second, not for each picture; the empty test covers the
  // first draw.
  if (clock_.empty() || unixSeconds != clockSeconds_) {
    clock_ = Clock(unixSeconds);
    clockSeconds_ = unixSeconds;
  }
  card_.Draw(out, tuned.name, ms, clock_);
}

bool BroadcastEncoder::Open(const std::string& hostPath, const media::MpegSettings& s, std::int64_t startMs) {
  startMs_ = startMs;
  picture_.Resize(s.width, s.height);
  return writer_.Open(hostPath, s);
}

// Catches up however late the call is: with start 1000 and now 1100 it writes the pictures at
// 1000, 1040 and 1080 and stops at 1120.
bool BroadcastEncoder::WriteUpTo(std::int64_t nowMs, const Tuned& tuned, std::int64_t unixAtStart) {
  if (!writer_.isOpen()) return false;
  const int rate = writer_.settings().audioRate;
  for (;;) {
    const std::int64_t n = writer_.videoFrames();
    const std::int64_t at = startMs_ + n * kFrameMs;
    if (at >= nowMs) return true;
    card_.Draw(picture_, tuned, at, unixAtStart + (at - startMs_) / 1000);
    if (!writer_.WriteVideo(picture_)) return false;
    // Each picture carries the sound up to the next one (whole samples, no drift).
    const std::int64_t from = n * kFrameMs * rate / 1000, to = (n + 1) * kFrameMs * rate / 1000;
    // Two channels per sample, zeroed first so that a channel without signal gets silence.
    tone_.assign(std::size_t(to - from) * 2, 0);
    // The pitch depends on the channel: 10 % 8 = 2 gives 660 Hz, and the range is 440 to 1210 Hz.
    if (tuned.signal) media::FillTone(tone_.data(), int(to - from), 2, rate, 440.0 + 110 * (tuned.channel % 8), from);
    if (!writer_.WriteAudio(tone_.data(), int(to - from))) return false;
  }
}

bool BroadcastEncoder::Close() { return writer_.Close(); }

}  // namespace avdeck
