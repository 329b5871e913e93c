// A machine with a channel table and an EPG data folder of hand-made programme files, for
// the recording link's tests. The clock is fixed at 16 December 2026 12:00 local time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/screens/guide/model/epg_folders.h"
#include "outside/chtable/channel_table.h"
#include "platform/base/time.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"
#include "tools/epggen/epg_writer.h"

namespace video::testing {

class EpgFolderTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    epg_ = path("EPG") + "/";
    std::filesystem::create_directories(epg_);
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, guide::kEpgKey, "EPG data", epg_), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, chtable::kChannelKey, "Install Path", path("Channel")),
              ERROR_SUCCESS);
    plat::testing::WriteFile(path("Channel/ChTable.dat"),
                             chtable::ChannelRecord(4, 40, "日本テレビ", 0, 31) +
                                 chtable::ChannelRecord(6, 60, "ＴＢＳテレビ", 0, 32));
    plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2026, 12, 16, 12, 0)));
  }
  void TearDown() override {
    plat::SetTestClock(std::nullopt);
    MachineRootTest::TearDown();
  }
  // The programme file of one station code and day ("261217"), with details by id.
  void Station(const std::string& code, const std::string& yymmdd, const std::string& name,
               const std::vector<epggen::ProgramRecord>& records,
               const std::vector<epggen::DetailRecord>& details = {}) {
    const std::string base = epg_ + code + yymmdd;
    plat::testing::WriteFile(base + ".ept",
                             epggen::EncodeEpgFile(epggen::ProgramFile(yymmdd, name, records), 0, true, true));
    plat::testing::WriteFile(base + ".ep1",
                             epggen::EncodeEpgFile(epggen::DetailFile(name, details), 4, true, true));
  }

  std::string epg_;
};

}  // namespace video::testing
