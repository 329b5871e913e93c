#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/resources/load_scope.h"
#include "platform/resources/resources.h"
#include "platform/testing/machine_root_fixture.h"

namespace plat::res {
namespace {

const BYTE kA[] = {1}, kB[] = {2, 2}, kC[] = {3, 3, 3};

const BitmapEntry kProgramBitmaps[] = {{"LOGO", 0, kA, 1}, {nullptr, 676, kA, 1}};
const StringEntry kProgramStrings[] = {{120, "program"}};
const BitmapEntry kSkinBitmaps[] = {{"LOGO", 0, kB, 2}, {"PLAY_BTN_U", 0, kB, 2}};
const BitmapEntry kSecondBitmaps[] = {{"PLAY_BTN_U", 0, kC, 3}, {"EXTRA", 676, kC, 3}};
const StringEntry kSecondStrings[] = {{120, "second"}, {121, "only here"}};

const Table kProgram{"program", kProgramBitmaps, 2, kProgramStrings, 1};
const Table kSkin{"skin", kSkinBitmaps, 2, nullptr, 0};
const Table kSecond{"second", kSecondBitmaps, 2, kSecondStrings, 2};

class ChainTest : public plat::testing::MachineRootTest {
 protected:
  void TearDown() override {
    SetProgramResources(nullptr);
    LeaveChain(&kSkin);
    LeaveChain(&kSecond);
    MachineRootTest::TearDown();
  }
  static std::size_t SizeOf(const char* name) {
    auto b = FindBitmap(name);
    return b ? b->size : 0;
  }
};

TEST_F(ChainTest, ProgramFirstThenLibrariesInJoiningOrder) {
  JoinChain(&kSkin);
  JoinChain(&kSecond);
  EXPECT_EQ(SizeOf("PLAY_BTN_U"), 2u);  // the skin joined first
  EXPECT_EQ(SizeOf("play_btn_u"), 2u);  // names compare without case
  EXPECT_EQ(SizeOf("EXTRA"), 3u);
  EXPECT_EQ(SizeOf("MISSING"), 0u);
  SetProgramResources(&kProgram);
  EXPECT_EQ(SizeOf("LOGO"), 1u);
  EXPECT_EQ(Chain(), (std::vector<const Table*>{&kProgram, &kSkin, &kSecond}));

  // Every change of the chain counts; a table joining twice or leaving twice changes nothing.
  const unsigned before = ChainGeneration();
  LeaveChain(&kSkin);
  EXPECT_EQ(SizeOf("PLAY_BTN_U"), 3u);
  LeaveChain(&kSkin);
  JoinChain(&kSkin);  // joins again at the end
  JoinChain(&kSkin);
  EXPECT_EQ(SizeOf("PLAY_BTN_U"), 3u);
  EXPECT_EQ(ChainGeneration() - before, 2u);
}

TEST_F(ChainTest, NumbersMatchOnlyNumberedEntries) {
  SetProgramResources(&kProgram);
  JoinChain(&kSecond);
  EXPECT_EQ(SizeOf(MakeIntResource(676)), 1u);
  EXPECT_EQ(SizeOf(MakeIntResource(677)), 0u);
  EXPECT_EQ(SizeOf("676"), 0u);
  EXPECT_EQ(SizeOf(nullptr), 0u);
  SetProgramResources(nullptr);
  EXPECT_EQ(SizeOf(MakeIntResource(676)), 3u);
}

TEST_F(ChainTest, StringsByNumber) {
  JoinChain(&kSecond);
  SetProgramResources(&kProgram);
  EXPECT_STREQ(FindString(120), "program");
  EXPECT_STREQ(FindString(121), "only here");
  EXPECT_EQ(FindString(122), nullptr);
}

// Three "bitmaps" end to end over several pages, in this program's read-only data.
constexpr std::size_t kPart = 5000;
constexpr std::array<BYTE, 3 * kPart> kPattern = [] {
  std::array<BYTE, 3 * kPart> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = BYTE(i * 7 + 1);
  return a;
}();

// Handing back the pages of a module's bitmaps never changes what they read; bitmaps in
// writable memory (a table made at run time) are left alone, where the pages would come back
// as zeros.
TEST(ReleaseBitmapPages, BitmapsReadTheSameAfterwardsAndWritableOnesAreLeftAlone) {
  const std::array<BYTE, 3 * kPart> want = kPattern;
  std::vector<BYTE> heap(kPattern.begin(), kPattern.end());
  for (const BYTE* block : {kPattern.data(), static_cast<const BYTE*>(heap.data())}) {
    const BitmapEntry bitmaps[] = {
        {"A", 0, block, kPart}, {"B", 0, block + kPart, kPart}, {"C", 0, block + 2 * kPart, kPart}};
    const Table table{"pages", bitmaps, 3, nullptr, 0};
    ReleaseBitmapPages(table, block + kPart);
    EXPECT_EQ(std::memcmp(block, want.data(), want.size()), 0) << (block == kPattern.data() ? "read-only" : "heap");
    {
      // In a burst of loads they go back at its end.
      const ImageLoadScope burst;
      ReleaseBitmapPages(table, block);
      ReleaseBitmapPages(table, block + 2 * kPart);
      EXPECT_EQ(std::memcmp(block, want.data(), want.size()), 0);
    }
    EXPECT_EQ(std::memcmp(block, want.data(), want.size()), 0) << (block == kPattern.data() ? "read-only" : "heap");
  }
}

TEST_F(ChainTest, ModuleFolderOfAFunction) {
  std::string folder = ModuleFolderOf(reinterpret_cast<const void*>(&FindString));
  EXPECT_EQ(folder, BuildDir() + "/lib");
}

}  // namespace
}  // namespace plat::res
