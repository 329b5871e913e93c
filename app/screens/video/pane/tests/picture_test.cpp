// The pane as the user sees it: the standard design's frame and buttons around the engine's
// moving test card, in the pane and in full screen. TARVO_PANE_SHOTS=<folder> keeps the
// two screenshots there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "app/screens/video/pane/tests/pane_fixture.h"
#include "app/screens/video/pane/video_base.h"
#include "platform/registry/registry.h"
#include "platform/ui/screen.h"
#include "platform/testing/wait_until.h"

namespace {

class PictureTest : public video::testing::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    // The demo's channel table, as the channel set-up program writes it.
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\Channel", "Install Path",
                                   "C:\\Pellatune"),
              0);
    ASSERT_EQ(std::system((BuildDir() + "/bin/Pellatune").c_str()), 0);
  }
  // Distinct colours inside the screen rectangle `r`.
  static std::size_t Colours(const gfx::Canvas& c, RECT r) {
    std::set<gfx::Pixel> seen;
    for (int y = r.top; y < r.bottom; y += 3)
      for (int x = r.left; x < r.right; x += 3) seen.insert(c.at(x, y) & 0xFFFFFF);
    return seen.size();
  }
  // Pumps until the surface shows the card (many colours), at most a few seconds.
  gfx::Canvas WaitForPicture(HWND surface) {
    RECT r;
    GetWindowRect(surface, &r);
    gfx::Canvas shot;
    plat::testing::WaitUntil([&] {
      Pump();
      shot = Capture();
      return Colours(shot, r) > 8;
    });
    return shot;
  }
  void Keep(const std::string& name) {
    if (const char* dir = std::getenv("TARVO_PANE_SHOTS")) plat::ui::SaveScreenshot(std::string(dir) + "/" + name);
  }
};

TEST_F(PictureTest, TestCardInsideTheFrameAndInFullScreen) {
  CVideoViewBase* pane = MakePane({0, 0, 640, 460}, kAvDeckKindTv, 0);
  ASSERT_NE(pane, nullptr);
  CVideoBase* surface = pane->GetSurface();
  container_.tuners = 2;
  pane->UpdateButtons(0);
  CAvDeck* engine = pane->GetEngine();
  engine->TV_Begin(0);
  engine->TV_Pellatune(1);
  engine->TV_WatchTV();
  const gfx::Canvas inPane = WaitForPicture(surface->m_hWnd);
  RECT video;
  GetWindowRect(surface->m_hWnd, &video);
  EXPECT_GT(Colours(inPane, video), 8u);  // the card's bars and text
  // The frame around it is the design's, not the card's or black.
  RECT paneRect;
  GetWindowRect(pane->m_hWnd, &paneRect);
  EXPECT_NE(inPane.at(paneRect.left + 2, paneRect.top + 2) & 0xFFFFFF, 0u);
  EXPECT_TRUE(IsWindowVisible(pane->GetButton(CVideoViewBase::kFullScreenCommand)->m_hWnd));
  Keep("pane.png");

  pane->ToggleFullScreen();
  const gfx::Canvas full = WaitForPicture(surface->m_hWnd);
  EXPECT_GT(Colours(full, RECT{0, 0, 1024, 768}), 8u);
  Keep("fullscreen.png");
  pane->ToggleFullScreen();
  engine->TV_End();
}

}  // namespace
