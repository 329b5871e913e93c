// The fuzz corpus of the page bounds, replayed under the test build's sanitizers.
#include <gtest/gtest.h>

#include "epg/loader/shell/fuzz/page_bounds_entry.h"
#include "platform/testing/corpus_replay.h"

namespace {

TEST(PageBoundsFuzzCorpus, WhatReachesTheRendererStaysWithinTheBounds) {
  EXPECT_GT(plat::testing::ReplayCorpus(PAGE_BOUNDS_CORPUS, loader::fuzz::PageBounds), 0);
}

}  // namespace
