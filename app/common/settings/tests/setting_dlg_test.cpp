// The settings object: loading with its special cases, storing, and the mail password.
#include <gtest/gtest.h>

#include <set>

#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/setting_names.h"
#include "app/common/settings/settings_table.h"
#include "app/common/settings/tests/settings_fixture.h"
#include "outside/MTGTBIOS/mtgtbios.h"
#include "platform/base/machine_root.h"
#include "platform/base/text.h"
#include "platform/registry/secrets.h"

namespace settings {
namespace {

class SettingDlgTest : public testing::SettingsTest {
 protected:
  // The user's hive as it lies on disk: the database and its write-ahead log.
  std::string UserHiveBytes() const {
    const std::string me = plat::CurrentUserName();
    const std::string db = path("hives/users/" + me + "/user-" + me + ".db");
    return plat::testing::ReadFile(db) + plat::testing::ReadFile(db + "-wal");
  }
};

TEST(DesignTimesTest, ValidationTable) {
  struct Case {
    int t1, t2, t3;
    bool valid;
  } cases[] = {
      {360, 1080, 1440, true}, {300, 1000, 1440, true},  {1200, 1320, 360, true},   // third after midnight
      {360, 0, 1440, false},   {360, 1080, 0, false},    {1080, 360, 1440, false},  // out of order
      {1440, 360, 1080, true},                                                      // the first at midnight counts as 0
      {0, 360, 1080, true},    {1440, 1440, 360, false}, {600, 600, 700, false},    // not strictly rising
      {1200, 300, 360, true},  // both later times past midnight, still in order
      {1200, 360, 300, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesignTimesValid(c.t1, c.t2, c.t3), c.valid) << c.t1 << " " << c.t2 << " " << c.t3;
}

TEST_F(SettingDlgTest, LoadKeepsValidDesignTimesAsStoredAndResetsOthers) {
  UserDword("m_DesignChangeTime1", 1200);
  UserDword("m_DesignChangeTime2", 1320);
  UserDword("m_DesignChangeTime3", 360);
  {
    CSettingDlg s;
    EXPECT_EQ(s.m_DesignChangeTime1, 1200);
    EXPECT_EQ(s.m_DesignChangeTime2, 1320);
    EXPECT_EQ(s.m_DesignChangeTime3, 360);  // kept as a clock time, not 1800
  }
  UserDword("m_DesignChangeTime1", 1080);
  UserDword("m_DesignChangeTime2", 360);
  UserDword("m_DesignChangeTime3", 1440);
  CSettingDlg s;
  EXPECT_EQ(s.m_DesignChangeTime1, 360);
  EXPECT_EQ(s.m_DesignChangeTime2, 1080);
  EXPECT_EQ(s.m_DesignChangeTime3, 1440);
}

TEST_F(SettingDlgTest, ModesOfRecordFields) {
  MachineDword("m_VoiceMode", 2);  // user mode: the machine value is ignored
  MachineDword("m_DVDRating", 3);  // both: the machine value when the user has none
  MachineDword("m_RecVrRec", 1);
  UserDword("m_RecVrRec", 0);  // both: the user's value wins
  MachineText("m_VCRRecFileDir", "C:\\Rec\\");
  MachineText("m_VCRRecFileDir2", "D:\\Rec2");
  UserText("m_ResDLLName", "TarvoRes01.DLL");
  CSettingDlg s;
  EXPECT_EQ(s.m_VoiceMode, 0);
  EXPECT_EQ(s.m_DVDRating, 3);
  EXPECT_EQ(s.m_RecVrRec, 0);
  EXPECT_EQ(s.m_VCRRecFileDir, "C:\\Rec");  // one trailing backslash dropped
  EXPECT_EQ(s.m_VCRRecFileDir2, "D:\\Rec2");
  EXPECT_EQ(s.m_ResDLLName, "TarvoRes01.DLL");
  EXPECT_EQ(s.m_NightResDLLName, "TarvoRes00.DLL");
  EXPECT_EQ(s.m_DisplayAttrib, 248);
  EXPECT_EQ(s.m_Pic_DcfCopyPath, "C:\\Users\\Public\\Documents\\TarvoFen View\\Image");
  EXPECT_EQ(s.LibraryFileTypes().m_Lib_Rec, "*_qvn*;*.mpg;");
}

TEST_F(SettingDlgTest, RecAudioRule) {
  struct Case {
    bool userKey;       // the user's settings key exists
    bool userValue;     // and holds m_RecAudio = 0
    bool machineValue;  // the machine key holds m_RecAudio = 0
    int expected;
  } cases[] = {
      {false, false, true, 1},  // no user key at all: the machine value is ignored
      {true, false, true, 0},   // user key without the value: mode "both"
      {true, false, false, 1},
      {true, true, false, 0},
  };
  for (const Case& c : cases) {
    plat::RegDeleteTree(HKEY_CURRENT_USER, kUserSettingsKey);
    plat::RegDeleteTree(HKEY_LOCAL_MACHINE, kMachineKey);
    if (c.userKey) UserDword("m_Other", 1);
    if (c.userValue) UserDword("m_RecAudio", 0);
    if (c.machineValue) MachineDword("m_RecAudio", 0);
    CSettingDlg s;
    EXPECT_EQ(s.m_RecAudio, c.expected) << c.userKey << c.userValue << c.machineValue;
  }
}

TEST_F(SettingDlgTest, FeatureGating) {
  MachineDword("m_FenTV", 1);
  MachineDword("m_FenMTV", 1);
  MachineDword("m_FenMail", 1);
  MachineText("m_FenMail_Account", "taro");
  MachineDword("m_RecNoTs", 1);
  UserDword("m_TrqHHBitrate", 2);
  app().SetPciBoard(true);
  {
    CSettingDlg s;
    EXPECT_EQ(s.m_FenTV, 1);
    EXPECT_EQ(s.m_FenMTV, 1);
    EXPECT_EQ(s.m_FenMail, 1);
    EXPECT_EQ(s.m_FenMail_Account, "taro");
    EXPECT_EQ(s.m_RecNoTs, 1);
    EXPECT_EQ(s.m_TrqHHBitrate, 2);
  }
  MachineDword("m_FenTvSupport", 0);
  MachineDword("m_FenMailNoSupport", 1);
  MachineDword("m_RecNoTsNoSupport", 1);
  MachineDword("m_MaxBitrate", 6);
  {
    CSettingDlg s;
    EXPECT_EQ(s.m_FenTV, 0);
    EXPECT_EQ(s.m_FenMTV, 0);
    EXPECT_EQ(s.m_FenMail, 0);
    EXPECT_EQ(s.m_FenMail_Account, "");
    EXPECT_EQ(s.m_RecNoTs, 0);
    EXPECT_EQ(s.m_TrqHHBitrate, 0);  // the model's top rate is below 8
  }
  MachineDword("m_MaxBitrate", 0);
  EXPECT_EQ(CSettingDlg().m_TrqHHBitrate, 2);
  app().SetPciBoard(false);
  EXPECT_EQ(CSettingDlg().m_TrqHHBitrate, 0);
}

// Without a TV pane the board counts as a PCI board: the high-quality rate is read and
// stored back as it is.
TEST_F(SettingDlgTest, WithoutATvPaneTheHighQualityRateStands) {
  UserDword("m_TrqHHBitrate", 2);
  ASSERT_TRUE(app().IsPciBoard());
  CSettingDlg s;
  EXPECT_EQ(s.m_TrqHHBitrate, 2);
  s.StoreSettings();
  EXPECT_EQ(CSettingDlg().m_TrqHHBitrate, 2);
}

TEST_F(SettingDlgTest, SecondBitRateGroupMirrorsTheFirstAfterStoreAndLoad) {
  UserDword("m_TrqLHResolution", 2);
  CSettingDlg s;
  EXPECT_EQ(s.m_TrqLRResolution, 2);
  s.m_TrqNHBitrate = 2;
  s.m_TrqLHBitrate = 1;
  s.m_TrqNRBitrate = 0;  // the second group is never stored on its own
  s.m_TrqLRBitrate = 2;
  s.StoreSettings();
  CSettingDlg again;
  EXPECT_EQ(again.m_TrqNHBitrate, 2);
  EXPECT_EQ(again.m_TrqNRBitrate, 2);
  EXPECT_EQ(again.m_TrqLHBitrate, 1);
  EXPECT_EQ(again.m_TrqLRBitrate, 1);
  EXPECT_EQ(again.m_TrqLRResolution, 2);
}

TEST_F(SettingDlgTest, StoreAsAUserWritesNothingToTheMachineKey) {
  MachineText("m_VCRRecFileDir", "C:\\Rec");
  AsUser();
  CSettingDlg s;
  s.m_VCRRecFileDir = "C:\\Elsewhere";
  s.m_DVDRating = 2;
  s.m_RecNoTs = 1;
  s.m_AutoReserveDelete = 3;
  s.m_Quality = 2;
  s.StoreSettings();
  AsAdministrator();
  EXPECT_EQ(GetRegString(kMachineKey, nullptr, "m_VCRRecFileDir"), "C:\\Rec");
  for (const char* name : {"m_DVDRating", "m_RecNoTs", "m_AutoReserveDelete", "m_Lib_Rec", "_Dummy"})
    EXPECT_FALSE(MachineHas(name)) << name;
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_Quality", 0), 2u);
}

TEST_F(SettingDlgTest, StoreWritesEachValueToItsStore) {
  CSettingDlg s;
  s.m_VCRRecFileDir = "C:\\Rec";
  s.m_DVDRating = 9;  // out of range: stored as 5
  s.m_RecNoTs = 1;
  s.m_VoiceMode = 2;
  s.m_FontSize = 0;
  s.StoreSettings();
  EXPECT_EQ(GetRegString(kMachineKey, nullptr, "m_VCRRecFileDir"), "C:\\Rec");
  EXPECT_EQ(GetRegString(nullptr, kSection, "m_VCRRecFileDir", "none"), "none");
  EXPECT_EQ(GetRegDword(kMachineKey, nullptr, "m_DVDRating", 0), 5u);
  EXPECT_EQ(GetRegDword(kMachineKey, nullptr, "m_RecNoTs", 0), 1u);
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_VoiceMode", 0), 2u);
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_FontSize", 2), 0u);
  EXPECT_EQ(GetRegString(kMachineKey, nullptr, "m_Lib_Movie"), "*.mpg;*.mpeg;*.avi;");
  // Never written by the settings object.
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_DisplayAttrib", 7), 7u);
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_DesignChangeTime1", 7), 7u);
}

TEST_F(SettingDlgTest, PageSettingsComeFromThePageFields) {
  UserDword("m_Lib_Interval", 10);
  CSettingDlg s;
  s.m_Lib_Interval = 20;         // a library field: the page's value is stored
  s.m_ResDLLName = "Other.DLL";  // a general field: likewise
  s.m_Quality = 1;               // a recording field: the record's value is stored
  s.StoreSettings();
  EXPECT_EQ(s.m_Lib_Interval, 10);
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_Lib_Interval", 0), 10u);
  EXPECT_EQ(GetRegString(nullptr, kSection, "m_ResDLLName"), "TarvoRes00.DLL");
  EXPECT_EQ(GetRegDword(nullptr, kSection, "m_Quality", 0), 1u);
}

TEST_F(SettingDlgTest, CopiesAreIndependent) {
  CSettingDlg first;
  CSettingDlg second;
  second.m_Quality = 2;
  second.StoreSettings();
  EXPECT_EQ(first.m_Quality, 0);
  EXPECT_EQ(CSettingDlg().m_Quality, 2);
}

TEST_F(SettingDlgTest, MailPasswordSealedAtRestAndReadBackExactly) {
  // Every byte value from 1 to 255 and CP932 text: nothing may be lost on the way.
  std::string password;
  for (int b = 1; b < 256; ++b) password.push_back(static_cast<char>(b));
  password += plat::Utf8ToCp932("パスワード");
  password += "pw-Secret!42";
  ASSERT_TRUE(StoreMailPassword(password));
  CSettingDlg s;
  EXPECT_EQ(s.m_FenMail_Password, password);
  // A plain value next to it shows that a text in the clear would be seen in the files.
  UserText("m_Control", "control-Visible!7");
  const std::string hive = UserHiveBytes();
  ASSERT_NE(hive.find("control-Visible!7"), std::string::npos);
  EXPECT_EQ(hive.find("pw-Secret!42"), std::string::npos);

  // Stored through the settings object, the page's password comes back as it was.
  s.StoreSettings();
  EXPECT_EQ(CSettingDlg().m_FenMail_Password, password);
  EXPECT_EQ(UserHiveBytes().find("pw-Secret!42"), std::string::npos);
}

TEST_F(SettingDlgTest, MailPasswordFallsBackToTheMachineValue) {
  MachineText("m_FenMail_Password", "shared");
  EXPECT_EQ(CSettingDlg().m_FenMail_Password, "shared");
  ASSERT_TRUE(StoreMailPassword("mine"));
  EXPECT_EQ(CSettingDlg().m_FenMail_Password, "mine");
}

TEST_F(SettingDlgTest, RecordingDriveDefaultFromTheBiosLibrary) {
  EXPECT_EQ(CSettingDlg().m_VCRRecFileDrv3, 3);
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, kMtgtbiosKey, "RecordDrive2", 5), ERROR_SUCCESS);
  ASSERT_TRUE(app().LoadBiosValues());
  EXPECT_EQ(app().RecordDrive1(), -1);
  EXPECT_EQ(app().RecordDrive2(), 5);
  EXPECT_EQ(app().ResolutionSwitchAllowed(), 0);
  EXPECT_EQ(CSettingDlg().m_VCRRecFileDrv3, 5);
  app().SetRecordDrives(4, 5);
  EXPECT_EQ(CSettingDlg().m_VCRRecFileDrv3, 4);
  MachineDword("m_VCRRecFileDrv3", 6);
  EXPECT_EQ(CSettingDlg().m_VCRRecFileDrv3, 6);
}

}  // namespace
}  // namespace settings

namespace settings {
namespace {

// The table names every field of the record once (no field without a name, default and
// stores), and the record's defaults are what an empty machine loads.
TEST_F(SettingDlgTest, OneTableEntryPerFieldWithTheLoadedDefault) {
  CSettingsMirror r;
  std::set<const void*> fields;
  for (const SettingField& f : SettingFields()) {
    const void* field = f.number ? static_cast<const void*>(&f.number(r)) : static_cast<const void*>(&f.text(r));
    EXPECT_TRUE(fields.insert(field).second) << SettingNames[f.name] << " stands twice";
    EXPECT_NE(f.number == nullptr, f.text == nullptr) << SettingNames[f.name];
  }
  // Every int and string of the record is covered: nothing else lies in it.
  EXPECT_EQ(fields.size(), 59u + 26u);  // the ints, and the strings with the ten link texts
  CSettingDlg loaded;
  CSettingsMirror expected;  // the defaults, less the two whose default depends on the machine
  expected.m_VCRRecFileDrv3 = loaded.m_VCRRecFileDrv3;
  expected.m_Pic_DcfCopyPath = loaded.m_Pic_DcfCopyPath;
  for (const SettingField& f : SettingFields()) {
    if (f.number) EXPECT_EQ(f.number(loaded), f.number(expected)) << SettingNames[f.name];
    else EXPECT_EQ(f.text(loaded), f.text(expected)) << SettingNames[f.name];
  }
}

}  // namespace
}  // namespace settings
