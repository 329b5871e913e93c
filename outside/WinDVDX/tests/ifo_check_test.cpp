// The information files are checked before the navigation library reads them: the authored
// test disc passes, and each crafted table count or offset is refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "outside/WinDVDX/disc_open.h"
#include "outside/WinDVDX/ifo_check.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void Write(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}
void Set16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
}
// A table's place in the file from the sector pointer at `pointer`.
std::size_t TableAt(const Bytes& b, std::size_t pointer) { return std::size_t(U32(b, pointer)) * 2048; }

class IfoCheckTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    disc_ = fs::path(root()) / "disc";
    fs::create_directories(disc_);
    fs::copy(fs::path(DVD_TEST_DISC) / "VIDEO_TS", disc_ / "VIDEO_TS");
    manager_ = Read(disc_ / "VIDEO_TS" / "VIDEO_TS.IFO");
    titleSet_ = Read(disc_ / "VIDEO_TS" / "VTS_01_0.IFO");
    ASSERT_GE(manager_.size(), 2048u);
    ASSERT_GE(titleSet_.size(), 2048u);
  }
  std::string Check() { return windvdx::CheckVideoTs((disc_ / "VIDEO_TS").string()); }

  fs::path disc_;
  Bytes manager_, titleSet_;
};

TEST_F(IfoCheckTest, TheAuthoredDiscPasses) {
  EXPECT_EQ(Check(), "");
  windvdx::InfoSummary s;
  EXPECT_EQ(windvdx::CheckInfoFile(manager_.data(), manager_.size(), &s), "");
  EXPECT_TRUE(s.isManager);
  ASSERT_EQ(s.titles.size(), 2u);
  EXPECT_EQ(s.titles[1].titleSet, 1);
  EXPECT_EQ(s.titles[1].setTitle, 2);
  EXPECT_EQ(s.titles[1].chapters, 2);
  EXPECT_EQ(windvdx::CheckInfoFile(titleSet_.data(), titleSet_.size(), &s), "");
  EXPECT_EQ(s.chaptersPerTitle, (std::vector<int>{3, 2}));
}

// Each case changes one field of the authored disc's VIDEO_TS.IFO (manager) or
// VTS_01_0.IFO; the check refuses the file and says which table is wrong.
TEST_F(IfoCheckTest, CraftedCountsAndOffsetsAreRefused) {
  struct Case {
    const char* what;
    bool manager;
    std::function<void(Bytes&)> craft;
    const char* says;
  } cases[] = {
      {"a title table whose last byte is 0xFFFFFFFF", true,
       [](Bytes& b) { Set32(b, TableAt(b, 0xC4) + 4, 0xFFFFFFFFu); }, "title table"},
      {"99 titles in a title table of one entry", true,
       [](Bytes& b) { Set16(b, TableAt(b, 0xC4), 99); Set32(b, TableAt(b, 0xC4) + 4, 8 + 12 - 1); }, "title table"},
      {"a title table beyond the file", true, [](Bytes& b) { Set32(b, 0xC4, 0x00FFFFFF); }, "title table"},
      {"no title table", true, [](Bytes& b) { Set32(b, 0xC4, 0); }, "title table"},
      {"a title in title set 7 of 1", true, [](Bytes& b) { b[TableAt(b, 0xC4) + 8 + 6] = 7; }, "title set"},
      {"no title sets", true, [](Bytes& b) { Set16(b, 0x3E, 0); }, "title sets"},
      {"a first-play chain past the file", true, [](Bytes& b) { Set32(b, 0x84, std::uint32_t(b.size()) - 10); },
       "first play"},
      {"a title set attribute table counting 60000 sets", true,
       [](Bytes& b) { Set16(b, TableAt(b, 0xD0), 60000); }, "attribute"},
      {"a cell address table past the file", true,
       [](Bytes& b) { if (U32(b, 0xD8)) Set32(b, TableAt(b, 0xD8) + 4, 0x7FFFFFFF); else Set32(b, 0xD8, 0x7FFF); },
       "cell address"},
      {"no DVD-Video identifier", true, [](Bytes& b) { b[0] = 'X'; }, "no DVD-Video"},
      {"a chapter table counting 99 titles", false,
       [](Bytes& b) { Set16(b, TableAt(b, 0xC8), 99); }, "chapter table"},
      {"a chapter naming program chain 40", false,
       [](Bytes& b) {
         const std::size_t t = TableAt(b, 0xC8);
         Set16(b, t + U32(b, t + 8), 40);
       },
       "program"},
      {"a program chain table whose chain lies past it", false,
       [](Bytes& b) { Set32(b, TableAt(b, 0xCC) + 8 + 4, 0x00100000); }, "program chain"},
      {"a chain with more programs than cells", false,
       [](Bytes& b) {
         const std::size_t t = TableAt(b, 0xCC);
         b[t + U32(b, t + 12) + 2] = 200;
       },
       "program chain"},
      {"a chain's cells past its table", false,
       [](Bytes& b) {
         const std::size_t t = TableAt(b, 0xCC);
         Set16(b, t + U32(b, t + 12) + 0xE8, 0xFFF0);
       },
       "cells"},
      {"a VOBU map ending inside an entry", false,
       [](Bytes& b) { Set32(b, TableAt(b, 0xE4), U32(b, TableAt(b, 0xE4)) - 2); }, "VOBU"},
      {"a title set cut to its first sector", false, [](Bytes& b) { b.resize(2048); }, "outside"},
  };
  for (const Case& c : cases) {
    Bytes b = c.manager ? manager_ : titleSet_;
    c.craft(b);
    const std::string problem = windvdx::CheckInfoFile(b.data(), b.size());
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": \"" << problem << "\"";
    Write(disc_ / "VIDEO_TS" / (c.manager ? "VIDEO_TS.IFO" : "VTS_01_0.IFO"), b);
    const std::string disc = Check();
    EXPECT_EQ(disc.rfind(c.manager ? "VIDEO_TS.IFO: " : "VTS_01_0.IFO: ", 0), 0u) << c.what << ": " << disc;
    Write(disc_ / "VIDEO_TS" / (c.manager ? "VIDEO_TS.IFO" : "VTS_01_0.IFO"), c.manager ? manager_ : titleSet_);
  }
  EXPECT_EQ(Check(), "");
}

// The files are sound each, but the title table asks its title set for more than it has.
TEST_F(IfoCheckTest, TitlesMustFitTheirTitleSet) {
  Bytes b = manager_;
  Set16(b, TableAt(b, 0xC4) + 8 + 12 + 2, 9);  // title 2 claims nine chapters
  Write(disc_ / "VIDEO_TS" / "VIDEO_TS.IFO", b);
  EXPECT_NE(Check().find("chapters"), std::string::npos);
  b = manager_;
  b[TableAt(b, 0xC4) + 8 + 12 + 7] = 3;  // title 2 is title 3 of its set
  Write(disc_ / "VIDEO_TS" / "VIDEO_TS.IFO", b);
  EXPECT_NE(Check(), "");
}

// The backup copies are read when the main file fails, so they are checked too.
TEST_F(IfoCheckTest, ABackupCopyIsCheckedToo) {
  Bytes b = manager_;
  Set32(b, TableAt(b, 0xC4) + 4, 0xFFFFFFFFu);
  Write(disc_ / "VIDEO_TS" / "VIDEO_TS.BUP", b);
  EXPECT_EQ(Check().rfind("VIDEO_TS.BUP: ", 0), 0u);
}

// A sound disc opens without a word from the library; a crafted one is refused with one
// line naming the drive and the reason, said once however often it is tried.
TEST_F(IfoCheckTest, OpeningSaysNothingUnlessTheDiscIsRefused) {
  std::string said;
  testing::internal::CaptureStderr();
  dvdnav_s* nav = windvdx::OpenNavigation('D', disc_.string(), &said);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(nav, nullptr);
  windvdx::CloseNavigation(nav);

  Bytes b = manager_;
  Set32(b, TableAt(b, 0xC4) + 4, 0xFFFFFFFFu);
  Write(disc_ / "VIDEO_TS" / "VIDEO_TS.IFO", b);
  testing::internal::CaptureStderr();
  EXPECT_EQ(windvdx::OpenNavigation('D', disc_.string(), &said), nullptr);
  EXPECT_EQ(windvdx::OpenNavigation('D', disc_.string(), &said), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("WinDVDX: the disc in D: cannot be played: VIDEO_TS.IFO: the title table", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
