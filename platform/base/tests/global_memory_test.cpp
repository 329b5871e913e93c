/*
 * Takes a block through its whole life, from allocation over nested locks to release, then checks
 * that memory from elsewhere is refused.
 */
#include <gtest/gtest.h>

#include "platform/base/global_memory.h"

namespace {

TEST(GlobalMemory, ZeroFilledLockedAndFreed) {
  HGLOBAL h = plat::GlobalAlloc(GHND, 65537);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(plat::GlobalSize(h), 65537u);
  auto* p = static_cast<unsigned char*>(plat::GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (std::size_t i = 0; i < 65537; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_NE(plat::GlobalLock(h), nullptr);
  EXPECT_TRUE(plat::GlobalUnlock(h));   // one lock left
  EXPECT_FALSE(plat::GlobalUnlock(h));  // now unlocked
  EXPECT_EQ(plat::GlobalFree(h), nullptr);
}

TEST(GlobalMemory, RejectsForeignHandles) {
  // The array is large enough for the header's mark to be read, and its zeros do not match it.
  // GlobalFree must hand it back unfreed.
  int notABlock[8] = {};
  EXPECT_EQ(plat::GlobalLock(notABlock), nullptr);
  EXPECT_EQ(plat::GlobalSize(notABlock), 0u);
  EXPECT_EQ(plat::GlobalFree(notABlock), static_cast<HGLOBAL>(notABlock));
  EXPECT_EQ(plat::GlobalLock(nullptr), nullptr);
}

}  // namespace
