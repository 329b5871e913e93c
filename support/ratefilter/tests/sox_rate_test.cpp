// Real sound through the filter: sox makes WAV files (a different tone on each channel),
// the filter plays them at a rate or with one channel on both, and sox measures the length
// and the pitch of what comes out.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/testing/machine_root_fixture.h"
#include "support/ratefilter/tests/filter_fixture.h"

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  return out;
}

// A value of sox's "stat" report: the number after the line's name and colon.
double Stat(const std::string& text, const std::string& name) {
  const std::size_t at = text.find(name);
  if (at == std::string::npos) return -1;
  const std::size_t colon = text.find(':', at);
  return colon == std::string::npos ? -1 : std::atof(text.c_str() + colon + 1);
}

class SoxRateTest : public plat::testing::MachineRootTest {};

TEST_F(SoxRateTest, LengthAndPitchFollowTheRateAndTheChannelMode) {
  const struct {
    double rate;
    int channels, bits, sampleRate, mode;
    double seconds, left, right;  // expected length and tones
  } cases[] = {
      {2.0, 2, 16, 48000, 1, 0.5, 880, 2000}, {0.5, 2, 16, 48000, 1, 2.0, 220, 500},
      {1.5, 1, 8, 22050, 1, 0.667, 660, 0},   {1.0, 2, 16, 44100, 2, 1.0, 440, 440},
      {1.0, 2, 8, 22050, 3, 1.0, 1000, 1000}, {0.8, 2, 8, 32000, 2, 1.25, 352, 352},
  };
  for (const auto& c : cases) {
    const std::string tag = std::to_string(c.channels) + "ch" + std::to_string(c.bits) + "b" +
                            std::to_string(c.sampleRate) + "x" + std::to_string(c.rate);
    const std::string in = path(tag + "-in.wav"), raw = path(tag + ".raw"), out = path(tag + "-out.wav");
    const std::string encoding = c.bits == 8 ? "unsigned-integer" : "signed-integer";
    const std::string tones = c.channels == 2 ? "sine 440 sine 1000" : "sine 440";
    Shell("sox -n -r " + std::to_string(c.sampleRate) + " -b " + std::to_string(c.bits) + " -e " + encoding + " -c " +
          std::to_string(c.channels) + " '" + in + "' synth 1 " + tones);
    Shell("sox '" + in + "' -t raw '" + raw + "'");
    std::ifstream f(raw, std::ios::binary);
    const std::vector<BYTE> pcm{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    ASSERT_GT(pcm.size(), 1000u) << tag;

    // Samples of about 20 ms, each with its time, as a source delivers them.
    const long chunk = c.sampleRate / 50 * c.channels * c.bits / 8;
    ratetest::Graph g(filters::PcmType(c.channels, c.sampleRate, c.bits), chunk);
    ASSERT_EQ(g.connected, S_OK) << tag;
    std::int32_t mode = c.mode;
    g.filter->Set(PROPSETID_SoundRateChange, 0x1000, nullptr, 0, &mode, 4);
    g.filter->DeliverNewSegment(0, 10000000, c.rate);
    for (std::size_t at = 0, n = 0; at < pcm.size(); at += std::size_t(chunk), ++n) {
      const long len = long(std::min<std::size_t>(std::size_t(chunk), pcm.size() - at));
      ASSERT_EQ(g.Send(pcm.data() + at, len, true, REFERENCE_TIME(n) * 200000, REFERENCE_TIME(n + 1) * 200000), S_OK);
    }
    const auto result = g.sink.All();
    std::ofstream(raw, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(result.data()), std::streamsize(result.size()));
    Shell("sox -t raw -r " + std::to_string(c.sampleRate) + " -e " + encoding + " -b " + std::to_string(c.bits) +
          " -c " + std::to_string(c.channels) + " '" + raw + "' '" + out + "'");
    EXPECT_NEAR(Stat(Shell("sox '" + out + "' -n stat"), "Length (seconds)"), c.seconds, 0.01) << tag;
    // Repeated frames make steps; a low-pass above the tone leaves the tone for sox's estimate.
    auto pitch = [&](int channel, double tone) {
      return Stat(Shell("sox '" + out + "' -n remix " + std::to_string(channel) + " sinc -" +
                        std::to_string(int(tone * 1.6)) + " stat"),
                  "Rough   frequency");
    };
    EXPECT_NEAR(pitch(1, c.left), c.left, c.left * 0.03) << tag;
    if (c.channels == 2) {
      EXPECT_NEAR(pitch(2, c.right), c.right, c.right * 0.03) << tag;
    }
  }
}

}  // namespace
