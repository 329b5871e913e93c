#include "outside/M2Edit/mpeg_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "outside/M2Edit/m2edit.h"
#include "outside/M2Edit/tests/mpeg_clips.h"
#include "platform/testing/corpus_replay.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using mpeg::AudioInfo;
using mpeg::AudioKind;

const std::uint8_t* U8(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

TEST(MpegAudioHeader, ReadsLayerRateSamplingAndMode) {
  struct Case {
    std::uint8_t b[4];
    unsigned layer;
    std::uint32_t bitRate, sampleRate;
    unsigned mode;
    std::size_t frame;
  } cases[] = {
      {{0xFF, 0xFD, 0xB4, 0x80}, 2, 224000, 48000, 2, 672},  // MPEG-1 II, dual channel
      {{0xFF, 0xFC, 0x40, 0x40}, 2, 64000, 44100, 1, 208},   // joint stereo, 44.1 kHz
      {{0xFF, 0xFD, 0x18, 0xC0}, 2, 32000, 32000, 3, 144},   // mono, 32 kHz
      {{0xFF, 0xFB, 0x90, 0x00}, 3, 128000, 44100, 0, 417},  // layer III
      {{0xFF, 0xFF, 0xE4, 0x00}, 1, 448000, 48000, 0, 448},  // layer I
      {{0xFF, 0xF5, 0x84, 0xC0}, 2, 64000, 24000, 3, 384},   // MPEG-2 lower sampling rate
  };
  for (const Case& c : cases) {
    AudioInfo a;
    std::size_t frame = 0;
    ASSERT_TRUE(mpeg::ParseMpegAudioHeader(c.b, 4, &a, &frame)) << int(c.b[1]);
    EXPECT_EQ(a.kind, AudioKind::kMpeg);
    EXPECT_EQ(a.layer, c.layer);
    EXPECT_EQ(a.bitRate, c.bitRate);
    EXPECT_EQ(a.sampleRate, c.sampleRate);
    EXPECT_EQ(a.mode, c.mode);
    EXPECT_EQ(frame, c.frame);
  }
  const std::uint8_t bad[][4] = {{0xFF, 0xF9, 0xB4, 0}, {0xFF, 0xF9, 0x14, 0},  // reserved layer
                                 {0xFF, 0xFD, 0xF4, 0}, {0xFF, 0xFD, 0xBC, 0},  // rate 15, sr 3
                                 {0xFF, 0xEF, 0xB4, 0}, {0xFE, 0xFD, 0xB4, 0}};
  for (const auto& b : bad) {
    AudioInfo a;
    std::size_t frame = 0;
    EXPECT_FALSE(mpeg::ParseMpegAudioHeader(b, 4, &a, &frame));
  }
  AudioInfo a;
  std::size_t frame = 0;
  EXPECT_FALSE(mpeg::ParseMpegAudioHeader(cases[0].b, 3, &a, &frame));
}

TEST(MpegAudioHeader, Ac3AndLpcm) {
  // AC-3: 48 kHz, 448 kbit/s (frmsizecod 30), bsid 8, acmod 0 (1+1), 1 (mono), 2 (stereo).
  const struct {
    std::uint8_t acmod;
    unsigned mode, channels;
  } ac3[] = {{0, 2, 2}, {1, 3, 1}, {2, 0, 2}, {7, 0, 5}};
  for (auto c : ac3) {
    const std::uint8_t h[7] = {0x0B, 0x77, 0, 0, 30, 8 << 3, std::uint8_t(c.acmod << 5)};
    AudioInfo a;
    ASSERT_TRUE(mpeg::ParseAc3Header(h, 7, &a));
    EXPECT_EQ(a.bitRate, 448000u);
    EXPECT_EQ(a.sampleRate, 48000u);
    EXPECT_EQ(a.mode, c.mode);
    EXPECT_EQ(a.channels, c.channels);
  }
  const std::uint8_t badAc3[7] = {0x0B, 0x77, 0, 0, 0xC0, 8 << 3, 0};  // fscod 3
  AudioInfo a;
  EXPECT_FALSE(mpeg::ParseAc3Header(badAc3, 7, &a));

  // LPCM: 16-bit 48 kHz mono and stereo, 24-bit 96 kHz stereo.
  const struct {
    std::uint8_t b4;
    std::uint32_t rate, bitRate;
    unsigned mode;
  } lpcm[] = {{0x00, 48000, 768000, 3}, {0x01, 48000, 1536000, 0}, {0x91, 96000, 4608000, 0}};
  for (auto c : lpcm) {
    const std::uint8_t h[6] = {1, 0, 4, 0, c.b4, 0x80};
    ASSERT_TRUE(mpeg::ParseLpcmHeader(h, 6, &a));
    EXPECT_EQ(a.sampleRate, c.rate);
    EXPECT_EQ(a.bitRate, c.bitRate);
    EXPECT_EQ(a.mode, c.mode);
  }
  const std::uint8_t badLpcm[6] = {1, 0, 4, 0, 0xC1, 0};  // quantisation 3
  EXPECT_FALSE(mpeg::ParseLpcmHeader(badLpcm, 6, &a));
}

class StreamFileTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    if (!mpegtest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  }
};

// Every prefix of a real stream is read without fault; a prefix without the whole
// sequence header is refused, one with it is read to the same picture values.
TEST_F(StreamFileTest, TruncatedStreamsFailCleanly) {
  std::string file = path("clip.mpg");
  ASSERT_TRUE(
      mpegtest::MakeClip(file, 720, 480, 48000, "-c:v mpeg2video -b:v 4M -aspect 16:9 -c:a mp2 -b:a 192k -f vob"));
  std::string bytes = plat::testing::ReadFile(file);
  mpeg::StreamInfo whole;
  ASSERT_TRUE(mpeg::ParseProgramStream(U8(bytes), bytes.size(), &whole));
  std::size_t seq = bytes.find(std::string("\0\0\1\xB3", 4));
  ASSERT_NE(seq, std::string::npos);
  for (std::size_t n = 0; n < std::min<std::size_t>(bytes.size(), 8192); n += (n < seq + 64 ? 1 : 97)) {
    std::string cut = bytes.substr(0, n);  // its own allocation, so ASan sees any overread
    mpeg::StreamInfo info;
    bool ok = mpeg::ParseProgramStream(U8(cut), cut.size(), &info);
    if (n < seq + 12) {
      EXPECT_FALSE(ok) << n;
    }
    if (ok) {
      EXPECT_EQ(info.width, 720u);
      EXPECT_EQ(info.aspectCode, 3u);
    }
  }

  // Cut in the middle of the sequence header, saved as a file: M2Edit refuses it.
  plat::testing::WriteFile(path("cut.mpg"), bytes.substr(0, seq + 7));
  EXPECT_EQ(M2Edit_QueryMPEGFormat(path("cut.mpg").c_str()), 0);
  CM2Direct direct;
  EXPECT_NE(direct.M2D_OpenStream(path("cut.mpg").c_str()), 0);
  EXPECT_EQ(M2Edit_QueryMPEGFormat(path("missing.mpg").c_str()), 0);
  EXPECT_EQ(M2Edit_QueryMPEGFormat(nullptr), 0);
}

TEST(MpegStream, GarbageIsRefused) {
  std::mt19937 rng(7);
  std::string noise(1 << 16, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  std::string packs;  // pack starts with nothing else: no video
  for (int i = 0; i < 100; ++i) packs += std::string("\0\0\1\xBA\x44\0\4\0\4\1\0\xFF\xAF\xF8", 14);
  std::string endless = std::string("\0\0\1\xBA\x21\0\1\0\1\x80\0\1", 12) + std::string(5000, '\0');
  std::string huge = std::string("\0\0\1\xBA\x21\0\1\0\1\x80\0\1", 12) + std::string("\0\0\1\xE0\xFF\xFF\x0F", 7) +
                     std::string("\0\0\1\xB3", 4);  // packet length beyond the buffer
  for (const std::string& s : {std::string(), noise, packs, endless, huge, std::string("RIFF....WAVEfmt ")}) {
    mpeg::StreamInfo info;
    EXPECT_FALSE(mpeg::ParseProgramStream(U8(s), s.size(), &info));
  }
}

// The fuzzer's corpus, replayed: none of its inputs may fault.
TEST(MpegStream, FuzzCorpusReplays) {
  const int count = plat::testing::ReplayCorpus(MPEG_FUZZ_CORPUS, [](const std::uint8_t* d, std::size_t n) {
    mpeg::StreamInfo info;
    mpeg::ParseProgramStream(d, n, &info);
  });
  EXPECT_GT(count, 0);
}

}  // namespace
