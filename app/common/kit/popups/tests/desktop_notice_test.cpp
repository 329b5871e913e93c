// Links and mail handed to the desktop on a machine without a browser or mail program: the
// opener's chatter stays off the terminal; the user is told once of each, on the screen and
// in one line on stderr.
#include "app/common/kit/popups/desktop_notice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/wait_until.h"
#include "platform/testing/window_fixture.h"

namespace {

class DesktopNotice : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The desktop's openers as a machine without their programs has them: they find none,
    // say much about it and end with "a required tool could not be found".
    for (const char* tool : {"xdg-open", "xdg-email"}) {
      const std::string file = root() + "/" + tool;
      std::ofstream(file) << "#!/bin/sh\necho \"" << tool << ": no method available\" >&2\necho more noise\nexit 3\n";
      ::chmod(file.c_str(), 0755);
    }
    const char* path = std::getenv("PATH");
    path_ = path ? path : "";
    ::setenv("PATH", (root() + ":" + path_).c_str(), 1);
    kit::SetDesktopNoticeSink([this](const std::string& text) { told_.push_back(text); });
  }
  void TearDown() override {
    kit::SetDesktopNoticeSink(nullptr);
    ::setenv("PATH", path_.c_str(), 1);
    WindowTest::TearDown();
  }
  // Waits for the desktop's `n`th refusal since the start and lets its notice arrive.
  void WaitForFailures(int n) {
    ASSERT_TRUE(plat::testing::WaitUntil([n] { return kit::DesktopOpenFailures() >= n; }, [] { Pump(); }));
    Pump();
  }
  std::string path_;
  std::vector<std::string> told_;
};

TEST_F(DesktopNotice, NoBrowserNoMailProgramEachToldOnce) {
  const int before = kit::DesktopOpenFailures();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(kit::OpenLinkOnDesktop("https://www.example.jp/news"));
  WaitForFailures(before + 1);
  EXPECT_TRUE(kit::OpenLinkOnDesktop("https://www.example.jp/weather"));
  WaitForFailures(before + 2);
  EXPECT_TRUE(kit::OpenMailOnDesktop());
  WaitForFailures(before + 3);
  EXPECT_TRUE(kit::OpenMailOnDesktop());
  WaitForFailures(before + 4);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told_, (std::vector<std::string>{kit::kNoBrowser, kit::kNoMailProgram}));
  std::istringstream lines(err);
  std::vector<std::string> said;
  for (std::string line; std::getline(lines, line);) said.push_back(line);
  EXPECT_EQ(said, (std::vector<std::string>{"desktop: no program took https://www.example.jp/news",
                                            "desktop: no program took the mail"}))
      << err;
  EXPECT_EQ(err.find("noise"), std::string::npos);
  EXPECT_EQ(err.find("no method"), std::string::npos);
}

}  // namespace
