// Design periods, the skin library's fallback chain and the swap at a design time.
#include <gtest/gtest.h>

#include <strings.h>

#include <map>

#include "app/common/app/skin_binding.h"
#include "app/common/settings/settings_mirror.h"
#include "platform/testing/machine_root_fixture.h"

namespace shell {
namespace {

int At(int h, int m) { return h * 60 + m; }

struct PeriodCase {
  int t1, t2, t3;
  int minute;
  int period;
};

TEST(DesignPeriodTest, Table) {
  const PeriodCase cases[] = {
      // The defaults.
      {360, 1080, 1440, At(5, 59), 3},
      {360, 1080, 1440, At(6, 0), 1},
      {360, 1080, 1440, At(17, 59), 1},
      {360, 1080, 1440, At(18, 0), 2},
      {360, 1080, 1440, At(23, 59), 2},
      {360, 1080, 1440, At(0, 0), 3},
      // Times that wrap past midnight.
      {1200, 1320, 360, At(19, 59), 3},
      {1200, 1320, 360, At(20, 0), 1},
      {1200, 1320, 360, At(21, 59), 1},
      {1200, 1320, 360, At(22, 0), 2},
      {1200, 1320, 360, At(5, 59), 2},
      {1200, 1320, 360, At(6, 0), 3},
      // 1440 as the first time is midnight.
      {1440, 480, 1200, At(0, 0), 1},
      {1440, 480, 1200, At(7, 59), 1},
      {1440, 480, 1200, At(8, 0), 2},
      {1440, 480, 1200, At(20, 0), 3},
      {1440, 480, 1200, At(23, 59), 3},
  };
  for (const PeriodCase& c : cases)
    EXPECT_EQ(DesignPeriod(NormaliseDesignTimes(c.t1, c.t2, c.t3), c.minute), c.period)
        << c.t1 << "," << c.t2 << "," << c.t3 << " at " << c.minute;
}

TEST(SkinNameTest, OnlyBareDesignNames) {
  for (const char* ok : {"TarvoRes00.DLL", "tarvores01.dll", "TARVORES7a.Dll"})
    EXPECT_TRUE(IsSkinLibraryName(ok)) << ok;
  for (const char* bad : {"..\\TarvoRes00.DLL", "TarvoRes0.DLL", "TarvoRes000.DLL", "Evil.dll", "TarvoRes/..dll",
                          "TarvoRes..dll", "TarvoRes00.so", ""})
    EXPECT_FALSE(IsSkinLibraryName(bad)) << bad;
}

// The fixture libraries stand for design names: "TarvoRes00.DLL" is the good one unless a
// test takes it away.
class SkinBindingTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    libs_ = {{"tarvores00.dll", Fixture("good")},
             {"tarvores10.dll", Fixture("v10")},
             {"tarvores20.dll", Fixture("noexport")},
             {"tarvores01.dll", Fixture("good")}};
    skin_.folder = "C:\\Program Files\\TarvoFen";
    skin_.showMessage = [this](const std::string& m) { messages_.push_back(m); };
    skin_.applyLayout = [this](int layout) { layouts_.push_back(layout); };
    skin_.findLibrary = [this](std::string_view name) {
      std::string lower(name);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto it = libs_.find(lower);
      return it == libs_.end() ? std::string() : it->second;
    };
    skin_.listLibraries = [this] {
      std::vector<std::string> v;
      for (const auto& [name, file] : libs_)  // sorted by design name, as the pattern finds them
        if (IsSkinLibraryName(name)) v.push_back(file);
      return v;
    };
  }
  static std::string Fixture(const char* which) {
    return BuildDir() + "/tests/skinfix_" + which + "/libskinfix_" + which + ".so";
  }
  COLORREF Background() {
    COLORREF c = 0;
    skin_.pfnGetTarvoColorForBackground(nullptr, &c, nullptr);
    return c;
  }
  std::string In(const char* name) const { return skin_.folder + "\\" + name; }

  std::map<std::string, std::string> libs_;
  CSkinBinding skin_;
  std::vector<std::string> messages_;
  std::vector<int> layouts_;
};

TEST_F(SkinBindingTest, BindsElevenExportsAndKeepsTheRequestedPath) {
  ASSERT_TRUE(skin_.LoadResourceLibrary(In("TarvoRes00.DLL")));
  EXPECT_EQ(Background(), 0x123456u);
  EXPECT_NE(skin_.pfnIsFlatScroll_EPG, nullptr);
  EXPECT_EQ(BoundSkin().pfnLoadTarvoResource, skin_.pfnLoadTarvoResource);  // what the kit windows use
  // A missing design falls back to "TarvoRes00.DLL", remembered under the asked-for path.
  ASSERT_TRUE(skin_.LoadResourceLibrary(In("TarvoRes55.DLL")));
  EXPECT_EQ(skin_.LoadedPath(), In("TarvoRes55.DLL"));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SkinBindingTest, VersionOneZeroIsSkippedForTheFallbacks) {
  libs_.erase("tarvores00.dll");
  ASSERT_TRUE(skin_.LoadResourceLibrary(In("TarvoRes10.DLL")));
  // Neither the 1.0 design nor the default: the first passing "TarvoRes??" by name.
  EXPECT_EQ(Background(), 0x123456u);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SkinBindingTest, MissingExportKeepsThePreviousBinding) {
  ASSERT_TRUE(skin_.LoadResourceLibrary(In("TarvoRes00.DLL")));
  HMODULE before = skin_.Module();
  EXPECT_FALSE(skin_.LoadResourceLibrary(In("TarvoRes20.DLL")));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "IsFlatScroll_EPG関数のアドレス取得に失敗しました.");
  EXPECT_EQ(skin_.Module(), before);
  EXPECT_EQ(skin_.LoadedPath(), In("TarvoRes00.DLL"));
  EXPECT_EQ(Background(), 0x123456u);
}

TEST_F(SkinBindingTest, NothingLoadsShowsTheRequestedPath) {
  libs_.clear();
  EXPECT_FALSE(skin_.LoadResourceLibrary(In("TarvoRes03.DLL")));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], In("TarvoRes03.DLL") + "がロードできません.");
  EXPECT_EQ(skin_.Module(), nullptr);
}

// The program folder as the host has it, or as the system does: the message names the
// design as the system shows paths, never a host folder joined with "\".
TEST_F(SkinBindingTest, TheFailureTextShowsThePathInTheSystemsForm) {
  struct Case {
    std::string folder, shown;
  };
  const Case cases[] = {
      {path("drives/c/Tarvo"), "C:\\Tarvo\\TarvoRes03.DLL"},  // a host folder a drive holds
      {"/opt/tarvo", "/opt/tarvo/TarvoRes03.DLL"},            // a host folder no drive holds
      {"C:\\Program Files\\TarvoFen", "C:\\Program Files\\TarvoFen\\TarvoRes03.DLL"},
  };
  libs_.clear();
  settings::CSettingsMirror r;
  r.m_ResDLLName = "TarvoRes03.DLL";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    messages_.clear();
    skin_.folder = c.folder;
    EXPECT_FALSE(skin_.SelectDesign(r, At(12, 0)));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], c.shown + "がロードできません.");
  }
}

TEST_F(SkinBindingTest, NameOutsideTheDesignsIsNeverLoaded) {
  libs_["..\\evil.dll"] = Fixture("good");
  libs_.erase("tarvores00.dll");
  libs_.erase("tarvores01.dll");
  libs_.erase("tarvores10.dll");
  // Only the design without an export is left, so the fallbacks fail visibly.
  EXPECT_FALSE(skin_.LoadResourceLibrary(In("..\\evil.dll")));
  EXPECT_EQ(skin_.Module(), nullptr);
}

TEST_F(SkinBindingTest, DesignSwapAtTheDesignTimes) {
  settings::CSettingsMirror r;
  r.m_Res2UsedRes2 = 1;
  r.m_Res2DLLName = "TarvoRes00.DLL";
  r.m_NightResDLLName = "TarvoRes01.DLL";
  r.m_MidnightResDLLName = "TarvoRes20.DLL";  // lacks an export
  r.m_MultLayout = 1;
  ASSERT_TRUE(skin_.SelectDesign(r, At(12, 0)));
  EXPECT_EQ(skin_.LoadedPath(), In("TarvoRes00.DLL"));
  EXPECT_EQ(layouts_, std::vector<int>{1});
  EXPECT_FALSE(skin_.DesignChangeDue(At(17, 59)));
  skin_.CheckDesign(At(17, 59));
  EXPECT_EQ(layouts_.size(), 1u);
  EXPECT_TRUE(skin_.DesignChangeDue(At(18, 0)));
  skin_.CheckDesign(At(18, 0));
  EXPECT_FALSE(skin_.DesignChangeDue(At(18, 0)));
  EXPECT_EQ(skin_.LoadedPath(), In("TarvoRes01.DLL"));
  EXPECT_EQ(layouts_, (std::vector<int>{1, 1}));
  // The midnight design cannot be bound: one message, then no retry on later passes.
  EXPECT_TRUE(skin_.DesignChangeDue(At(0, 0)));
  skin_.CheckDesign(At(0, 0));
  EXPECT_FALSE(skin_.DesignChangeDue(At(0, 1)));
  skin_.CheckDesign(At(0, 1));
  skin_.CheckDesign(At(3, 0));
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(skin_.LoadedPath(), In("TarvoRes01.DLL"));
  skin_.CheckDesign(At(6, 0));
  EXPECT_EQ(skin_.LoadedPath(), In("TarvoRes00.DLL"));
  // One design again: path 1 only, times unset.
  r.m_Res2UsedRes2 = 0;
  r.m_ResDLLName = "TarvoRes01.DLL";
  ASSERT_TRUE(skin_.SelectDesign(r, At(6, 0)));
  EXPECT_EQ(skin_.LoadedPath(), In("TarvoRes01.DLL"));
  EXPECT_EQ(skin_.Times().t1, -1);
  EXPECT_TRUE(skin_.DesignPath(2).empty());
}

}  // namespace
}  // namespace shell
