/*
 * Runs the two decoder exports on small files written into a fresh machine root for each test.
 * Input is either a 24-byte header with 0x10 as its first byte and a zlib fixture behind it, or
 * plain zero bytes. MTDCGetEPGGlobal answers with a memory handle and a length, MTDCGetEPG with 1
 * or 0 and an output file, and both results are compared with text.bin.
 */
#include "include/mtdcepg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/machine_root_fixture.h"

namespace {

using plat::testing::ReadFile;
using plat::testing::WriteFile;

class MtdcEpgTest : public plat::testing::MachineRootTest {
 protected:
  std::string Fixture(const std::string& name) { return ReadFile(std::string(EPG_DECODER_TEST_DATA) + "/" + name); }
};

TEST_F(MtdcEpgTest, GlobalBlockIsZeroFilledAndOneByteLonger) {
  const std::string in = path("epg/a.ept");
  // The replace call turns the first of 24 zero bytes into 0x10, so the zlib data starts at offset
  // 24.
  WriteFile(in, std::string(24, '\0').replace(0, 1, "\x10") + Fixture("text_l9.zlib"));
  int len = -1;
  HGLOBAL h = MTDCGetEPGGlobal(in.c_str(), &len);
  ASSERT_NE(h, nullptr);
  const std::string text = Fixture("text.bin");
  ASSERT_EQ(len, static_cast<int>(text.size()));
  EXPECT_EQ(plat::GlobalSize(h), text.size() + 1);
  const char* p = static_cast<const char*>(plat::GlobalLock(h));
  EXPECT_EQ(std::string(p, len), text);
  EXPECT_EQ(p[len], '\0');
  plat::GlobalUnlock(h);
  EXPECT_EQ(plat::GlobalFree(h), nullptr);

  // An empty plain payload: a one-byte block holding zero, length 0.
  WriteFile(in, std::string(58, '\0'));
  // len still holds the first text's size here, so the 0 expected below shows that the call stores
  // the length for an empty payload too.
  h = MTDCGetEPGGlobal(in.c_str(), &len);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(plat::GlobalSize(h), 1u);
  plat::GlobalFree(h);
}

TEST_F(MtdcEpgTest, FailuresLeaveLengthAndNoOutputFile) {
  const std::string in = path("epg/bad.ept"), out = path("epg/out.txt");
  WriteFile(in, std::string(1, '\x10'));
  // The 7 is a marker: a failing call must leave the caller's length as it was.
  int len = 7;
  EXPECT_EQ(MTDCGetEPGGlobal(in.c_str(), &len), nullptr);
  EXPECT_EQ(len, 7);
  EXPECT_EQ(MTDCGetEPG(in.c_str(), out.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(MTDCGetEPGGlobal(path("epg/missing.ept").c_str(), &len), nullptr);
  EXPECT_EQ(MTDCGetEPG(path("epg/missing.ept").c_str(), out.c_str()), 0);
  EXPECT_EQ(MTDCGetEPG(in.c_str(), path("no/such/folder/out.txt").c_str()), 0);
}

TEST_F(MtdcEpgTest, WritesPlainContent) {
  const std::string in = path("epg/a.ept"), out = path("epg/a.txt");
  WriteFile(in, std::string(24, '\0').replace(0, 1, "\x10") + Fixture("text_l1_w9.zlib"));
  WriteFile(out, "older and longer content that must be replaced entirely .......................");
  ASSERT_EQ(MTDCGetEPG(in.c_str(), out.c_str()), 1);
  EXPECT_EQ(ReadFile(out), Fixture("text.bin"));
}

}  // namespace
