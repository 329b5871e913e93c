// The EPG loader is started from the program folder by a bare name only.
#include "app/guide/reserve/epg_loader_start.h"
#include "app/shell/settings/settings_readers.h"
#include "platform/testing/machine_root_fixture.h"

namespace guide {
namespace {

class EpgLoaderStartTest : public plat::testing::MachineRootTest {};

TEST_F(EpgLoaderStartTest, NameFromTheSettingsStaysInTheProgramFolder) {
  EXPECT_EQ(EpgLoaderProgramName(), "MTEPGVBI.exe");
  // A per-user value naming another folder starts nothing.
  for (const char* name : {"..\\..\\bin\\sh", "/bin/true", "sub\\MTEPGVBI.exe"}) {
    ASSERT_TRUE(settings::WriteUserString(settings::kSection, "m_ProgMTEpgVbi", name));
    EXPECT_EQ(EpgLoaderProgramName(), name);
    EXPECT_FALSE(StartEpgLoaderProgram()) << name;
  }
}

}  // namespace
}  // namespace guide
