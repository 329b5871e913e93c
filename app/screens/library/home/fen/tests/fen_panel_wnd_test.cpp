// The home screen's window: its rows of cells, and the channel strip in the top row when the
// TV row is set, drawing the channel set-up program's channels.
#include "app/screens/library/home/fen/fen_panel_wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/common/settings/settings_readers.h"
#include "app/screens/video/strip/channel_strip.h"
#include "outside/chtable/channel_table.h"
#include "platform/framework/dialog.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"

namespace {

TEST(FenRows, CellsThatFitBetweenTheBars) {
  struct Case {
    int height, rows;
  } const cases[] = {{576, 4}, {600, 6}, {688, 6}, {112, 0}, {113, 1}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(CFenPanelWnd::TotalRows(c.height, 96), c.rows) << c.height;
  EXPECT_EQ(CFenPanelWnd::TotalRows(600, 0), 0);
}

class NoPane : public CChannelStripOwner {
 public:
  CAvDeck* FreeTvEngine() override { return nullptr; }
};

class FenPanelTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\MORVANE\\Vistrum\\Channel", "Install Path",
                                   "C:\\Pellatune"),
              0);
    ASSERT_EQ(std::system((BuildDir() + "/bin/Pellatune").c_str()), 0);
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
  }
  void TearDown() override {
    panel_.reset();
    DestroyWindow(parent_);
    Pump();
    WindowTest::TearDown();
  }
  void Open(int tv) {
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_FenTV", DWORD(tv)), 0);
    panel_ = std::make_unique<CFenPanelWnd>([this]() -> std::unique_ptr<CChannelBand> {
      return std::make_unique<CChannelStrip>(&owner_, chtable::GetChannelTablePath());
    });
    ASSERT_TRUE(panel_->Create(RECT{0, 40, 1024, 728}, CWnd::FromHandle(parent_)));
    Pump();
  }
  CChannelStrip* Strip() const { return static_cast<CChannelStrip*>(panel_->Strip()); }
  NoPane owner_;
  HWND parent_ = nullptr;
  std::unique_ptr<CFenPanelWnd> panel_;
};

TEST_F(FenPanelTest, TheTvRowHoldsTheStripOfTheChannelTable) {
  Open(0);
  EXPECT_EQ(panel_->Strip(), nullptr);
  panel_->DestroyWindow();
  Open(1);
  ASSERT_NE(panel_->Strip(), nullptr);
  EXPECT_GT(Strip()->TileCount(), 2);
  EXPECT_EQ(panel_->BandsTop(), (688 - 6 * 96) / 2);
  // The band is laid out in cells of the base bitmap's size, and every animation step moves it.
  EXPECT_EQ(Strip()->GetTotalWidth(), Strip()->TileCount() * 3 * 96);
  const int before = Strip()->Offset();
  SendMessage(panel_->m_hWnd, WM_TIMER, CFenPanelWnd::kAnimationTimer, 0);
  EXPECT_EQ(Strip()->Offset(), before + 1);
  EXPECT_FALSE(panel_->IsTvShown());  // no free TV pane: no grab
}

}  // namespace
