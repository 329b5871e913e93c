// The loader's rules: command line, window place, progress values, links that stay on the
// service.
#include <gtest/gtest.h>

#include "epg/loader/shell/html_page.h"
#include "epg/loader/shell/loader_rules.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/ui/window.h"

namespace {

TEST(LoaderRulesTest, AutoFlag) {
  const struct {
    std::vector<std::string> args;
    bool automatic;
  } cases[] = {
      {{"MTEPGVBI"}, false},          {{"MTEPGVBI", "/auto"}, true}, {{"MTEPGVBI", "-AUTO"}, true},
      {{"MTEPGVBI", "/Auto"}, true},  {{"MTEPGVBI", "auto"}, false}, {{"MTEPGVBI", "/autox"}, false},
      {{"/auto"}, false},  // the program's own name is no argument
      {{"MTEPGVBI", "x", "-auto"}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(loader::HasAutoFlag(c.args), c.automatic) << testing::PrintToString(c.args);
}

TEST(LoaderRulesTest, WindowStaysWithinTheScreen) {
  const struct {
    int x, y, cx, cy;
    RECT expected;
  } cases[] = {
      {0, 0, 540, 680, {0, 0, 540, 680}},
      {-30, -5, 540, 680, {0, 0, 540, 680}},        // negative coordinates become 0
      {100, 50, 2000, 680, {0, 50, 1024, 730}},      // wider than the screen: the screen's width at x 0
      {700, 0, 540, 680, {484, 0, 1024, 680}},       // moved left to stay within
      {0, 300, 540, 900, {0, 0, 540, 768}},          // height up to the area plus one caption
  };
  for (const auto& c : cases) {
    const RECT r = loader::ClampWindowRect(c.x, c.y, c.cx, c.cy, 1024, 749, 19);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
  }
}

TEST(LoaderRulesTest, ProgressValue) {
  EXPECT_EQ(loader::ProgressValue(200, 10, 50), 25);  // announced below the estimate
  EXPECT_EQ(loader::ProgressValue(0, 8, 2), 25);      // no estimate: the announced count
  EXPECT_EQ(loader::ProgressValue(10, 40, 20), 50);
  EXPECT_EQ(loader::ProgressValue(0, 0, 5), 0);
  EXPECT_EQ(loader::ProgressValue(0, 0xFFFFFFFFu, 0xFFFFFFFFu), 100);  // no overflow
}

TEST(LoaderRulesTest, LinksAreFollowedOnlyOnTheService) {
  const std::string page = "http://127.0.0.1:8080/index.html";
  const struct {
    const char* link;
    const char* resolved;
  } cases[] = {
      {"about.html", "http://127.0.0.1:8080/about.html"},
      {"/news/today.html", "http://127.0.0.1:8080/news/today.html"},
      {"http://127.0.0.1:8080/x.html", "http://127.0.0.1:8080/x.html"},
      {"http://example.com/", ""},
      {"http://127.0.0.1:8081/x.html", ""},        // another port is another server
      {"https://127.0.0.1:8080/x.html", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"//example.com/x", ""},
      {"http://user:pw@127.0.0.1:8080/x.html", ""},  // no credential in a followed link
  };
  for (const auto& c : cases) EXPECT_EQ(loader::HtmlPage::ResolveInside(page, c.link), c.resolved) << c.link;
}

class NotifyTest : public plat::testing::MachineRootTest {
 protected:
  static HWND Make(const char* name) {
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    WNDCLASS wc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
    return CreateWindowEx(0, name, name, WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  }
  static int Notices(HWND w) {
    int n = 0;
    MSG m;
    while (PeekMessage(&m, w, 0, 0, PM_REMOVE)) n += m.message == loader::kNewEpgDataMessage && m.wParam == 0 && m.lParam == 0;
    return n;
  }
};

// The main program's frame first, its older name second; nobody there: nothing sent.
TEST_F(NotifyTest, TheMainProgramsWindowByClassAndTitle) {
  EXPECT_FALSE(loader::NotifyMainProgram());
  HWND older = Make("TarvoWendlemarch");
  EXPECT_TRUE(loader::NotifyMainProgram());
  EXPECT_EQ(Notices(older), 1);
  HWND main = Make("TarvoFenView");
  EXPECT_TRUE(loader::NotifyMainProgram());
  EXPECT_EQ(Notices(main), 1);
  EXPECT_EQ(Notices(older), 0);
  DestroyWindow(main);
  DestroyWindow(older);
}

}  // namespace
