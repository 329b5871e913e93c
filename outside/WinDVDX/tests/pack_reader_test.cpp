// The packets of a pack: payloads of video and private stream 1, nothing read past the pack.
#include <gtest/gtest.h>

#include <vector>

#include "outside/WinDVDX/pack_reader.h"

namespace {

constexpr std::size_t kPack = 2048;

// A pack header without stuffing, then nothing but padding up to `length`.
std::vector<std::uint8_t> Pack(std::size_t length = kPack) {
  std::vector<std::uint8_t> p(length, 0xFF);
  const std::uint8_t header[14] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8};
  std::copy(header, header + 14, p.begin());
  return p;
}

// A PES packet at `at`: start code, id, length, two flag bytes, header length, then payload.
void Packet(std::vector<std::uint8_t>& p, std::size_t at, int id, int length, int headerLength) {
  const std::uint8_t bytes[9] = {0, 0, 1, std::uint8_t(id), std::uint8_t(length >> 8), std::uint8_t(length),
                                 0x81, 0x80, std::uint8_t(headerLength)};
  for (std::size_t i = 0; i < 9 && at + i < p.size(); ++i) p[at + i] = bytes[i];
}

TEST(PackReader, PayloadsOfVideoAndPrivateStreamOne) {
  std::vector<std::uint8_t> p = Pack();
  Packet(p, 14, 0xE0, 3 + 5 + 100, 5);  // 5 header bytes, 100 of payload
  Packet(p, 14 + 6 + 108, 0xBD, 3 + 50, 0);
  Packet(p, 14 + 6 + 108 + 6 + 53, 0xC0, 3 + 10, 0);  // MPEG sound: not wanted
  const auto out = windvdx::ReadPack(p.data(), p.size());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].streamId, 0xE0);
  EXPECT_EQ(out[0].data, p.data() + 14 + 9 + 5);
  EXPECT_EQ(out[0].size, 100u);
  EXPECT_EQ(out[1].streamId, 0xBD);
  EXPECT_EQ(out[1].size, 50u);
}

// Lengths from the disc never reach past the pack: each case is a pack whose last packet
// begins near its end. The packs are exactly as long as the data, so a read past them is a
// read past the buffer.
TEST(PackReader, NothingIsReadPastThePack) {
  struct Case {
    const char* what;
    std::size_t at;
    int length, headerLength;
    std::size_t payload;  // what the packet gives
  } cases[] = {
      {"a PES header starting 6 bytes before the end", kPack - 6, 100, 0, 0},
      {"the header-length byte is the last byte", kPack - 9, 100, 0, 0},
      {"a header longer than what is left", kPack - 20, 100, 30, 0},
      {"a packet longer than the pack is cut at its end", kPack - 20, 1000, 0, 11},
      {"a start code cut by the end", kPack - 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> p = Pack();
    Packet(p, 14, 0xBE, int(c.at - 14 - 6), 0);  // padding up to the packet
    Packet(p, c.at, 0xE0, c.length, c.headerLength);
    const auto out = windvdx::ReadPack(p.data(), p.size());
    ASSERT_EQ(out.size(), c.payload ? 1u : 0u) << c.what;
    if (c.payload) {
      EXPECT_EQ(out[0].size, c.payload) << c.what;
      EXPECT_EQ(out[0].data + out[0].size, p.data() + p.size()) << c.what;
    }
  }
}

TEST(PackReader, WhatIsNoPackGivesNothing) {
  std::vector<std::uint8_t> p = Pack();
  EXPECT_TRUE(windvdx::ReadPack(p.data(), 13).empty());
  p[3] = 0xBB;
  EXPECT_TRUE(windvdx::ReadPack(p.data(), p.size()).empty());
  EXPECT_TRUE(windvdx::ReadPack(nullptr, 2048).empty());
}

}  // namespace
