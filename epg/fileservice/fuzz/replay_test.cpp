// The fuzz corpus of the file service's RPC frames, replayed under the test build's
// sanitizers against a service in the test's machine root.
#include <gtest/gtest.h>

#include "epg/fileservice/fuzz/rpc_frames_entry.h"
#include "platform/testing/corpus_replay.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class RpcFramesFuzzCorpus : public plat::testing::MachineRootTest {};

TEST_F(RpcFramesFuzzCorpus, NothingOutsideTheFolderIsReached) {
  EXPECT_GT(plat::testing::ReplayCorpus(RPC_FRAMES_CORPUS, epg::fuzz::RpcFrame), 0);
}

}  // namespace
