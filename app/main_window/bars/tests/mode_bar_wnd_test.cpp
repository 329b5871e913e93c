// The tab bar: where its buttons go by layout and model, which tab is selected (with and
// without TV, kept per user) and what it asks of the content frame.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window/bars/tests/fake_mode_bar_host.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/common/settings/settings_readers.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"

namespace {

// The tab bar's host: no Fen screen.
struct TabBarHost : shell::testing::FakeModeBarHost {
  TabBarHost() { fen = false; }
};

// Writes into a vector the test owns, which therefore has to outlive this object. StartSlideShow
// answers false and leaves no entry.
struct FakeContent : CTabContent {
  std::vector<std::string>* log;
  explicit FakeContent(std::vector<std::string>* l) : log(l) {}
  void ShowContent(int content) override { log->push_back("show " + std::to_string(content)); }
  bool StartSlideShow() override { return false; }
};

// Checks the pure placement function without a window. In layout 1 the tabs end 24 pixels from the
// right edge (1024 - 160 + 136 = 1000) and the other buttons start at `a`. In layout 0 the tabs
// start at 24 and the five buttons, 5 x 88 = 440 wide, end at 1024 - 100 = 924. Without TV the
// guide tab is absent, and in layout 0 the library tab moves into its place.
TEST(ModeBarPlacement, ByLayoutAndModel) {
  constexpr int cx = 1024, a = 100;
  struct Case {
    int layout;
    bool tv;
    POINT guide, library, internet, settings;  // top left corners; {-1, -1} for absent
  } cases[] = {
      {1, true, {cx - 296, 0}, {cx - 160, 0}, {a, 8}, {a + 4 * 88, 8}},
      {1, false, {-1, -1}, {cx - 160, 0}, {a, 8}, {a + 4 * 88, 8}},
      {0, true, {24, 0}, {160, 0}, {cx - a - 440, 8}, {cx - a - 88, 8}},
      {0, false, {-1, -1}, {24, 0}, {cx - a - 440, 8}, {cx - a - 88, 8}},
  };
  for (const Case& c : cases) {
    const CModeBarWnd::Placement p = CModeBarWnd::Place(c.layout, c.tv, cx, a);
    SCOPED_TRACE(std::to_string(c.layout) + (c.tv ? " tv" : " no tv"));
    // An empty rectangle stands for an absent button and becomes {-1, -1}, the value the table
    // uses for it.
    auto corner = [](const RECT& r) { return r.right > r.left ? POINT{r.left, r.top} : POINT{-1, -1}; };
    auto same = [](POINT x, POINT y) { return x.x == y.x && x.y == y.y; };
    // Rectangles are stored at the button's id minus 1.
    EXPECT_TRUE(same(corner(p.r[CModeBarWnd::kGuideTab - 1]), c.guide));
    EXPECT_TRUE(same(corner(p.r[CModeBarWnd::kLibraryTab - 1]), c.library));
    EXPECT_TRUE(same(corner(p.r[CModeBarWnd::kInternet - 1]), c.internet));
    EXPECT_TRUE(same(corner(p.r[CModeBarWnd::kSettings - 1]), c.settings));
    // Tabs 136 x 40, the other buttons 88 x 32 side by side in id order.
    const RECT& lib = p.r[CModeBarWnd::kLibraryTab - 1];
    EXPECT_EQ(lib.right - lib.left, 136);
    EXPECT_EQ(lib.bottom - lib.top, 40);
    // As ids are shifted by one, r[id] belongs to the button after `id`. Stopping before kSettings
    // keeps the last comparison on Internet's row of buttons.
    for (UINT id = CModeBarWnd::kInternet; id < CModeBarWnd::kSettings; ++id)
      EXPECT_EQ(p.r[id].left, p.r[id - 1].right) << id;
  }
}

class ModeBarWndTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    // The parent is 100 pixels high; the tests put the bar into its lowest 40, from 60 to 100.
    ASSERT_TRUE(view.CreateEx(0, fw::kDialogClass, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 100), nullptr, 0));
  }
  void TearDown() override {
    if (view.m_hWnd) view.DestroyWindow();
    WindowTest::TearDown();
  }
  CWnd view;
};

// A stored tab is taken up when the content frame is attached, and SelectTab may then change it.
// `shown` lists each content the frame was told to show, so asking for the current tab or for one
// that doesn't exist must add nothing. Without TV a stored or requested guide ends at the library:
// stored 1 gives tab 2 and a single "show 2".
TEST_F(ModeBarWndTest, TabSelectionWithAndWithoutTv) {
  struct Case {
    const char* name;
    bool tv;
    int stored;  // m_ContentMode, 0: none stored
    int select;  // then SelectTab(select), 0: none
    int tab;
    std::vector<std::string> shown;
  } cases[] = {
      {"first start: the guide", true, 0, 0, 1, {"show 1"}},
      {"kept library tab", true, 2, 0, 2, {"show 2"}},
      {"guide to library", true, 1, 2, 2, {"show 1", "show 2"}},
      {"guide again: nothing shown anew", true, 1, 1, 1, {"show 1"}},
      {"no such tab", true, 1, 3, 1, {"show 1"}},
      {"no TV: the library", false, 1, 0, 2, {"show 2"}},
      {"no TV, guide asked: the library", false, 2, 1, 2, {"show 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case relies on nothing being stored yet. Each case leaves its tab in the settings,
    // so that case has to stay at the top of the table.
    if (c.stored) {
      ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_ContentMode", DWORD(c.stored)));
    }
    TabBarHost host;
    host.tv = c.tv;
    // Declared before the content and the bar, so that it is destroyed after both of them.
    std::vector<std::string> shown;
    FakeContent content(&shown);
    CModeBarWnd bar(host, 0);
    ASSERT_TRUE(bar.Create(CRect(0, 60, 1024, 100), &view));
    EXPECT_EQ(bar.Button(CModeBarWnd::kGuideTab).m_hWnd != nullptr, c.tv);
    bar.SetContentFrame(&content);
    // Must follow SetContentFrame: the expected lists begin with the content shown on attaching.
    if (c.select) bar.SelectTab(c.select);
    EXPECT_EQ(bar.GetCurrentTab(), c.tab);
    EXPECT_EQ(shown, c.shown);
    bar.DestroyWindow();
    // Read back after the window is gone: the tab that was current is what the next start will
    // find, even where it differs from the stored one.
    EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_ContentMode", 0), DWORD(c.tab));
  }
}

TEST_F(ModeBarWndTest, ButtonsPlacedAndLaunchersCalled) {
  TabBarHost host;
  CModeBarWnd bar(host, 0);
  std::vector<std::string> launched;
  // The comma makes the lambda record the call and still return true, the answer for a successful
  // launch.
  bar.openBrowser = [&] { return launched.push_back("browser"), true; };
  bar.openMail = [&] { return launched.push_back("mail"), true; };
  ASSERT_TRUE(bar.Create(CRect(0, 60, 1024, 100), &view));
  Pump();
  CRect guide, library;
  bar.Button(CModeBarWnd::kGuideTab).GetWindowRect(&guide);
  bar.Button(CModeBarWnd::kLibraryTab).GetWindowRect(&library);
  bar.ScreenToClient(&guide);
  bar.ScreenToClient(&library);
  // The second constructor argument, 0, is the layout, so these are the layout 0 places with TV:
  // two tabs of 136 pixels side by side from 24.
  EXPECT_EQ(guide, CRect(24, 0, 160, 40));
  EXPECT_EQ(library, CRect(160, 0, 296, 40));
  Click(bar.Button(CModeBarWnd::kInternet).m_hWnd);
  Click(bar.Button(CModeBarWnd::kMail).m_hWnd);
  Pump();
  EXPECT_EQ(launched, (std::vector<std::string>{"browser", "mail"}));
  // One entry per press: after each launch the focus goes back to the video view. The log is not
  // cleared after Create, so this also shows that creating the bar logs nothing.
  EXPECT_EQ(host.log, (std::vector<std::string>{"focus", "focus"}));
  bar.DestroyWindow();
}

// The real xdg-utils with a stub browser and mail program registered for the user through the
// XDG environment: Internet and Mail start them.
TEST_F(ModeBarWndTest, InternetAndMailStartTheDesktopsHandlers) {
  if (access("/usr/bin/xdg-open", X_OK) != 0 || access("/usr/bin/xdg-email", X_OK) != 0)
    GTEST_SKIP() << "xdg-utils is not installed";
  const std::string log = path("launched"), stub = path("stub.sh");
  // The stub appends its arguments as one line, so the log shows which handler ran and with which
  // address.
  std::ofstream(stub) << "#!/bin/sh\necho \"$*\" >> '" << log << "'\n";
  ASSERT_EQ(chmod(stub.c_str(), 0755), 0);
  ASSERT_EQ(system(("mkdir -p '" + path("data/applications") + "' '" + path("config") + "'").c_str()), 0);
  // The word after the stub's path tells the two handlers apart in the shared log; %u is where the
  // desktop entry takes the address.
  for (const char* kind : {"browser", "mail"})
    std::ofstream(path(std::string("data/applications/stub-") + kind + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=stub\nExec=" << stub << " " << kind << " %u\n";
  std::ofstream(path("config/mimeapps.list"))
      << "[Default Applications]\nx-scheme-handler/http=stub-browser.desktop\n"
         "x-scheme-handler/mailto=stub-mail.desktop\n";
  // xdg-open asks the desktop's handlers only with a display; nothing draws on it.
  const std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", path("config")}, {"XDG_DATA_HOME", path("data")},
                                                  {"XDG_DATA_DIRS", path("data")}, {"DISPLAY", ":77"},
                                                  {"XDG_CURRENT_DESKTOP", ""}, {"BROWSER", ""}};
  // The old values are kept because the environment belongs to the whole test process. The new
  // ones must be set before the clicks, since the started programs inherit them.
  std::map<std::string, std::string> saved;
  for (const auto& [name, value] : env) {
    if (const char* old = getenv(name.c_str())) saved[name] = old;
    setenv(name.c_str(), value.c_str(), 1);
  }
  TabBarHost host;
  // openBrowser and openMail are left as the bar has them, so the clicks go through its own
  // launching.
  CModeBarWnd bar(host, 1);
  ASSERT_TRUE(bar.Create(CRect(0, 60, 1024, 100), &view));
  Pump();
  Click(bar.Button(CModeBarWnd::kInternet).m_hWnd);
  Click(bar.Button(CModeBarWnd::kMail).m_hWnd);
  Pump();
  std::string launched;
  // The handlers run on their own: wait for both lines, at most half a minute.
  for (int i = 0; i < 1500 && std::count(launched.begin(), launched.end(), '\n') < 2; ++i) {
    // 1500 rounds of 20 ms make the 30 s limit. The file is read from its start each time, so a
    // line that was half written in one round is complete in a later one.
    usleep(20000);
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    launched = all.str();
  }
  for (const auto& [name, value] : env) {
    // A variable that was not set before is removed again, not left as an empty string.
    if (saved.count(name)) {
      setenv(name.c_str(), saved[name].c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // Just the handler's name and the scheme are checked; the address itself is left open. The order
  // of the two lines doesn't matter either, as the handlers run independently.
  EXPECT_NE(launched.find("browser http://"), std::string::npos) << launched;
  EXPECT_NE(launched.find("mail mailto:"), std::string::npos) << launched;
  bar.DestroyWindow();
}

}  // namespace
