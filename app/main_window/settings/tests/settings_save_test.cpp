// Applying the sheet's values: which store each goes to, what the running program is told,
// which notices are shown, and the folder test that may stop Apply.
#include "app/main_window/settings/settings_save.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/common/app/first_run.h"
#include "app/common/settings/setting_names.h"
#include "app/common/settings/tests/settings_fixture.h"
#include "app/main_window/settings/tests/fake_target.h"
#include "platform/base/machine_root.h"
#include "platform/registry/secrets.h"

namespace sheet {
namespace {

using settings::kMachineKey;
using settings::kUserSettingsKey;

// Save loads a new record on every call, so a second Save in one test starts from what the first
// one stored. target and notices are different: they carry over from one Save to the next until
// the test clears them.
class SettingsSaveTest : public settings::testing::SettingsTest {
 protected:
  void SetUp() override {
    // The autostart folder is then placed under the test's own path, so start-at-logon files are
    // written there and not to the desktop's real autostart folder.
    SettingsTest::SetUp();
    ::setenv("TARVO_XDG_AUTOSTART_DIR", path("autostart").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TARVO_XDG_AUTOSTART_DIR");
    // Undoes the AsUser() of a test that ran without machine rights, before the base takes its own
    // set-up down.
    AsAdministrator();
    SettingsTest::TearDown();
  }
  static bool Holds(HKEY root, const char* key, const std::string& name) {
    HKEY k = nullptr;
    // A key that cannot be opened counts as not holding the value, so a key that was never created
    // gives the same answer as a missing value.
    if (plat::RegOpenKeyEx(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    // With no data buffer the query only tells whether the name exists. Type and content are left
    // to the tests that read the value back.
    const bool held = plat::RegQueryValueEx(k, name, nullptr, nullptr, &size) == ERROR_SUCCESS;
    plat::RegCloseKey(k);
    return held;
  }
  static bool UserHolds(const std::string& name) { return Holds(HKEY_CURRENT_USER, kUserSettingsKey, name); }
  static bool MachineHolds(const std::string& name) { return Holds(HKEY_LOCAL_MACHINE, kMachineKey, name); }
  // The fallback 0xDEAD is a number no test expects, so a value that was never written cannot pass
  // for a stored one.
  static DWORD UserValue(const char* name) { return settings::GetRegDword(nullptr, settings::kSection, name, 0xDEAD); }
  std::string Folder(const std::string& name) {
    std::filesystem::create_directories(path(name));
    return path(name);
  }
  // Saves `change` applied to freshly loaded values; the notices shown are kept.
  void Save(const std::function<void(SheetValues&)>& change, SaveEnv env = {}) {
    CSheetRecord record;
    SheetValues v = ValuesOf(record);
    // The library's file types are taken from the record in a step of their own. This comes before
    // `change`, so a test can alter one list and keep the others as loaded.
    v.libTypes = record.FileTypes();
    change(v);
    // env is a copy, and its notice is always replaced here, so a notice set by a test would not
    // be called.
    env.notice = [this](const std::string& text) { notices.push_back(text); };
    SaveSettings(record, v, target, env);
  }
  testing::FakeTarget target;
  std::vector<std::string> notices;
};

// Each name is looked up in both stores, so a value written to the right store and to the other
// one as well fails too.
TEST_F(SettingsSaveTest, EachValueGoesToItsStore) {
  const std::string buffer = Folder("buffer");
  Save([&](SheetValues& v) {
    v.v.m_TvBrightness_Px = -20;
    v.v.m_VCRPlayBufferDir = buffer;
    v.v.m_RecNoTs = 1;
    v.v.m_ResDLLName = "TarvoRes01.dll";
    v.v.m_Lib_Interval = 7;
    v.libTypes.m_Lib_Movie = "*.mpg;";
  });
  struct Case {
    const char* name;
    bool user, machine;
  } cases[] = {
      {"m_TvBrightness_Px", true, false}, {"m_VCRPlayBufferDir", false, true}, {"m_RecNoTs", false, true},
      {"m_ResDLLName", true, false},      {"m_Lib_Interval", true, false},     {"m_Lib_Movie", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserHolds(c.name), c.user) << c.name;
    EXPECT_EQ(MachineHolds(c.name), c.machine) << c.name;
  }
  // The registry holds a DWORD, so -20 is stored as 0xFFFFFFEC. The cast to int brings the sign
  // back.
  EXPECT_EQ(int(UserValue("m_TvBrightness_Px")), -20);
  EXPECT_EQ(settings::GetRegString(kMachineKey, nullptr, "m_VCRPlayBufferDir"), buffer);
}

TEST_F(SettingsSaveTest, AUserWithoutMachineRightsKeepsFoldersOutOfTheMachineKey) {
  AsUser();
  // The rights are tested again after AsUser(), so that the save goes by the user's rights and not
  // by an earlier answer.
  app().TestMachineKeyWritable();
  Save([&](SheetValues& v) {
    v.v.m_VCRPlayBufferDir = "/elsewhere";
    v.v.m_TvHue_Px = 9;
  });
  EXPECT_FALSE(MachineHolds("m_VCRPlayBufferDir"));
  // The hue was changed in the same Save as the folder. Lacking machine rights must hold back the
  // machine value alone and leave the user's own values to be stored.
  EXPECT_EQ(UserValue("m_TvHue_Px"), 9u);
}

TEST_F(SettingsSaveTest, TheRunningProgramGetsTheNewValuesInRange) {
  Save([](SheetValues& v) {
    v.v.m_VCRPlayBufferMin = 90;
    v.speed2 = -5;  // a pasted negative speed
    v.speed3 = 3.0;
    v.v.m_VoiceMode = 1;
    v.v.m_Lib_Interval = 0;
  });
  EXPECT_TRUE(target.Has("bufferMinutes 90"));  // the new length, not the one stored before
  // Speeds are passed on and stored in tenths. -5 is raised to the lowest speed, 0.1, and arrives
  // as 1, while 3.0 arrives as 30.
  EXPECT_TRUE(target.Has("speed 2 1"));
  EXPECT_TRUE(target.Has("speed 3 30"));
  // The voice mode is not passed on as the sheet holds it: mode 1 reaches the program as 2.
  EXPECT_TRUE(target.Has("voice 2"));
  EXPECT_TRUE(target.Has("slideInterval 1"));
  EXPECT_EQ(UserValue("m_VCRPlayBufferMin"), 90u);
  EXPECT_EQ(UserValue("m_VCRPlaySpeed2"), 1u);
  EXPECT_EQ(UserValue("m_Lib_Interval"), 1u);
  // The lower end of the length: -30 is stored as 1 minute, neither as 0 nor as a huge unsigned
  // number.
  Save([](SheetValues& v) { v.v.m_VCRPlayBufferMin = -30; });
  EXPECT_EQ(UserValue("m_VCRPlayBufferMin"), 1u);
}

TEST_F(SettingsSaveTest, NoticesOnlyForChangesThatWaitAndOnlyOnce) {
  target.tvPane = true;
  target.fenPanel = true;
  Save([](SheetValues& v) {
    v.v.m_VCRPlayBufferMin = 30;
    v.v.m_FenNewsName[0] = "a";
    v.v.m_FenNewsName[1] = "b";
    v.v.m_FenNewsLink[2] = "http://example.org/";
  });
  // Four values changed but two notices are due: one for the time-shift length, and a single one
  // shared by the two names and the link.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find("タイムシフト記録時間"), std::string::npos);
  EXPECT_NE(notices[1].find("リンク情報の変更は"), std::string::npos);
  // Stored names count from 1 and the array from 0, so element 2 is kept as m_FenNewsLink3.
  EXPECT_EQ(settings::GetRegString(nullptr, settings::kSection, "m_FenNewsLink3"), "http://example.org/");
  notices.clear();
  Save([](SheetValues&) {});  // the second Apply without a change
  EXPECT_TRUE(notices.empty());
}

// While a recording runs, each changed recording place (first folder, second folder, DVD-RAM
// drive) gets its notice; without a recording none does.
TEST_F(SettingsSaveTest, EachChangedRecordingPlaceSaysItWaitsForTheNextRecording) {
  struct Case {
    bool recording;
    bool first, second, drive;
    std::size_t notices;
  } cases[] = {{true, true, true, true, 3}, {true, false, true, false, 1}, {true, true, false, true, 2},
               {false, true, true, true, 0}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << round);
    target.recording = c.recording;
    // The number makes each case's folders differ from those stored by the cases before it. With a
    // fixed name a later case would find its folder already stored, and no change would be
    // noticed.
    const std::string tag = std::to_string(++round);
    notices.clear();
    Save([&](SheetValues& v) {
      if (c.first) v.v.m_VCRRecFileDir = "C:\\Rec" + tag;
      if (c.second) v.v.m_VCRRecFileDir2 = "C:\\Second" + tag;
      // round has already been raised here, so the first case stores drive 7, the third 9 and the
      // fourth 10, each of them new.
      if (c.drive) v.v.m_VCRRecFileDrv3 = 6 + round;  // a drive number
    });
    EXPECT_EQ(notices.size(), c.notices);
    for (const std::string& n : notices) EXPECT_EQ(n, "録画ファイルの保存フォルダの変更は, 次回録画時に有効になります.");
  }
}

TEST_F(SettingsSaveTest, TheMailPasswordIsNeverInAHiveFile) {
  const std::string password = "Geheim-Passwort-42";
  Save([&](SheetValues& v) {
    v.v.m_FenMail = 1;
    v.v.m_FenMail_Account = "me";
    v.v.m_FenMail_Password = password;
  });
  // Read back first, so the search through the files cannot pass merely because no password was
  // stored.
  EXPECT_EQ(settings::LoadMailPassword(), password);
  for (const auto& e : std::filesystem::recursive_directory_iterator(path("hives"))) {
    if (!e.is_regular_file()) continue;
    const std::string bytes = plat::testing::ReadFile(e.path().string());
    EXPECT_EQ(bytes.find(password), std::string::npos) << e.path();
  }
}

TEST_F(SettingsSaveTest, StartAtLogonIsQuotedAndWrittenOnlyWhenTheChoiceChanged) {
  // The path has a space in it, which is what makes the quotes in the Run value matter: without
  // them the command could be split after "/opt/tarvo".
  const std::string program = "/opt/tarvo fen/bin/TarvoFenView";
  SaveEnv env;
  env.programPath = program;
  env.startAtLogonWas = false;
  Save([](SheetValues& v) { v.startAtLogon = 1; }, env);
  EXPECT_EQ(settings::GetRegString(shell::kRunKey, nullptr, "TarvoFenView"), "\"" + program + "\" -RING");
  EXPECT_TRUE(StartsAtLogon(program));
  EXPECT_TRUE(std::filesystem::exists(path("autostart/TarvoFenView.desktop")));

  // Unchanged: nothing is written again (a value removed by hand stays removed).
  ASSERT_TRUE(SetStartAtLogon(program, false));
  // The choice is compared with startAtLogonWas and not with the Run key. Was on and chosen on
  // means no change, so the entry taken away above must not come back.
  env.startAtLogonWas = true;
  Save([](SheetValues& v) { v.startAtLogon = 1; }, env);
  EXPECT_FALSE(StartsAtLogon(program));

  // The entry is put back so that there is something to remove. env still says it was on, so
  // choosing 0 is a change, and both the Run value and the desktop file have to go.
  ASSERT_TRUE(SetStartAtLogon(program, true));
  Save([](SheetValues& v) { v.startAtLogon = 0; }, env);
  EXPECT_FALSE(StartsAtLogon(program));
  EXPECT_FALSE(std::filesystem::exists(path("autostart/TarvoFenView.desktop")));
}

// The level goes to the DVD stack on every screen: its password allows only the change that
// follows the page's check.
TEST_F(SettingsSaveTest, ParentalLevelThroughTheEngineOnEveryScreen) {
  struct Case {
    int mode;
    bool accepted;
    int readBack;
    int stored;
  } cases[] = {
      {2, true, 3, 3},    // the engine's own reading wins
      {2, true, -1, 4},   // unknown reading: the page's level
      {2, false, 3, 5},   // refused: the record keeps its level (default 5)
      {1, true, 3, 3},    // other screens alike
      {1, false, 3, 5},
  };
  for (const Case& c : cases) {
    // Every case starts from level 5 and asks for 4, so the stored number shows which way was
    // taken: 3 is the engine's reading, 4 the page's level, 5 a refusal.
    settings::SetRegDword(kMachineKey, "m_DVDRating", 5);
    // A new fake also drops the calls noted so far, so the check for "parental" below speaks for
    // this case alone.
    target = {};
    target.mode = c.mode;
    target.levelAccepted = c.accepted;
    target.ratingRead = c.readBack;
    Save([](SheetValues& v) { v.v.m_DVDRating = 4; });
    EXPECT_EQ(settings::GetRegDword(kMachineKey, nullptr, "m_DVDRating", 99), DWORD(c.stored)) << c.mode;
    EXPECT_TRUE(target.HasPrefix("parental")) << c.mode;
  }
}

TEST_F(SettingsSaveTest, DesignChosenAgainOnlyWhenLayoutOrDesignChanged) {
  Save([](SheetValues& v) { v.v.m_ResDLLName = "TARVORES00.dll"; });  // the same name in other case
  EXPECT_FALSE(target.HasPrefix("design"));
  // The layout changes while the design's name stays. target is not cleared in between, which
  // works because the first Save must have left no design call.
  Save([](SheetValues& v) { v.v.m_MultLayout = 1; });
  EXPECT_TRUE(target.HasPrefix("design 1"));
}

TEST_F(SettingsSaveTest, GuideAndListsAreRefreshedWhenTheirValuesChanged) {
  Save([](SheetValues& v) {
    v.v.m_FontSize = 3;
    v.autoDeleteOn = 1;
    v.v.m_AutoReserveDelete = 7;
  });
  EXPECT_TRUE(target.Has("refreshGuide"));
  EXPECT_TRUE(target.Has("refreshContent"));
  EXPECT_TRUE(target.Has("refreshList"));
  EXPECT_EQ(settings::GetRegDword(kMachineKey, nullptr, "m_AutoReserveDelete", 0), 7u);
  target = {};
  Save([](SheetValues& v) { v.autoDeleteOn = 0; });  // the box off stores 0 days
  // The fallback 9 differs from the expected 0, so a value missing from the store would fail here.
  EXPECT_EQ(settings::GetRegDword(kMachineKey, nullptr, "m_AutoReserveDelete", 9), 0u);
  EXPECT_FALSE(target.Has("refreshGuide"));
}

TEST(SheetPagesTest, PagesByModel) {
  struct Case {
    bool fen, tv;
    const char* shown;  // in tab order: general, Fen, TV, playback, recording, quality, EPG, DVD, library, picture
  } cases[] = {
      {false, true, "G-TPRQEDLI"},
      {true, true, "GFTPRQEDLI"},
      {false, false, "G------DLI"},
      {true, false, "GF-----DLI"},
  };
  // The position of a letter is the page's index, so this order has to match the tab order
  // PagesFor uses.
  const char letters[] = "GFTPRQEDLI";
  for (const Case& c : cases) {
    const PageSet p = PagesFor(c.fen, c.tv);
    std::string shown;
    // A hidden page leaves a dash in its place, so the string shows which page is missing and not
    // just how many.
    for (int i = 0; i < kPageCount; ++i) shown += p.shown[i] ? letters[i] : '-';
    EXPECT_EQ(shown, c.shown) << c.fen << c.tv;
  }
}

TEST_F(SettingsSaveTest, MissingFoldersStopApplyOnlyOnShownPages) {
  const std::string there = Folder("there");
  const std::string missing = path("missing");
  // message is the number of the notice, with 0 when nothing stops Apply. An empty second
  // recording folder is allowed, as the first case shows. The pictures folder is asked for with
  // and without TV, since its page is shown on every model.
  struct Case {
    bool tv;
    std::string rec, rec2, buffer, pictures;
    UINT message;
  } cases[] = {
      {true, there, "", there, there, 0},
      {true, missing, "", there, there, 3012},
      {true, there, missing, there, there, 3012},
      {true, there, "", missing, there, 3013},
      {true, there, "", there, missing, 3022},
      {false, missing, missing, missing, there, 0},  // no TV pages: their folders are not asked
      {false, missing, "", missing, missing, 3022},
  };
  for (const Case& c : cases) {
    SheetValues v;
    v.v.m_VCRRecFileDir = c.rec;
    v.v.m_VCRRecFileDir2 = c.rec2;
    v.v.m_VCRPlayBufferDir = c.buffer;
    v.v.m_Pic_DcfCopyPath = c.pictures;
    EXPECT_EQ(MissingFolder(v, PagesFor(false, c.tv)), c.message) << c.rec << c.rec2 << c.buffer << c.pictures;
  }
}

}  // namespace
}  // namespace sheet
