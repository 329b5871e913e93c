// The home screen's window: its rows of cells, and the channel strip in the top row when the
// TV row is set, drawing the channel set-up program's channels.
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "app/screens/library/home/mosaic/tests/home_fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/common/settings/settings_readers.h"
#include "app/screens/video/strip/channel_strip.h"
#include "outside/chtable/channel_table.h"
#include "platform/framework/dialog.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"

namespace {

// The heights sit around the edges of the rule: 112 leaves 95 pixels after the 17 held back, one
// short of a cell, while 113 leaves exactly 96. At 576 the exact multiple costs a row. The last
// check passes a cell height of 0, which must give 0 rows instead of dividing by it.
TEST(FenRows, CellsThatFitBetweenTheBars) {
  struct Case {
    int height, rows;
  } const cases[] = {{576, 4}, {600, 6}, {688, 6}, {112, 0}, {113, 1}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(CFenPanelWnd::TotalRows(c.height, 96), c.rows) << c.height;
  EXPECT_EQ(CFenPanelWnd::TotalRows(600, 0), 0);
}

// An owner without a TV engine, so the strip can be tested without a live picture.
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
    // The set-up program has to succeed before a panel opens, as the strip shows the channels of
    // its table.
    ASSERT_EQ(std::system((BuildDir() + "/bin/Pellatune").c_str()), 0);
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
  }
  void TearDown() override {
    // The panel goes while its parent window still exists; the pump afterwards handles what the
    // destruction left in the queue.
    panel_.reset();
    DestroyWindow(parent_);
    Pump();
    WindowTest::TearDown();
  }
  void Open(int tv) {
    // Written before the panel is made, because the constructor is where the flag is read.
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_FenTV", DWORD(tv)), 0);
    panel_ = std::make_unique<CFenPanelWnd>([this]() -> std::unique_ptr<CChannelBand> {
      return std::make_unique<CChannelStrip>(&owner_, chtable::GetChannelTablePath());
    });
    // The rectangle is 688 pixels high, which gives the six rows the tests count on.
    ASSERT_TRUE(panel_->Create(RECT{0, 40, 1024, 728}, CWnd::FromHandle(parent_)));
    Pump();
  }
  // The cast holds because the maker in Open makes nothing but CChannelStrip; without a TV row the
  // result is null.
  CChannelStrip* Strip() const { return static_cast<CChannelStrip*>(panel_->Strip()); }
  NoPane owner_;
  HWND parent_ = nullptr;
  std::unique_ptr<CFenPanelWnd> panel_;
};

TEST_F(FenPanelTest, TheTvRowHoldsTheStripOfTheChannelTable) {
  Open(0);
  EXPECT_EQ(panel_->Strip(), nullptr);
  // The first window is destroyed before Open replaces the panel object that owns it.
  panel_->DestroyWindow();
  Open(1);
  ASSERT_NE(panel_->Strip(), nullptr);
  EXPECT_GT(Strip()->TileCount(), 2);
  // Six rows of 96 take 576 of the 688 pixels, and half the rest, 56, lies above them.
  EXPECT_EQ(panel_->BandsTop(), (688 - 6 * 96) / 2);
  // The band is laid out in cells of the base bitmap's size, and every animation step moves it.
  EXPECT_EQ(Strip()->GetTotalWidth(), Strip()->TileCount() * 3 * 96);
  const int before = Strip()->Offset();
  // The message goes straight to the window and nothing is pumped between the two readings, so a
  // real timer cannot add a second step.
  SendMessage(panel_->m_hWnd, WM_TIMER, CFenPanelWnd::kAnimationTimer, 0);
  EXPECT_EQ(Strip()->Offset(), before + 1);
  EXPECT_FALSE(panel_->IsTvShown());  // no free TV pane: no grab
}

using home::testing::CountingItem;
using FakeMusic = home::testing::LoggingMusic;
using home::CFenItemList;

// The panel with its mosaic only (no TV row), items in the videos' slot.
class FenBandsTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
    lists_.resize(home::kFenListSlots);
    // This list has kind 2 and sits in slot 1; slot 0 stays empty until a test fills it.
    lists_[1] = std::make_unique<CFenItemList>(2);
    for (int i = 0; i < 6; ++i) {
      auto item = std::make_unique<CountingItem>("video " + std::to_string(i));
      // The list owns the items; these plain pointers only let a test look at them.
      items_.push_back(item.get());
      lists_[1]->AddItem(std::move(item));
    }
  }
  void TearDown() override {
    panel_.reset();
    DestroyWindow(parent_);
    Pump();
    WindowTest::TearDown();
  }
  void Open(DWORD scroll, DWORD news) {
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_FenTV", 0), 0);
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_FenScrollSupport", scroll), 0);
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_FenNews", news), 0);
    FenPanelParts parts;
    // The shared pointer is built on an empty owner, so it never deletes lists_. The fixture keeps
    // the lists, and they must outlive the panel, which TearDown therefore resets first.
    parts.lists = std::shared_ptr<const home::FenItemTable>(std::shared_ptr<void>(), &lists_);
    parts.mosaic.account = [] { return std::nullopt; };
    // The fake players write to the fixture's log, so their calls can still be read after the
    // panel has deleted them.
    parts.music = [this](HWND) -> std::unique_ptr<IFenMusic> { return std::make_unique<FakeMusic>(&music_); };
    parts.ringOpen = [this] { return ringOpen_; };
    panel_ = std::make_unique<CFenPanelWnd>(home::ChannelBandMaker{}, std::move(parts));
    ASSERT_TRUE(panel_->Create(RECT{0, 40, 1024, 728}, CWnd::FromHandle(parent_)));
    // Sizing during Create has already started the timers, so they are switched off again here.
    panel_->EnableTimers(FALSE);  // the test makes the ticks
    Pump();
  }
  // A client point over a picture cell of the mosaic, and its item.
  CountingItem* ItemCell(POINT& at) {
    const home::MosaicLayout& layout = panel_->Mosaic()->Layout();
    const int offset = panel_->Mosaic()->Scroll().offset;
    // Tries one point in each cell-sized step, 10 pixels in from the left and top, and skips
    // points outside a cell and cells without an item. The point returned is in client
    // coordinates, hence the added MosaicTop.
    for (int x = 10; x < 900; x += 96)
      for (int r = 0; r < layout.rows; ++r) {
        int column = 0, row = 0;
        if (!home::CellAt(layout, offset, x, r * 96 + 10, 96, 96, column, row)) continue;
        const home::MosaicCell& cell = layout.columns[std::size_t(column)].cells[std::size_t(row)];
        if (cell.Empty()) continue;
        at = POINT{x, panel_->MosaicTop() + r * 96 + 10};
        return static_cast<CountingItem*>(panel_->Mosaic()->Item(cell.item));
      }
    return nullptr;
  }
  void Mouse(UINT msg, POINT p) { SendMessage(panel_->m_hWnd, msg, msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y)); }

  HWND parent_ = nullptr;
  home::FenItemTable lists_;
  std::vector<CountingItem*> items_;
  std::vector<std::string> music_;
  bool ringOpen_ = false;
  std::unique_ptr<CFenPanelWnd> panel_;
};

// The same 688 pixels give six rows both times. With the news band on, the mosaic drops to five
// and the news row starts below them, at 56 + 480 = 536.
TEST_F(FenBandsTest, TheMosaicTakesTheRowsTheOtherBandsLeave) {
  Open(0, 0);
  EXPECT_EQ(panel_->MosaicTop(), panel_->BandsTop());
  EXPECT_EQ(panel_->Mosaic()->Layout().rows, 6);
  EXPECT_EQ(panel_->News(), nullptr);
  panel_->DestroyWindow();
  Open(0, 1);
  ASSERT_NE(panel_->News(), nullptr);
  EXPECT_EQ(panel_->Mosaic()->Layout().rows, 5);
  EXPECT_EQ(panel_->NewsTop(), panel_->BandsTop() + 5 * 96);
}

// A slip of 3 in either direction still opens the item, while 4 in one direction alone is enough
// to make a drag. The vertical case moves no band and yet opens nothing.
TEST_F(FenBandsTest, ThreePixelsAreAClickFourAreADrag) {
  Open(1, 0);
  POINT at{};
  CountingItem* item = ItemCell(at);
  ASSERT_NE(item, nullptr);
  struct Case {
    int dx, dy;
    bool opens;
  } const cases[] = {{3, 0, true}, {-3, 3, true}, {4, 0, false}, {0, -4, false}};
  for (const Case& c : cases) {
    const int before = item->opened, offset = panel_->Mosaic()->Scroll().offset;
    Mouse(WM_LBUTTONDOWN, at);
    Mouse(WM_LBUTTONUP, POINT{at.x + c.dx, at.y + c.dy});
    EXPECT_EQ(item->opened, before + (c.opens ? 1 : 0)) << c.dx << "," << c.dy;
    const int total = panel_->Mosaic()->Layout().TotalWidth(96);
    // The band follows the pointer even when the release counts as a click. A dx of 4 from offset
    // 0 wraps round to total - 4.
    EXPECT_EQ(panel_->Mosaic()->Scroll().offset, ((offset - c.dx) % total + total) % total);
    item = ItemCell(at);  // the band may have moved: the next case starts on a cell again
    ASSERT_NE(item, nullptr);
  }
}

// Without scrolling a click acts when the button comes up, as a button's does: a press alone
// opens nothing, nor does a release that had no press in the panel.
TEST_F(FenBandsTest, WithoutScrollingAClickOpensOnTheRelease) {
  Open(0, 0);
  POINT at{};
  CountingItem* item = ItemCell(at);
  ASSERT_NE(item, nullptr);
  Mouse(WM_LBUTTONDOWN, at);
  EXPECT_EQ(item->opened, 0);
  Mouse(WM_LBUTTONUP, at);
  EXPECT_EQ(item->opened, 1);
  Mouse(WM_LBUTTONUP, at);
  EXPECT_EQ(item->opened, 1);
}

// The idle count starts at 15 and falls to 5 after ten ticks. A real move sets it back to 15, and
// the tick that brings it to 0 still returns early, so only the sixteenth tick scrolls.
TEST_F(FenBandsTest, MouseMovesHoldTheBandsForFifteenTicks) {
  Open(0, 0);
  const int start = panel_->Mosaic()->Scroll().offset;
  panel_->AnimationTick();
  EXPECT_EQ(panel_->Mosaic()->Scroll().offset, start + 1);
  Mouse(WM_MOUSEMOVE, POINT{100, 100});
  EXPECT_EQ(panel_->IdleCountdown(), CFenPanelWnd::kIdleTicks);
  for (int i = 0; i < 10; ++i) panel_->AnimationTick();
  Mouse(WM_MOUSEMOVE, POINT{100, 100});  // the same place again is no move
  EXPECT_EQ(panel_->IdleCountdown(), 5);
  Mouse(WM_MOUSEMOVE, POINT{101, 100});
  for (int i = 0; i < CFenPanelWnd::kIdleTicks; ++i) panel_->AnimationTick();
  EXPECT_EQ(panel_->Mosaic()->Scroll().offset, start + 1);
  panel_->AnimationTick();
  EXPECT_EQ(panel_->Mosaic()->Scroll().offset, start + 2);
}

// Twenty-nine ticks leave the panel without a player, and the thirtieth makes it. No folder was
// chosen through SelectMusic, so the one in the registry is used, with the default index of -1.
TEST_F(FenBandsTest, MusicStartsAfterThirtyTicksAndLockStopsIt) {
  ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_FenMusicFolder", "サンプル音楽"), 0);
  Open(0, 0);
  for (int i = 0; i < CFenPanelWnd::kMusicDelayTicks - 1; ++i) panel_->AnimationTick();
  EXPECT_EQ(panel_->Music(), nullptr);
  panel_->AnimationTick();
  ASSERT_NE(panel_->Music(), nullptr);
  EXPECT_EQ(music_, (std::vector<std::string>{"select サンプル音楽 -1", "play"}));
  // Open left the timers off, so they are turned on here for the lock to have something to stop.
  panel_->EnableTimers(TRUE);
  panel_->OnSessionChange(7, false);
  // The lock removes the player altogether; its last logged call shows it was stopped first.
  EXPECT_EQ(panel_->Music(), nullptr);
  EXPECT_FALSE(panel_->Animating());
  EXPECT_EQ(music_.back(), "stop");
  panel_->OnSessionChange(1, true);  // behind the ring: still off
  EXPECT_FALSE(panel_->Animating());
  panel_->OnSessionChange(1, false);
  EXPECT_TRUE(panel_->Animating());
  EXPECT_EQ(panel_->MusicCountdown(), CFenPanelWnd::kMusicDelayTicks);  // music again only after the delay
}

// A panel sized while the ring window is open (rebuilt by a design change of the time of
// day, say) stays still, its music too, until the ring hands the screen back.
TEST_F(FenBandsTest, SizedBehindTheRingThePanelStaysStill) {
  Open(0, 0);
  ringOpen_ = true;
  // The size has to differ from the current one for OnSize to run. The same goes for the second
  // call, which returns to 1024 by 688 only after this one has changed it.
  panel_->SetWindowPos(nullptr, 0, 40, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(panel_->Animating());
  ringOpen_ = false;
  panel_->SetWindowPos(nullptr, 0, 40, 1024, 688, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(panel_->Animating());
}

// Code 1 starts whatever the console state, as long as the ring is closed. Code 8 also needs the
// active console, code 7 stops in every combination tried, and other codes do nothing.
TEST(FenSessions, CodesStartOrStopTheAnimation) {
  using A = CFenPanelWnd::SessionAction;
  struct Case {
    int code;
    bool ring, console;
    A action;
  } const cases[] = {{1, false, false, A::kStart}, {1, true, true, A::kNone},   {7, false, true, A::kStop},
                     {7, true, true, A::kStop},    {8, false, true, A::kStart}, {8, false, false, A::kNone},
                     {8, true, true, A::kNone},    {2, false, true, A::kNone},  {0, false, true, A::kNone}};
  for (const Case& c : cases) EXPECT_EQ(CFenPanelWnd::SessionActionFor(c.code, c.ring, c.console), c.action) << c.code;
}

TEST(FenNews, ClicksOnTheTwoCellsOpenTheGapDoesNot) {
  std::array<std::unique_ptr<home::CNewsItem>, CFenNewsPanel::kItems> items;
  // Items built by hand keep the test independent of the news settings.
  for (int i = 0; i < CFenNewsPanel::kItems; ++i) items[std::size_t(i)] = std::make_unique<home::CNewsItem>(i, "n", "");
  CFenNewsPanel news(std::move(items));
  FenSkinSet skin;
  skin.unit = skin.tileHeight = 96;
  news.SetGeometry(1024, 96, &skin);
  EXPECT_EQ(news.StripLength(), 96 * 15);
  struct Case {
    // Each item spans 288 pixels, the last 96 of them gap. Offset 100 with x 100 is strip point
    // 200, in the first gap. Offset 1430 with x 20 wraps to point 10 in item 0, while x 5 gives
    // 1435, in the gap that ends the strip.
    int offset, x, item;
  } const cases[] = {{0, 0, 0}, {0, 191, 0}, {0, 192, -1}, {0, 288, 1}, {0, 14 * 96 + 5, -1},
                     {100, 0, 0}, {100, 100, -1}, {15 * 96 - 10, 20, 0}, {15 * 96 - 10, 5, -1}};
  for (const Case& c : cases) {
    news.DragBegin();
    news.DragMove(c.offset);
    news.DragEnd();
    EXPECT_EQ(news.ItemAt(c.x), c.item) << c.offset << " " << c.x;
    // Dragging back by the same amount returns the offset to 0 for the next case. DragBegin is
    // needed again because DragEnd clears the saved offset.
    news.DragBegin();
    news.DragMove(-c.offset);
    news.DragEnd();
  }
  // Checks the wrap in both directions: 10 pixels back from 0 gives 1430, and ten ticks forward
  // reach 1440, which is 0 again.
  news.DragBegin();
  news.DragMove(-10);
  EXPECT_EQ(news.Offset(), 15 * 96 - 10);
  news.DragEnd();
  for (int i = 0; i < 10; ++i) news.Tick();
  EXPECT_EQ(news.Offset(), 0);
}

// The item holds its own copy of the record, so the local `info` has equal content but another
// address and is not found. The made-up number at the end is safe to pass because FindContent only
// compares it.
TEST_F(FenBandsTest, OnlyTheRecordsOfItsItemsAreTakenBack) {
  lists_[0] = std::make_unique<CFenItemList>(1);
  CLibItemInfo info;
  info.title = "録画";
  lists_[0]->AddItem(std::make_unique<home::CFenContentItem>(info, nullptr));
  Open(0, 0);
  const auto* held = static_cast<home::CFenContentItem*>(lists_[0]->At(0));
  EXPECT_EQ(panel_->FindContent(LPARAM(&held->Info())), &held->Info());
  EXPECT_EQ(panel_->FindContent(LPARAM(&info)), nullptr);
  EXPECT_EQ(panel_->FindContent(0x1234), nullptr);
}

}  // namespace
