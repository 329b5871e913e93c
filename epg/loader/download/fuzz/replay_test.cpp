// The fuzz corpus of the data service's list and index readers, replayed under the test
// build's sanitizers.
#include <gtest/gtest.h>

#include "epg/loader/download/fuzz/service_lists_entry.h"
#include "platform/testing/corpus_replay.h"

namespace {

TEST(ServiceListsFuzzCorpus, NoNameLeavesItsFolder) {
  EXPECT_GT(plat::testing::ReplayCorpus(SERVICE_LISTS_CORPUS, epgdl::fuzz::ServiceLists), 0);
}

}  // namespace
