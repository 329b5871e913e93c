// The slide show's window over a surface: it covers the surface while a picture or a show is
// up, the show's timer steps the pictures, presses reach the surface, and stopping hides it.
#include "app/screens/library/home/slideshow/slide_show_wnd.h"
#include "app/screens/library/home/mosaic/tests/home_fakes.h"
#include "outside/DecJpeg/tests/jpeg_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/framework/window_class.h"
#include "platform/testing/window_fixture.h"

namespace {

// A surface that counts the presses it gets.
class Surface : public CWnd {
 public:
  Surface() { MapMessage(WM_RBUTTONUP, &Surface::OnRUp); }
  LRESULT OnRUp(WPARAM, LPARAM lp) {
    lastPress = lp;
    ++presses;
    return 0;
  }
  int presses = 0;
  LPARAM lastPress = 0;
};

class SlideShowWndTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("slide-wnd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    for (int i = 0; i < 2; ++i) {
      paths_.push_back((dir_ / ("p" + std::to_string(i) + ".jpg")).string());
      decjpeg::testing::WriteJpeg(paths_.back(), 64, i == 0 ? 48 : 64);  // the second square
    }
    fw::RegisterWindowClass("TestSurface", 0);
    ASSERT_TRUE(surface_.CreateEx(0, "TestSurface", "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
  }
  void TearDown() override {
    if (wnd_ && wnd_->m_hWnd) wnd_->DestroyWindow();
    wnd_.reset();
    surface_.DestroyWindow();
    std::filesystem::remove_all(dir_);
    WindowTest::TearDown();
  }
  bool Visible() const { return ::IsWindowVisible(wnd_->m_hWnd) != FALSE; }
  std::filesystem::path dir_;
  std::vector<std::string> paths_;
  Surface surface_;
  std::vector<std::string> log_;
  std::unique_ptr<CSlideShowWnd> wnd_;
};

TEST_F(SlideShowWndTest, CoversTheSurfaceWhileUpAndTheTimerSteps) {
  wnd_ = std::make_unique<CSlideShowWnd>(
      [this](HWND) { return std::make_unique<home::testing::LoggingMusic>(&log_); });
  ASSERT_TRUE(wnd_->Create(&surface_));
  EXPECT_FALSE(Visible());
  EXPECT_EQ(wnd_->State(), CSlideShow::kNew);
  wnd_->Start({});  // nothing to show: stays hidden
  EXPECT_FALSE(Visible());

  ::MoveWindow(surface_.m_hWnd, 0, 0, 400, 300, TRUE);
  wnd_->Start(paths_);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(wnd_->State(), CSlideShow::kRunning);
  RECT r{};
  ::GetClientRect(wnd_->m_hWnd, &r);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 300);
  EXPECT_EQ(log_, (std::vector<std::string>{"select  -1", "play"}));

  ::SendMessage(wnd_->m_hWnd, WM_TIMER, CSlideShow::kTimerId, 0);
  EXPECT_EQ(wnd_->Show().CurrentPath(), paths_[1]);
  ::SendMessage(wnd_->m_hWnd, WM_TIMER, CSlideShow::kTimerId, 0);
  EXPECT_EQ(wnd_->Show().CurrentPath(), paths_[0]);

  ::SendMessage(wnd_->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(30, 40));
  EXPECT_EQ(surface_.presses, 1);
  EXPECT_EQ(surface_.lastPress, MAKELPARAM(30, 40));

  wnd_->Pause();
  EXPECT_EQ(wnd_->State(), CSlideShow::kPaused);
  EXPECT_TRUE(Visible());  // the paused picture stays
  // The surface goes full screen while paused: the window follows it.
  ::MoveWindow(surface_.m_hWnd, 0, 0, 640, 480, TRUE);
  ::SendMessage(wnd_->m_hWnd, WM_TIMER, CSlideShowWnd::kFollowTimer, 0);
  ::GetClientRect(wnd_->m_hWnd, &r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_EQ(wnd_->Show().CurrentPath(), paths_[0]) << "the picture stays";
  wnd_->Stop();
  EXPECT_EQ(wnd_->State(), CSlideShow::kShowing);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(log_.back(), "stop");

  wnd_->ShowImage(paths_[1]);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(wnd_->State(), CSlideShow::kShowing);
  // Black round the picture, the picture in the middle.
  const gfx::Canvas shot = Capture(surface_.m_hWnd);
  EXPECT_EQ(gfx::ColorFromPixel(shot.at(2, 2)), RGB(0, 0, 0));
  EXPECT_NE(gfx::ColorFromPixel(shot.at(200, 150)), RGB(0, 0, 0));
}

}  // namespace
