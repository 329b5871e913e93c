// Single values: precedence of the machine and per-user stores, the machine writers and
// the write test, the model feature answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/common/settings/tests/settings_fixture.h"

namespace settings {
namespace {

using testing::SettingsTest;
using StoreTest = SettingsTest;

// The three read modes of the record: user (no machine key), both, machine (no section).
struct ModeCase {
  const char* mode;
  // Null leaves the machine store out of the read.
  const char* subKey;
  // Null leaves the per-user store out of the read.
  const char* section;
  // An empty optional means the value is not written at all, which differs from writing 0.
  std::optional<DWORD> machine;
  std::optional<DWORD> user;
  DWORD expected;
};

// Covers each read mode with neither value, one of them and both. The code default 9, the
// machine's 5 and the user's 7 differ, so the result shows which source answered.
TEST_F(StoreTest, DwordPrecedenceInTheThreeModes) {
  const ModeCase cases[] = {
      {"user", nullptr, kSection, std::nullopt, std::nullopt, 9},
      {"user", nullptr, kSection, 5, std::nullopt, 9},
      {"user", nullptr, kSection, std::nullopt, 7, 7},
      {"user", nullptr, kSection, 5, 7, 7},
      {"both", kMachineKey, kSection, std::nullopt, std::nullopt, 9},
      {"both", kMachineKey, kSection, 5, std::nullopt, 5},
      {"both", kMachineKey, kSection, std::nullopt, 7, 7},
      {"both", kMachineKey, kSection, 5, 7, 7},
      {"machine", kMachineKey, nullptr, std::nullopt, std::nullopt, 9},
      {"machine", kMachineKey, nullptr, 5, std::nullopt, 5},
      {"machine", kMachineKey, nullptr, std::nullopt, 7, 9},
      {"machine", kMachineKey, nullptr, 5, 7, 5},
  };
  int n = 0;
  for (const ModeCase& c : cases) {
    // A fresh name for each row keeps values seeded by earlier rows out of later ones, since the
    // whole table runs on one machine root.
    std::string name = "m_Case" + std::to_string(n++);
    if (c.machine) MachineDword(name.c_str(), *c.machine);
    if (c.user) UserDword(name.c_str(), *c.user);
    EXPECT_EQ(GetRegDword(c.subKey, c.section, name.c_str(), 9), c.expected) << c.mode << " " << name;
  }
  // A null name gives the default instead of failing.
  EXPECT_EQ(GetRegDword(kMachineKey, kSection, nullptr, 9), 9u);
}

TEST_F(StoreTest, StringPrecedenceInTheThreeModes) {
  MachineText("m_Both", "machine");
  UserText("m_Both", "user");
  MachineText("m_MachineOnly", "machine");
  UserText("m_UserOnly", "user");
  // Despite its name, m_UserOnly is seeded in the machine store too, so the per-user read below
  // has a value to pass over.
  MachineText("m_UserOnly", "machine");
  EXPECT_EQ(GetRegString(kMachineKey, kSection, "m_Both", "code"), "user");
  EXPECT_EQ(GetRegString(kMachineKey, kSection, "m_MachineOnly", "code"), "machine");
  EXPECT_EQ(GetRegString(kMachineKey, nullptr, "m_Both", "code"), "machine");
  EXPECT_EQ(GetRegString(nullptr, kSection, "m_MachineOnly", "code"), "code");
  EXPECT_EQ(GetRegString(nullptr, kSection, "m_UserOnly", "code"), "user");
  EXPECT_EQ(GetRegString(kMachineKey, kSection, "m_Missing", "code"), "code");
  EXPECT_EQ(GetRegString(kMachineKey, kSection, nullptr, "code"), "code");
  // Keys compare without case: the other spelling of the machine key is the same key.
  EXPECT_EQ(GetRegString("SOFTWARE\\MORVANE\\Tarvo Wendlemarch\\Settings", nullptr, "m_Both"), "machine");
}

// The limit counts the ending zero: 4095 characters plus the zero make 4096 and fit, while 4096
// characters would need 4097. A text that is too long gives the default, not a cut text.
TEST_F(StoreTest, MachineStringMustFitTheReadersBuffer) {
  MachineText("m_Fits", std::string(4095, 'a'));
  MachineText("m_TooLong", std::string(4096, 'a'));
  EXPECT_EQ(GetRegString(kMachineKey, nullptr, "m_Fits", "d").size(), 4095u);
  EXPECT_EQ(GetRegString(kMachineKey, nullptr, "m_TooLong", "d"), "d");
}

TEST_F(StoreTest, ReadingNeverCreatesTheMachineKey) {
  EXPECT_EQ(GetRegDword(kMachineKey, kSection, "m_TvSupport", 1), 1u);
  EXPECT_EQ(GetRegString(kMachineKey, kSection, "m_ResDLLName"), "");
  EXPECT_EQ(IsTvSupported(), TRUE);
  HKEY key = nullptr;
  // The reads above answered with defaults; opening the key without creating it shows that they
  // left nothing behind.
  EXPECT_EQ(plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMachineKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(StoreTest, MachineWritesAndTheWriteTestRefusedForAUser) {
  // Must come before the first IsMachineKeyWritable call, because that answer is kept for the life
  // of the services object.
  AsUser();
  EXPECT_FALSE(SetRegDword(kMachineKey, "m_RecNoTs", 1));
  EXPECT_FALSE(SetRegString(kMachineKey, "m_VCRRecFileDir", "C:\\Rec"));
  EXPECT_FALSE(IsSettingsKeyWritable());
  EXPECT_FALSE(app().IsMachineKeyWritable());
  // The refusal concerns the machine key only; the same user can still write per-user values.
  EXPECT_TRUE(WriteUserDword(kSection, "m_Quality", 2));
  AsAdministrator();
  EXPECT_FALSE(MachineHas("m_RecNoTs"));
  EXPECT_FALSE(MachineHas("m_VCRRecFileDir"));
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_Quality", 0), 2u);
  // The flag was kept: being an administrator now does not change the answer.
  EXPECT_FALSE(app().IsMachineKeyWritable());
  // Runs the test anew instead of giving the kept answer, so the regained rights show.
  EXPECT_TRUE(app().TestMachineKeyWritable());
}

TEST_F(StoreTest, WriteTestLeavesNoDummyValue) {
  // The first call also has to come before the log is measured, so that anything it writes is
  // already in the starting size.
  EXPECT_TRUE(IsSettingsKeyWritable());
  EXPECT_FALSE(MachineHas("_Dummy"));
  // Nor any write in the machine hive (each start runs the test); one an earlier test left goes.
  const std::string log = plat::RegHiveFile(HKEY_LOCAL_MACHINE) + "-wal";
  const auto size = std::filesystem::file_size(log);
  EXPECT_TRUE(IsSettingsKeyWritable());
  // A write appended to the write-ahead log would make the file grow, so an equal size shows that
  // the repeated test wrote nothing.
  EXPECT_EQ(std::filesystem::file_size(log), size);
  // Plants the leftover by hand; the next write test must remove it and still answer true.
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, kMachineKey, "_Dummy", 0), ERROR_SUCCESS);
  EXPECT_TRUE(IsSettingsKeyWritable());
  EXPECT_FALSE(MachineHas("_Dummy"));
  EXPECT_TRUE(SetRegDword(kMachineKey, "m_RecNoTs", 1));
  EXPECT_TRUE(SetRegString(kMachineKey, "m_VCRRecFileDir", "C:\\Rec"));
  EXPECT_EQ(GetRegString(kMachineKey, nullptr, "m_VCRRecFileDir"), "C:\\Rec");
  // The machine writers refuse a null key or a null name even for an administrator.
  EXPECT_FALSE(SetRegDword(nullptr, "m_RecNoTs", 1));
  EXPECT_FALSE(SetRegDword(kMachineKey, nullptr, 1));
}

TEST_F(StoreTest, FeatureAnswersReadOnlyTheMachineValue) {
  struct Case {
    const char* value;
    BOOL (*answer)();
    // The answer while the machine key holds no such value.
    BOOL whenMissing;
    DWORD stored;
    // In each row the opposite of whenMissing, so storing the value must flip the answer. For
    // m_TvSupport a 0 turns TRUE into FALSE; for m_PrintNoSupport, where the value forbids, a 1
    // does.
    BOOL whenStored;
  } cases[] = {
      {"m_RingSupport", IsRingSupported, FALSE, 1, TRUE},
      {"m_TvSupport", IsTvSupported, TRUE, 0, FALSE},
      {"m_FenTvSupport", IsFenTvSupported, TRUE, 0, FALSE},
      {"m_FenSupport", IsFenSupported, FALSE, 1, TRUE},
      {"m_FenFullSupport", IsFenFullSupported, FALSE, 1, TRUE},
      {"m_FenMailNoSupport", IsFenMailSupported, TRUE, 1, FALSE},
      {"m_LinkSupport", IsLinkSupported, FALSE, 1, TRUE},
      {"m_DVDRAMSupport", IsDvdRamSupported, TRUE, 0, FALSE},
      {"m_VRSupport", IsVrSupported, FALSE, 1, TRUE},
      {"m_VRFileSupport", IsVrFileSupported, FALSE, 1, TRUE},
      {"m_SVideoNoSupport", IsSVideoUnsupported, FALSE, 1, TRUE},
      {"m_PrintNoSupport", IsPrintSupported, TRUE, 1, FALSE},
      {"m_RecNoTsNoSupport", IsRecNoTsSupported, TRUE, 1, FALSE},
      {"m_BKRecNoSupport", IsBackgroundRecSupported, TRUE, 1, FALSE},
  };
  for (const Case& c : cases) {
    // A per-user value of the same name never counts.
    UserDword(c.value, c.whenMissing ? 0 : 1);
    // Both sides are compared with FALSE first, so a nonzero BOOL other than 1 still counts as
    // true.
    EXPECT_EQ(c.answer() != FALSE, c.whenMissing != FALSE) << c.value;
    MachineDword(c.value, c.stored);
    EXPECT_EQ(c.answer() != FALSE, c.whenStored != FALSE) << c.value;
  }
  // With nothing stored the top rate is 8; the per-user 8 seeded below must then not override the
  // machine's 6.
  EXPECT_EQ(GetMaxBitrate(), 8u);
  MachineDword("m_MaxBitrate", 6);
  UserDword("m_MaxBitrate", 8);
  EXPECT_EQ(GetMaxBitrate(), 6u);
  MachineDword("m_AutoReserveDelete", 5);
  UserDword("m_AutoReserveDelete", 7);
  // Gives the stored number, 5, and not a yes or no.
  EXPECT_EQ(IsAutoReserveDelete(), 5u);
  // Reading the same name from both stores gives 7, which proves the per-user value was there and
  // was passed over above.
  EXPECT_EQ(GetRegDword(kMachineKey, kSection, "m_AutoReserveDelete", 0), 7u);
}

TEST_F(StoreTest, DoubleDisplayNeedsBackgroundRecording) {
  EXPECT_TRUE(IsDoubleDisplaySupported());
  MachineDword("m_BKRecNoSupport", 1);
  // Refused although m_DoubleDispNoSupport is not stored: missing background recording is enough.
  EXPECT_FALSE(IsDoubleDisplaySupported());
  // Allows background recording again, so the next refusal can come only from
  // m_DoubleDispNoSupport.
  MachineDword("m_BKRecNoSupport", 0);
  MachineDword("m_DoubleDispNoSupport", 1);
  EXPECT_FALSE(IsDoubleDisplaySupported());
}

TEST_F(StoreTest, LibAutoDeleteIsPerUserOnly) {
  MachineDword("m_Lib_AutoDelete", 1);
  // The machine's 1 is ignored and the default 0 stands until the user has a value.
  EXPECT_EQ(GetLibAutoDelete(), 0);
  UserDword("m_Lib_AutoDelete", 1);
  EXPECT_EQ(GetLibAutoDelete(), 1);
}

}  // namespace
}  // namespace settings
