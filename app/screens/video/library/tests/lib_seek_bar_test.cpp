// The library pane's seek bar as the user works it on a playing recording: a drag pauses the
// recording while the thumb moves and plays on from the thumb's place when it is let go; a
// page step moves by the seek step within the recording; a paused recording stays paused; a
// thumb position closed by any other code seeks to the thumb's place.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/common/kit/popups/skin_slider_ctrl.h"
#include "app/screens/video/library/lib_rules.h"
#include "app/screens/video/library/tests/lib_fixture.h"
#include "platform/media/clock.h"

namespace {

namespace lib = video::lib;
using SeekLib = CVideoViewLib;

class LibSeekBar : public video::testing::LibPaneTest {
 protected:
  // A playing 40 s recording at `start` seconds (the seek bar spans 0 to 35).
  void PlayAt(double start) {
    if (file_.empty()) file_ = MakeRecording("seek.mpg", 40);
    ASSERT_EQ(lib_->PlayFile(file_, 2), 1);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph() && Status() == kStatusPlaying; }));
    Engine()->FILE_SetPosition(start);
    lib_->UpdateButtons(0);
    lib_->UpdateSeekBar();
    Pump();
  }
  int Status() { return Engine()->FILE_GetStatus(); }
  HWND Bar() { return lib_->GetControl(SeekLib::kSeekBar)->m_hWnd; }
  // A point on the bar, `fraction` of its width from the left.
  POINT OnBar(double fraction) {
    RECT r{};
    ::GetWindowRect(Bar(), &r);
    return {r.left + int((r.right - r.left - 1) * fraction), (r.top + r.bottom) / 2};
  }
  void Scroll(int code) { ::SendMessage(lib_->m_hWnd, WM_HSCROLL, WPARAM(code), LPARAM(Bar())); }
  // A page step as the bar reports it: the step, then the end of the gesture; the recording
  // stands between the two.
  void Page(int code) {
    Scroll(code);
    EXPECT_EQ(Status(), kStatusPaused);
    Scroll(SB_ENDSCROLL);
  }

  std::string file_;
};

TEST_F(LibSeekBar, TheUsersGesturesSeekAndPlayOn) {
  ASSERT_NE(MakeLibPane(), nullptr);
  struct Case {
    const char* name;
    bool pausedBefore;
    double start;
    std::function<void()> gesture;
    double expected;  // seconds
    int statusAfter;
  };
  const Case cases[] = {
      {"drag to the end", false, 10,
       [&] {
         const POINT from = OnBar(0.3), to = OnBar(1.0);
         plat::ui::InjectMouseMove(from);
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, from, true);
         Pump();
         EXPECT_EQ(Status(), kStatusPaused) << "the thumb is held: the picture stands";
         plat::ui::InjectMouseMove(to);
         Pump();
         EXPECT_EQ(Status(), kStatusPaused);
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, to, false);
       },
       35, kStatusPlaying},
      {"drag to the middle of a paused recording", true, 30,
       [&] { Drag(OnBar(0.9), OnBar(0.5)); }, 17.5, kStatusPaused},
      // A click in the channel beside the thumb pages (the pane's keys go to the program,
      // not to the bar).
      {"page right", false, 10, [&] { Page(SB_PAGERIGHT); }, 25, kStatusPlaying},
      {"page right near the end", false, 30, [&] { Page(SB_PAGERIGHT); }, 35, kStatusPlaying},
      {"page left near the start", false, 10, [&] { Page(SB_PAGELEFT); }, 0, kStatusPlaying},
      // The bar's own place after a thumb position, whatever code closes it.
      {"thumb position closed by a page code", false, 10,
       [&] {
         static_cast<CSliderCtrl*>(lib_->GetControl(SeekLib::kSeekBar))->SetPos(28);
         Scroll(SB_THUMBPOSITION);
         EXPECT_EQ(Status(), kStatusPlaying) << "a thumb position alone does not pause";
         Scroll(SB_PAGERIGHT);
       },
       28, kStatusPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayAt(c.start);
    if (c.pausedBefore) {
      lib_->Pause();
      ASSERT_TRUE(PumpUntil([&] { return Status() == kStatusPaused && lib_->GetPlayState() == lib::kPaused; }));
    }
    c.gesture();
    Pump();
    ASSERT_TRUE(PumpUntil([&] { return Status() == c.statusAfter; }));
    EXPECT_NEAR(Engine()->FILE_GetPosition(), c.expected, 1.0);
    // The next gesture starts afresh.
    lib_->Stop(0);
    ASSERT_TRUE(PumpUntil([&] { return !lib_->IsReleasingGraph(); }));
  }
}

}  // namespace
