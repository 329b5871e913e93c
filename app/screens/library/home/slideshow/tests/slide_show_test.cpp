// The slide show's fitting and states over real JPEG files.
#include "app/screens/library/home/slideshow/slide_show.h"
#include "app/screens/library/home/items/tests/pipe_reader.h"
#include "app/screens/library/home/mosaic/tests/home_fakes.h"
#include "outside/DecJpeg/tests/jpeg_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/framework/dialog.h"
#include "platform/framework/wnd.h"
#include "platform/testing/window_fixture.h"

namespace {

using decjpeg::testing::WriteJpeg;
using Music = home::testing::LoggingMusic;

// The second case is limited by height: 600 * 480 is below 800 * 640, so the width is 600 * 480 /
// 640 = 450 and left is (800 - 450) / 2 = 175. In the fourth the width comes to 800 of 801, and
// half of the one pixel left over rounds down to 0.
TEST(SlideShowFit, PicturesKeepTheirAspectCentred) {
  struct Case {
    int W, H, w, h;
    RECT fit;
  } const cases[] = {
      {800, 800, 640, 480, {0, 100, 800, 700}},
      {800, 600, 480, 640, {175, 0, 625, 600}},
      {800, 600, 1600, 1200, {0, 0, 800, 600}},
      {801, 600, 400, 300, {0, 0, 800, 600}},  // integer halves of the leftover
      {800, 600, 0, 480, {0, 0, 0, 0}},        // no size: nothing, never a division by zero
      {800, 600, 640, 0, {0, 0, 0, 0}},
      {0, 600, 640, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT r = CSlideShow::FitRect(c.W, c.H, c.w, c.h);
    // The edges are compared as vectors, which gtest can compare and print.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{c.fit.left, c.fit.top, c.fit.right, c.fit.bottom}))
        << c.W << "x" << c.H << " " << c.w << "x" << c.h;
  }
}

// Gives each test three JPEG files, a 320 x 240 owner window and a log for the music player. The
// pictures are 64, 80 and 96 wide, so the width of Picture() tells which file was decoded.
class SlideShowTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("slides-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    for (int i = 0; i < 3; ++i) {
      paths_.push_back((dir_ / ("p" + std::to_string(i) + ".jpg")).string());
      WriteJpeg(paths_.back(), 64 + 16 * i, 48);
    }
    fw::RegisterFrameworkClasses();
    owner_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, 0, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    std::filesystem::remove_all(dir_);
    WindowTest::TearDown();
  }
  std::filesystem::path dir_;
  std::vector<std::string> paths_;
  HWND owner_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(SlideShowTest, StatesOverAListWithMusic) {
  ASSERT_NE(owner_, nullptr);
  // The log belongs to the fixture, so it can still be read after Stop has destroyed the player.
  CSlideShow show([this](HWND) { return std::make_unique<Music>(&log_); });
  show.SetOwner(owner_);
  // There is no player yet: folder and index are only kept, and reach the log when Start makes
  // one.
  show.SelectMusic("サンプル音楽", 2);
  EXPECT_EQ(show.GetState(), CSlideShow::kNew);
  show.Pause();  // not running: nothing
  EXPECT_EQ(show.GetState(), CSlideShow::kNew);
  EXPECT_EQ(show.Start(std::vector<std::string>{}), "");  // an empty list starts nothing
  EXPECT_EQ(show.GetState(), CSlideShow::kNew);

  // The string holds its NULs as ordinary characters, so c_str() points at the whole list; the
  // last NUL forms the empty path that ends it.
  const std::string list = paths_[0] + '\0' + paths_[1] + '\0' + paths_[2] + '\0' + '\0';
  EXPECT_EQ(show.Start(list.c_str()), paths_[0]);
  EXPECT_EQ(show.GetState(), CSlideShow::kRunning);
  EXPECT_EQ(show.Picture().GetSize().cx, 64);
  EXPECT_EQ(log_, (std::vector<std::string>{"select サンプル音楽 2", "play"}));
  EXPECT_EQ(show.Start(list.c_str()), paths_[0]);  // running: unchanged
  EXPECT_EQ(show.NextImage(), paths_[1]);
  EXPECT_EQ(show.Picture().GetSize().cx, 80);
  show.Pause();
  EXPECT_EQ(show.GetState(), CSlideShow::kPaused);
  EXPECT_EQ(log_.back(), "pause");
  // The list is passed again, yet the show returns the second path, since a paused show keeps its
  // own list and index.
  EXPECT_EQ(show.Start(list.c_str()), paths_[1]);  // resumes where it was
  EXPECT_EQ(show.GetState(), CSlideShow::kRunning);
  EXPECT_EQ(show.NextImage(), paths_[2]);
  EXPECT_EQ(show.NextImage(), paths_[0]);  // the last one wraps to the first
  show.Stop();
  EXPECT_EQ(show.GetState(), CSlideShow::kShowing);
  EXPECT_EQ(show.Music(), nullptr);
  // No player counts as muted, although the fake itself starts with muted at 0.
  EXPECT_EQ(show.IsMusicMuted(), 1);
  EXPECT_EQ(show.ShowImage(paths_[2]), paths_[2]);
  EXPECT_EQ(show.GetState(), CSlideShow::kShowing);
  EXPECT_EQ(show.Picture().GetSize().cx, 96);
}

TEST_F(SlideShowTest, APictureThatCannotBeDecodedLeavesTheWindowBlack) {
  CSlideShow show;
  show.SetOwner(owner_);
  // A good picture comes first, so that the zero size below proves the broken file dropped it.
  show.ShowImage(paths_[0]);
  const std::string broken = (dir_ / "broken.jpg").string();
  std::ofstream(broken) << "no picture";
  show.ShowImage(broken);
  EXPECT_EQ(show.Picture().GetSize().cx, 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap target;
  target.CreateCompatibleBitmap(dc, 320, 240);
  CSelectGuard use(dc, target);
  // White beforehand, so that a black pixel can only come from Draw.
  dc.FillSolidRect(RECT{0, 0, 320, 240}, RGB(255, 255, 255));
  show.Draw(&dc);
  EXPECT_EQ(dc.GetPixel(160, 120), RGB(0, 0, 0));
  show.ShowImage(paths_[0]);
  show.Draw(&dc);
  // 64 x 48 grows exactly five times to 320 x 240, so no black border is left and the centre shows
  // the picture.
  EXPECT_NE(dc.GetPixel(160, 120), RGB(0, 0, 0));  // the picture fills the window

  // A pipe among the pictures is not waited for: the show runs on the window's thread.
  const std::string pipe = (dir_ / "pipe.jpg").string();
  EXPECT_FALSE(home::testing::WaitsOnPipe(pipe, [&] { show.ShowImage(pipe); }));
  // Load clears the former picture before it looks at the path, so a pipe that is passed over
  // leaves none behind.
  EXPECT_EQ(show.Picture().GetSize().cx, 0);
}

}  // namespace
