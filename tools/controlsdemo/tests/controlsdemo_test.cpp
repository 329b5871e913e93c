// controlsdemo as a developer runs it: the screenshot run headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/machine_root_fixture.h"

namespace {

class ControlsDemoTest : public plat::testing::MachineRootTest {};

TEST_F(ControlsDemoTest, ScreenshotRunMakesItsFolder) {
  const std::string folder = path("shots/new");
  ::setenv("TARVO_UI_BACKEND", "headless", 1);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // fontconfig keeps its caches to the end
  ASSERT_EQ(std::system((BuildDir() + "/bin/controlsdemo --screenshot '" + folder + "'").c_str()), 0);
  for (const char* shot : {"gallery.png", "dialog.png", "scroll.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + shot)) << shot;
}

}  // namespace
