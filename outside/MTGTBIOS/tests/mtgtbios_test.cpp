// The stand-in answers from the machine hive, with its defaults when nothing is there.
#include <gtest/gtest.h>

#include "outside/MTGTBIOS/mtgtbios.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using MtgtbiosTest = plat::testing::MachineRootTest;

TEST_F(MtgtbiosTest, DefaultsWithoutTheKey) {
  EXPECT_EQ(MTGTBIOS_IsResolutionSwitchAllowed(), 0);
  // No drive is -1 and not 0, because 0 already means drive A:.
  EXPECT_EQ(MTGTBIOS_GetRecordDrive1(), -1);
  EXPECT_EQ(MTGTBIOS_GetRecordDrive2(), -1);
}

TEST_F(MtgtbiosTest, ValuesFromTheMachineHiveByOrdinal) {
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, kMtgtbiosKey, "ResolutionSwitch", 1), ERROR_SUCCESS);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, kMtgtbiosKey, "RecordDrive1", 4), ERROR_SUCCESS);
  // The registry value is unsigned, so -1 is written as 0xFFFFFFFF and must survive the cast back
  // to int.
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, kMtgtbiosKey, "RecordDrive2", 0xFFFFFFFFu), ERROR_SUCCESS);
  // Indexed by ordinal, the highest being 12; an export with a higher ordinal needs a larger
  // array.
  int answers[13] = {};
  for (const MtgtbiosExport* e = MTGTBIOS_Exports; e->ordinal != 0; ++e) answers[e->ordinal] = e->proc();
  EXPECT_EQ(answers[9], 1);
  EXPECT_EQ(answers[10], 4);
  EXPECT_EQ(answers[12], -1);
}

}  // namespace
