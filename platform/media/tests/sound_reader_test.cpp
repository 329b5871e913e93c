// The sound reader against the full reader, on files FFmpeg's tool makes: the plain sound
// files it takes (WAVE, MP3, MP2, FLAC) give the same samples and about the same length; every other file is left to
// the full reader, which MediaReader::OpenSound falls back to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/codecs.h"
#include "platform/media/media_reader.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

struct Sound {
  std::vector<std::int16_t> samples;  // interleaved stereo at the output rate
  double firstSeconds = -1;
  int units = 0;
};

template <typename Reader>
Sound ReadToTheEnd(Reader& r) {
  Sound s;
  for (media::Decoded u = r.Next(); u.kind != media::Decoded::kEnd; u = r.Next()) {
    if (u.kind != media::Decoded::kSound) continue;
    if (s.units++ == 0) s.firstSeconds = u.seconds;
    s.samples.insert(s.samples.end(), u.sound.begin(), u.sound.end());
  }
  return s;
}

std::unique_ptr<media::codecs::Reader> SoundReader() {
  const media::codecs::Entry* e = media::codecs::LoadSoundReaders();
  return e ? e->makeReader() : nullptr;
}

// Stereo (left and right differ) unless the arguments say otherwise.
constexpr const char* kTwoTones = "aevalsrc=0.5*sin(2*PI*440*t)|0.3*sin(2*PI*660*t)+0.1*sin(2*PI*97*t)";

class SoundReaderTest : public plat::testing::MachineRootTest {
 protected:
  std::string Make(const std::string& name, const std::string& args, double seconds = 1.3,
                   const std::string& source = kTwoTones) {
    const std::string file = path(name);
    const std::string cmd = "ffmpeg -v error -y -f lavfi -i '" + source + ":s=44100:d=" + std::to_string(seconds) +
                            "' " + args + " '" + file + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return file;
  }
};

TEST_F(SoundReaderTest, PlainSoundFilesGiveTheFullReadersSamples) {
  const std::string sixChannels =
      "aevalsrc=0.2*sin(2*PI*300*t)|0.2*sin(2*PI*400*t)|0.2*sin(2*PI*500*t)|"
      "0.2*sin(2*PI*600*t)|0.2*sin(2*PI*70*t)|0.2*sin(2*PI*800*t):c=5.1";
  struct Case {
    const char* name;
    std::string args;
    std::string source = kTwoTones;
    bool id3v2 = false;  // an ID3v2 tag put in front
  } const cases[] = {
      {"s16.wav", "-c:a pcm_s16le"},
      {"u8-mono-22k.wav", "-ac 1 -ar 22050 -c:a pcm_u8"},
      {"s24-48k.wav", "-ar 48000 -c:a pcm_s24le"},
      {"s32.wav", "-c:a pcm_s32le"},
      {"float.wav", "-c:a pcm_f32le"},
      {"double.wav", "-c:a pcm_f64le"},
      {"six-channels.wav", "-c:a pcm_s16le", sixChannels},  // the extensible form, with speakers
      {"cbr.mp3", "-c:a libmp3lame -b:a 128k"},             // ID3v2 tag, information frame, LAME tag
      {"vbr.mp3", "-c:a libmp3lame -q:a 4"},                // its table of contents
      {"bare.mp3", "-c:a libmp3lame -write_xing 0 -id3v2_version 0"},
      {"id3v1.mp3", "-c:a libmp3lame -write_id3v1 1 -metadata title=Song"},
      {"mono-22k.mp3", "-c:a libmp3lame -ac 1 -ar 22050"},  // MPEG-2 layer III
      {"layer2.mp2", "-c:a mp2 -b:a 192k"},
      {"lossless.flac", "-c:a flac"},
      {"tagged-24bit.flac", "-c:a flac -sample_fmt s32", kTwoTones, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Make(c.name, c.args, 1.3, c.source);
    if (c.id3v2) {
      const std::string tag("ID3\x04\0\0\0\0\0\x0a\0\0\0\0\0\0\0\0\0\0", 20);
      plat::testing::WriteFile(file, tag + plat::testing::ReadFile(file));
    }
    media::MediaReader full;
    ASSERT_TRUE(full.Open(file));
    auto sound = SoundReader();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Open(file));
    EXPECT_TRUE(sound->hasAudio());
    EXPECT_FALSE(sound->hasVideo());
    EXPECT_NEAR(sound->duration(), full.duration(), 0.03);
    EXPECT_NEAR(sound->duration(), 1.3, 0.06);
    EXPECT_EQ(sound->fileSize(), full.fileSize());
    const Sound a = ReadToTheEnd(full), b = ReadToTheEnd(*sound);
    ASSERT_GT(a.samples.size(), 48000u * 2);
    EXPECT_EQ(b.firstSeconds, 0);
    EXPECT_EQ(b.samples.size(), a.samples.size());
    EXPECT_TRUE(b.samples == a.samples);
    // Seeking back to the start gives the same again, the encoder's delay skipped again.
    ASSERT_TRUE(sound->Seek(0));
    EXPECT_TRUE(ReadToTheEnd(*sound).samples == b.samples);
  }
}

// A seek lands about where asked, and what follows runs to the end of the file.
TEST_F(SoundReaderTest, ASeekGoesOnFromThere) {
  const struct {
    const char* name;
    const char* args;
    double tolerance;  // a compressed stream is found again at the next whole frame
  } cases[] = {
      {"seek.wav", "-c:a pcm_s16le", 0.0001},
      {"seek-cbr.mp3", "-c:a libmp3lame -b:a 128k", 0.06},
      {"seek-vbr.mp3", "-c:a libmp3lame -q:a 4", 0.06},
      {"seek-bare.mp3", "-c:a libmp3lame -write_xing 0", 0.06},
      {"seek.flac", "-c:a flac", 0.15},  // frames of 4608 samples
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sound = SoundReader();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Open(Make(c.name, c.args, 4.0)));
    ASSERT_TRUE(sound->Seek(2.5));
    const Sound rest = ReadToTheEnd(*sound);
    EXPECT_NEAR(rest.firstSeconds, 2.5, c.tolerance);
    EXPECT_NEAR(double(rest.samples.size()) / 2 / media::kOutputRate, 1.5, c.tolerance + 0.01);
  }
}

// What the sound reader does not take: refused by it, still read by OpenSound (the full
// reader), and a file no reader takes still refused.
TEST_F(SoundReaderTest, OtherFilesGoToTheFullReader) {
  const struct {
    const char* name;
    const char* args;
    bool plays;
  } cases[] = {
      {"windows.wma", "-c:a wmav2", true},
      {"adpcm.wav", "-c:a adpcm_ms", true},
      {"mp3-in.wav", "-c:a libmp3lame", true},
      {"vorbis.ogg", "-c:a libvorbis", true},
      {"aac.m4a", "-c:a aac", true},
      {"bare.aac", "-c:a aac -f adts", true},
      {"not-sound.mp3", nullptr, false},
      {"empty.wav", nullptr, false},
      {"cut.wav", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    if (c.args) {
      file = Make(c.name, c.args);
    } else {
      file = path(c.name);
      const std::string bytes = std::string(c.name) == "cut.wav"     ? std::string("RIFF\x24\0\0\0WAVEfmt ", 16)
                                : std::string(c.name) == "empty.wav" ? std::string()
                                                                     : std::string(4000, '\xFF');
      plat::testing::WriteFile(file, bytes);
    }
    auto sound = SoundReader();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->Open(file));
    media::MediaReader r;
    ASSERT_EQ(r.OpenSound(file), c.plays);
    if (!c.plays) continue;
    EXPECT_NEAR(r.duration(), 1.3, 0.1);
    EXPECT_GT(ReadToTheEnd(r).samples.size(), 48000u * 2);
  }
}

// One reader opened for the sound and then for a film reads the film with the full reader.
TEST_F(SoundReaderTest, AReaderOpenedForSoundThenForAFilmReadsItsPictures) {
  const std::string tune = Make("tune.wav", "-c:a pcm_s16le");
  const std::string film = path("film.mpg");
  const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -t 1 '" + film + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  media::MediaReader r;
  ASSERT_TRUE(r.OpenSound(tune));
  EXPECT_FALSE(r.hasVideo());
  ASSERT_TRUE(r.Open(film));
  EXPECT_TRUE(r.hasVideo());
  EXPECT_EQ(r.width(), 160);
  ASSERT_TRUE(r.OpenSound(tune));
  EXPECT_TRUE(r.hasAudio());
}

}  // namespace
