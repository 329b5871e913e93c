// MediaProbe on real program streams made by ffmpeg: the 20 bytes against a table, and the
// stream-information records it reads against what ffprobe reports for the same file.
#include "include/mediaprobe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "outside/M2Edit/m2edit.h"
#include "outside/M2Edit/tests/mpeg_clips.h"
#include "outside/MMaker/mmaker.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

// One generated clip and what MediaProbe must report for it. The rows of kClips fill the members
// in declaration order, so moving a member changes what the numbers in each row mean.
struct Clip {
  const char* name;
  int width, height, sampleRate;
  const char* args;
  // Expected _FORMAT_INFO.
  std::uint8_t kind, chroma420, aspect, size, type;
  // Peak rate for a variable-rate clip: Mpeg2Ac3Vbr4x3 is encoded at 5M with a maximum of 8M and
  // expects 8000000. Mpeg1Mono32k sets no maximum and expects 0x3FFFF * 400 = 104857200, the
  // sequence header's 18-bit rate field with all bits set, in units of 400 bit/s.
  std::uint32_t bitRate;
  // 16-bit PCM at 48 kHz gives 48000 * 16 * 2 = 1536000 bit/s in stereo, which is rate code 14,
  // and 768000 in mono, code 13. The silent clip expects rate 0 but mode 1, since mode number 0
  // also maps to code 1.
  std::uint8_t mode, rate, sampling, hasAudio;
};

const Clip kClips[] = {
    {"Mpeg1VcdCbr", 352, 240, 44100,
     "-c:v mpeg1video -b:v 1150k -minrate 1150k -maxrate 1150k -bufsize 320k "
     "-c:a mp2 -b:a 224k -ac 2 -f mpeg",
     0, 0, 0, 3, 0, 1150000, 1, 8, 1, 0},
    {"Mpeg1Mono32k", 352, 240, 32000, "-c:v mpeg1video -b:v 1M -c:a mp2 -b:a 64k -ac 1 -f mpeg", 0, 0, 0, 3, 0,
     0x3FFFF * 400u, 0, 1, 2, 0},
    {"Mpeg2Full16x9Cbr", 720, 480, 48000,
     "-c:v mpeg2video -b:v 6M -minrate 6M -maxrate 6M -bufsize 1835k -aspect 16:9 "
     "-c:a mp2 -b:a 224k -ac 2 -f vob",
     1, 1, 1, 0, 0, 6000000, 1, 8, 0, 1},
    {"Mpeg2Ac3Vbr4x3", 704, 480, 48000,
     "-c:v mpeg2video -b:v 5M -maxrate 8M -bufsize 1835k -aspect 4:3 -c:a ac3 -b:a 448k -ac 1 -f vob", 1, 1, 0, 1, 1,
     8000000, 0, 12, 0, 1},
    {"Mpeg2HalfD1LpcmStereo", 352, 480, 48000,
     "-c:v mpeg2video -b:v 4M -maxrate 4M -bufsize 1835k -aspect 4:3 -c:a pcm_s16be -ac 2 -f vob", 1, 1, 0, 2, 1,
     4000000, 1, 14, 0, 1},
    {"Mpeg2LpcmMono16x9", 544, 480, 48000,
     "-c:v mpeg2video -b:v 3M -maxrate 3M -bufsize 1835k -aspect 16:9 -c:a pcm_s16be -ac 1 -f vob", 1, 1, 1, 4, 1,
     3000000, 0, 13, 0, 1},
    {"Mpeg2Mp2At44k", 480, 480, 44100,
     "-c:v mpeg2video -b:v 2M -maxrate 2M -bufsize 1835k -aspect 4:3 "
     "-c:a mp2 -b:a 128k -ac 2 -f vob",
     1, 1, 0, 5, 1, 2000000, 1, 5, 1, 1},
    {"Mpeg2Pal576KeepsSizeCode0", 720, 576, 48000,
     "-c:v mpeg2video -b:v 8M -maxrate 9M -bufsize 1835k -aspect 16:9 -c:a mp2 -b:a 192k -ac 2 -f vob", 1, 1, 1, 0, 1,
     9000000, 1, 7, 0, 1},
    {"Mpeg2Chroma422", 720, 480, 48000,
     "-c:v mpeg2video -pix_fmt yuv422p -b:v 8M -maxrate 8M -bufsize 1835k -aspect 4:3 "
     "-c:a mp2 -b:a 256k -ac 2 -f vob",
     1, 0, 0, 0, 1, 8000000, 1, 9, 0, 1},
    {"Mpeg2Silent", 352, 240, 0, "-c:v mpeg2video -b:v 1M -maxrate 1M -bufsize 1835k -aspect 4:3 -f vob", 1, 1, 0, 3, 1,
     1000000, 1, 0, 0, 0},
};

// Googletest finds this by argument type and prints the clip's name in place of the raw bytes of
// the struct.
void PrintTo(const Clip& c, std::ostream* os) { *os << c.name; }

std::string ProbedVideoRate(const std::map<std::string, std::string>& v) {
  auto it = v.find("bit_rate");
  if (it != v.end() && it->second != "N/A") return it->second;
  it = v.find("max_bitrate");  // variable rate: ffprobe gives the header's peak
  return it == v.end() ? "" : it->second;
}

class MediaProbeClips : public plat::testing::MachineRootTest, public ::testing::WithParamInterface<Clip> {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    // Skipping in SetUp keeps the test body from running, so a machine without ffmpeg reports a
    // skip rather than a failure.
    if (!mpegtest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  }
};

TEST_P(MediaProbeClips, MatchesTableAndFfprobe) {
  const Clip& c = GetParam();
  std::string file = path(std::string(c.name) + ".mpg");
  ASSERT_TRUE(mpegtest::MakeClip(file, c.width, c.height, c.sampleRate, c.args));

  _FORMAT_INFO fi;
  // The test compares all 20 bytes and the probe does not write each of them, so the rest must
  // start at zero.
  std::memset(&fi, 0, sizeof fi);
  ASSERT_EQ(MediaProbe(file.c_str(), &fi), 1);
  // The rate is laid out low byte first: 6000000 is 0x005B8D80 and gives 80 8D 5B 00 at offsets 8
  // to 11.
  const std::uint8_t expected[20] = {c.kind,
                                     c.chroma420,
                                     c.aspect,
                                     c.size,
                                     c.type,
                                     0,
                                     0,
                                     0,
                                     std::uint8_t(c.bitRate),
                                     std::uint8_t(c.bitRate >> 8),
                                     std::uint8_t(c.bitRate >> 16),
                                     std::uint8_t(c.bitRate >> 24),
                                     2,
                                     c.mode,
                                     c.rate,
                                     c.sampling,
                                     c.hasAudio,
                                     0,
                                     0,
                                     0};
  const auto* got = reinterpret_cast<const std::uint8_t*>(&fi);
  EXPECT_EQ(std::vector<int>(got, got + 20), std::vector<int>(expected, expected + 20));
  EXPECT_EQ(fi.videoBitRate, c.bitRate);

  // The records the probe condensed, against ffprobe.
  auto video = mpegtest::ProbeStream(file, "v");
  auto audio = mpegtest::ProbeStream(file, "a");
  ASSERT_FALSE(video.empty());
  unsigned width, height, mode;
  std::uint32_t videoRate, audioRate;
  double kHz;
  if (c.kind == 0) {
    EXPECT_EQ(video["codec_name"], "mpeg1video");
    CMMDirect mm;
    _ParaMPEG_Info r{};
    r.size = sizeof r;
    ASSERT_EQ(mm.mmdOpenInputMPEGFile(file.c_str()), 0);
    ASSERT_EQ(mm.mmdGetInputMPEGFileInfo(&r), 0);
    width = r.width, height = r.height, videoRate = r.videoBitRate, mode = r.audioMode;
    audioRate = r.audioBitRate, kHz = r.samplingKHz;
  } else {
    EXPECT_EQ(video["codec_name"], "mpeg2video");
    CM2Direct m2;
    _M2D_StreamInformation r{};
    r.size = sizeof r;
    ASSERT_EQ(m2.M2D_OpenStream(file.c_str()), 0);
    ASSERT_EQ(m2.M2D_GetInfoDetail(&r), 0);
    width = r.width, height = r.height, videoRate = r.videoBitRate, mode = r.audioMode;
    audioRate = r.audioBitRate, kHz = r.samplingKHz;
    // The "?" matches no ratio ffprobe prints, so an aspect code other than 2 or 3 fails.
    EXPECT_EQ(r.aspectRatio == 3 ? "16:9" : r.aspectRatio == 2 ? "4:3" : "?", video["display_aspect_ratio"]);
    EXPECT_EQ(r.chromaFormat == 1 ? "yuv420p" : "yuv422p", video["pix_fmt"]);
    // ffprobe states a bit rate only for a constant-rate MPEG-2 stream.
    EXPECT_EQ(r.constantBitRate == 1, video["bit_rate"] != "N/A");
    EXPECT_EQ(r.hasAudio == 1, !audio.empty());
  }
  EXPECT_EQ(std::to_string(width), video["width"]);
  EXPECT_EQ(std::to_string(height), video["height"]);
  EXPECT_EQ(std::to_string(videoRate), ProbedVideoRate(video));
  if (!audio.empty()) {
    EXPECT_EQ(std::to_string(audioRate), audio["bit_rate"]);
    // Adding 0.5 rounds to the nearest hertz, since a product of kHz and 1000 that lands just
    // below a whole number would otherwise be cut to the one beneath.
    EXPECT_EQ(std::to_string(static_cast<int>(kHz * 1000 + 0.5)), audio["sample_rate"]);
    // Mode 3 is mono. The other modes carry two channels.
    EXPECT_EQ(mode == 3 ? "1" : "2", audio["channels"]);
  }
}

// Names each instance after its clip, so the clip names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clips, MediaProbeClips, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

// Reuses the fixture for its ffmpeg check. The tests on it are TEST_F and have no parameter, so
// GetParam must not be called in them.
class MediaProbeRefuses : public MediaProbeClips {};

// Files that are not MPEG program streams: 0, and the record stays as the caller left it.
TEST_F(MediaProbeRefuses, OtherFilesLeaveTheRecord) {
  std::string wav = path("tone.wav"), jpg = path("card.jpg"), mpg = path("cut.mpg");
  ASSERT_EQ(mpegtest::Run({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=duration=1", wav}), 0);
  ASSERT_EQ(mpegtest::Run({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240",
                           "-frames:v", "1", jpg}),
            0);
  ASSERT_TRUE(mpegtest::MakeClip(mpg, 720, 480, 48000, "-c:v mpeg2video -c:a mp2 -f vob"));
  std::string bytes = plat::testing::ReadFile(mpg);
  // Keeps the file up to the sequence header code 00 00 01 B3 and two bytes more, so the header
  // breaks off inside the picture height. The length 4 is given because the pattern begins with
  // zero bytes.
  plat::testing::WriteFile(mpg, bytes.substr(0, bytes.find(std::string("\0\0\1\xB3", 4)) + 6));
  plat::testing::WriteFile(path("empty.mpg"), "");
  for (const std::string& f : {wav, jpg, mpg, path("empty.mpg"), path("missing.mpg")}) {
    _FORMAT_INFO fi;
    // A fill other than zero exposes a stray write of 0, which a cleared record would hide.
    std::memset(&fi, 0x5A, sizeof fi);
    EXPECT_EQ(MediaProbe(f.c_str(), &fi), 0) << f;
    for (std::size_t i = 0; i < sizeof fi; ++i) EXPECT_EQ(reinterpret_cast<std::uint8_t*>(&fi)[i], 0x5A);
  }
  _FORMAT_INFO fi{};
  EXPECT_EQ(MediaProbe(nullptr, &fi), 0);
  EXPECT_EQ(MediaProbe(wav.c_str(), nullptr), 0);
}

}  // namespace

namespace {

// ffmpeg writes stereo or mono MP2 only: the joint-stereo and dual-channel codes are shown
// on a real stream whose audio frame headers were given those modes.
TEST_F(MediaProbeRefuses, AudioModesFromEditedFrameHeaders) {
  std::string file = path("stereo.mpg");
  ASSERT_TRUE(mpegtest::MakeClip(file, 720, 480, 48000, "-c:v mpeg2video -b:v 4M -c:a mp2 -b:a 224k -ac 2 -f vob"));
  const std::string original = plat::testing::ReadFile(file);
  const std::string sync("\xFF\xFD\xB4", 3);  // MPEG-1 layer II, 224 kbit/s, 48 kHz
  const struct {
    unsigned mode;
    std::uint8_t code;
  } cases[] = {{0, 1}, {1, 1}, {2, 9}, {3, 0}};
  for (const auto& c : cases) {
    std::string bytes = original;
    int frames = 0;
    // The mode is the top two bits of the fourth header byte. The mask 0x3F keeps the lower six
    // and the shift puts the mode in place: mode 2 turns 0x04 into 0x84.
    for (std::size_t at = bytes.find(sync); at != std::string::npos && at + 3 < bytes.size();
         at = bytes.find(sync, at + 1), ++frames)
      bytes[at + 3] = static_cast<char>((bytes[at + 3] & 0x3F) | (c.mode << 6));
    // The clip is plain stereo to begin with, so modes 0 and 1 would give code 1 even if no header
    // had been edited; the count rules that out.
    ASSERT_GT(frames, 10);
    plat::testing::WriteFile(file, bytes);
    _FORMAT_INFO fi{};
    ASSERT_EQ(MediaProbe(file.c_str(), &fi), 1);
    EXPECT_EQ(fi.audioModeCode, c.code) << c.mode;
    EXPECT_EQ(fi.audioRateCode, 8);
  }
}

}  // namespace
