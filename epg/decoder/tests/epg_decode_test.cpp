/*
 * Checks the EPG decoder against files built in memory and the scrambler against hand-worked
 * bytes. MakeFile puts a header before a payload, which is either plain or a zlib stream read from
 * the test data folder, and scrambles it with the same header constants the decoder uses. The
 * decoding tests run each case both through the plain call and through one set of buffers and one
 * output string kept across cases, so anything left over from an earlier file would show. The
 * scrambler tests cover the key's course, its restart at each block and the round trip.
 */
#include "epg/decoder/epg_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "epg/decoder/epg_scramble.h"

namespace {

// A missing or empty fixture is reported by name here, but the test goes on with the empty string.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(EPG_DECODER_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  EXPECT_FALSE(ss.str().empty()) << name;
  return ss.str();
}

// The i / 251 term keeps 256-byte blocks from repeating: byte 0 is 0 while byte 256 is (1792 + 1)
// % 256 = 1.
std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return s;
}

// A file of the given first byte with `flagByte` at the type's header offset and the
// payload after it, scrambled when the first byte says so.
std::string MakeFile(std::uint8_t b0, std::uint8_t flagByte, std::string payload) {
  const std::size_t h = epg::EpgHeaderOffset(b0 >> 4);
  std::string file(h + 24, '\x55');
  file[0] = static_cast<char>(b0);
  // At offset 0 the first byte is also the compression byte, so `flagByte` is left out: 0x10
  // already has a non-zero high nibble and means compressed.
  if (h != 0) file[h] = static_cast<char>(flagByte);
  if (b0 & 0x0F) epg::ScrambleEpgData(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size());
  return file + payload;
}

struct HeaderCase {
  const char* name;
  std::uint8_t b0;
  std::uint8_t flagByte;
  bool zlibPayload;
};

TEST(EpgDecode, HeaderTypesAndFlags) {
  const std::string text = Fixture("text.bin");
  // Only the high nibble of the flag byte decides on compression, hence 0x0F counts as plain and
  // 0x10, 0x20 and 0xF0 all as zlib.
  const HeaderCase cases[] = {
      {"type0 plain", 0x00, 0x00, false},           {"type0 zlib", 0x00, 0x10, true},
      {"type0 scrambled plain", 0x01, 0x00, false}, {"type0 scrambled zlib", 0x01, 0xF0, true},
      {"type1 always zlib", 0x10, 0, true},         {"type1 scrambled", 0x11, 0, true},
      {"type4 plain", 0x40, 0x0F, false},           {"type4 zlib", 0x40, 0x20, true},
      {"type5 scrambled zlib", 0x5F, 0x10, true},   {"type8 zlib", 0x80, 0x10, true},
      {"type7 plain", 0x70, 0x00, false},           {"type15 zlib", 0xF0, 0, true},
  };
  // The same again through one set of caller buffers and one output kept from file to file.
  epg::EpgDecodeBuffers buffers;
  std::string reused;
  for (const auto& c : cases) {
    // Two streams of the same text must decode alike; the plain cases ignore the name and simply
    // run twice.
    for (const char* stream : {"text_l9.zlib", "text_l1_w9.zlib"}) {
      const std::string file = MakeFile(c.b0, c.flagByte, c.zlibPayload ? Fixture(stream) : text);
      std::string out;
      ASSERT_TRUE(epg::DecodeEpgFile(file, &out)) << c.name << " " << stream;
      EXPECT_EQ(out, text) << c.name << " " << stream;
      ASSERT_TRUE(epg::DecodeEpgFile(file, &reused, buffers)) << c.name << " " << stream;
      EXPECT_EQ(reused, text) << c.name << " " << stream;
    }
  }
}

TEST(EpgDecode, HeaderOffsets) {
  // Together the lists hold all 16 values a high nibble can take.
  const unsigned h34[] = {0, 7, 8}, h8[] = {4, 5, 6}, h0[] = {1, 2, 3, 9, 10, 11, 12, 13, 14, 15};
  for (unsigned t : h34) EXPECT_EQ(epg::EpgHeaderOffset(t), 34u) << t;
  for (unsigned t : h8) EXPECT_EQ(epg::EpgHeaderOffset(t), 8u) << t;
  for (unsigned t : h0) EXPECT_EQ(epg::EpgHeaderOffset(t), 0u) << t;
}

TEST(EpgDecode, LimitsAndBadStreams) {
  struct Case {
    const char* name;
    std::string file;
    bool ok;
    // Compared only when `ok` is true.
    std::size_t size;
  } cases[] = {
      {"inflates to exactly 64 KiB", MakeFile(0x10, 0, Fixture("pattern_65536.zlib")), true, 65536},
      {"inflates one byte over", MakeFile(0x10, 0, Fixture("pattern_65537.zlib")), false, 0},
      {"plain payload of 64 KiB", MakeFile(0x00, 0, Pattern(65536)), true, 65536},
      {"plain payload one byte over is refused, not cut", MakeFile(0x00, 0, Pattern(65537)), false, 0},
      {"gzip stream", MakeFile(0x10, 0, Fixture("text.gz")), false, 0},
      {"raw deflate stream", MakeFile(0x10, 0, Fixture("text.deflate")), false, 0},
      {"zlib stream with trailing bytes", MakeFile(0x10, 0, Fixture("text_l9.zlib") + "junk"), true, 960},
      {"truncated zlib stream", MakeFile(0x10, 0, Fixture("text_l9.zlib").substr(0, 20)), false, 0},
      {"empty plain payload", std::string(58, '\0'), true, 0},
      {"one byte 0x10: empty compressed payload", std::string(1, '\x10'), false, 0},
      {"empty file", std::string(), false, 0},
      {"type 0 shorter than its header, flag unread", std::string(10, '\0'), true, 0},
  };
  epg::EpgDecodeBuffers buffers;
  std::string reused;
  for (const auto& c : cases) {
    // The old content shows that a successful decode replaces the output instead of adding to it,
    // even when the result is empty.
    std::string out = "stale";
    EXPECT_EQ(epg::DecodeEpgFile(c.file, &out), c.ok) << c.name;
    // Refused files sit between good ones, so this also checks that a failure does not spoil the
    // buffers for the next file.
    EXPECT_EQ(epg::DecodeEpgFile(c.file, &reused, buffers), c.ok) << c.name << ", caller buffers";
    if (c.ok) {
      EXPECT_EQ(out.size(), c.size) << c.name;
      EXPECT_EQ(reused, out) << c.name << ", caller buffers";
    }
  }
  // The table compares sizes only, so the largest allowed result has its bytes checked here.
  std::string out;
  ASSERT_TRUE(epg::DecodeEpgFile(MakeFile(0x10, 0, Fixture("pattern_65536.zlib")), &out));
  EXPECT_EQ(out, Pattern(65536));
}

TEST(EpgScramble, KeyAdvancesByScrambledByteAndRestartsEveryBlock) {
  // Worked by hand: key 0x1234; out0 = 0x00 ^ 0x12; key = 0x1234 + 0x00 + 0x0101 = 0x1335;
  // out1 = 0x10 ^ 0x13; key = 0x1335 + 0x10 + 0x0101 = 0x1446; out2 = 0xFF ^ 0x14.
  std::uint8_t b[3] = {0x00, 0x10, 0xFF};
  epg::DescrambleEpgData(b, 3, 0x1234, 0x0101);
  EXPECT_EQ(b[0], 0x12);
  EXPECT_EQ(b[1], 0x03);
  EXPECT_EQ(b[2], 0xEB);

  // 300 bytes: one block of 256 and one of 44, the key restarting at byte 256.
  std::string data = Pattern(300);
  // The second block is made a copy of the first one's start, since Pattern itself differs there;
  // equal output then requires the key to restart at byte 256.
  for (std::size_t i = 256; i < 300; ++i) data[i] = data[i - 256];
  epg::DescrambleEpgData(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
  EXPECT_EQ(data.substr(256), data.substr(0, 44));

  // The extreme seeds and addends make the 16-bit key wrap. 700 bytes span two full blocks and 188
  // bytes of a third.
  for (auto [seed, addend] :
       {std::pair<std::uint16_t, std::uint16_t>{0, 0}, {0xFFFF, 0xFFFF}, {epg::kScrambleSeed, epg::kScrambleAddend}}) {
    std::string s = Pattern(700);
    auto* p = reinterpret_cast<std::uint8_t*>(s.data());
    epg::ScrambleEpgData(p, s.size(), seed, addend);
    // Without this check, a scrambler that changed nothing would pass the round trip.
    EXPECT_NE(s, Pattern(700));
    epg::DescrambleEpgData(p, s.size(), seed, addend);
    EXPECT_EQ(s, Pattern(700));
  }
}

}  // namespace
