// kitgallery as a developer runs it: the screenshot run headless, every page in every design.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/machine_root_fixture.h"

namespace {

class KitGalleryTest : public plat::testing::MachineRootTest {};

TEST_F(KitGalleryTest, ScreenshotRunWritesEveryPageInEveryDesign) {
  const std::string folder = path("shots");
  ::setenv("TARVO_UI_BACKEND", "headless", 1);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // fontconfig keeps its caches to the end
  ASSERT_EQ(std::system((BuildDir() + "/bin/kitgallery --screenshot '" + folder + "'").c_str()), 0);
  for (const char* page : {"buttons", "tips"})
    for (const char* design : {"TarvoRes00", "TarvoRes01", "TarvoRes02"}) {
      const std::string shot = folder + "/" + page + "-" + design + ".png";
      EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
    }
}

}  // namespace
