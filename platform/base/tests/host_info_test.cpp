/*
 * Checks host facts against a second source: the kernel release against /proc, and the effective
 * user id against the owner of a file just written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/base/accounts.h"
#include "platform/base/host_info.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using HostInfoTest = plat::testing::MachineRootTest;

TEST_F(HostInfoTest, KernelReleaseIsTheRunningKernels) {
  std::string expected;
  std::getline(std::ifstream("/proc/sys/kernel/osrelease"), expected);
  // An empty read would equal the fallback of value_or and hide a missing release.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(plat::KernelRelease().value_or(""), expected);
}

TEST_F(HostInfoTest, EffectiveUserOwnsTheFilesTheProcessMakes) {
  plat::testing::WriteFile(path("mine"), "x");
  struct stat st;
  ASSERT_EQ(::stat(path("mine").c_str(), &st), 0);
  EXPECT_EQ(plat::EffectiveUserId(), st.st_uid);
}

}  // namespace
