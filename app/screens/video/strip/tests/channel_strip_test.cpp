// The strip over the engine stand-in on the headless screen: stills from ImageMagick's BMPs
// drawn into the picture part; a table without channels and a skin without a unit; a grab
// worker that cannot start; grabs that file stills, tune the next channel and keep every
// window call on the UI thread; and grabbing while the band is painted (run under
// ThreadSanitizer by `make tsan`).
#include "app/screens/video/strip/channel_strip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/screens/video/strip/grab_thread.h"
#include "include/avdeck.h"
#include "outside/chtable/channel_table.h"
#include "platform/framework/dialog.h"
#include "platform/gfx/dc.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"
#include "platform/testing/wait_until.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A BMP file made by ImageMagick, given as the packed DIB after its 14-byte file header.
std::string MagickDib(const fs::path& dir, const std::string& name, const std::string& args) {
  const fs::path file = dir / name;
  const std::string cmd = "convert " + args + " BMP3:" + file.string() + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  const std::string bytes = ReadFile(file);
  return bytes.size() > 14 ? bytes.substr(14) : std::string();
}

// An owner whose free pane's engine is given, noting the threads it is asked on.
class Owner : public CChannelStripOwner {
 public:
  CAvDeck* FreeTvEngine() override {
    askedOffUiThread |= std::this_thread::get_id() != ui;
    return engine;
  }
  CAvDeck* engine = nullptr;
  std::thread::id ui = std::this_thread::get_id();
  bool askedOffUiThread = false;
};

class ChannelStripTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    panel_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 200, nullptr, 0, nullptr);
    target_ = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    screen_ = ::GetDC(panel_);
    mem_ = ::CreateCompatibleDC(screen_);
    canvas_ = ::CreateCompatibleBitmap(screen_, 1024, 96);
    old_ = ::SelectObject(mem_, canvas_);
    for (auto [bitmap, colour] : {std::pair{&fill_, RGB(200, 210, 220)}, std::pair{&noPicture_, RGB(90, 90, 90)},
                                  std::pair{&caption_, RGB(30, 40, 120)}, std::pair{&left_, RGB(250, 250, 0)}}) {
      *bitmap = ::CreateCompatibleBitmap(screen_, bitmap == &left_ ? 8 : 96, bitmap == &left_ ? 94 : 96);
      HDC dc = ::CreateCompatibleDC(screen_);
      HGDIOBJ was = ::SelectObject(dc, *bitmap);
      RECT r{0, 0, 96, 96};
      HBRUSH b = ::CreateSolidBrush(colour);
      ::FillRect(dc, &r, b);
      ::SelectObject(dc, was);
      ::DeleteObject(b);
      ::DeleteDC(dc);
    }
    skin_ = FenSkinSet{nullptr, fill_, noPicture_, caption_, left_, RGB(255, 255, 255), 96, 96};
  }
  void TearDown() override {
    strip_.reset();
    if (engine_) {
      engine_->Term();
      DestroyAvDeck(engine_);
    }
    ::SelectObject(mem_, old_);
    for (HBITMAP b : {canvas_, fill_, noPicture_, caption_, left_}) ::DeleteObject(b);
    ::DeleteDC(mem_);
    ::ReleaseDC(panel_, screen_);
    DestroyWindow(target_);
    DestroyWindow(panel_);
    Pump();
    WindowTest::TearDown();
  }
  // The channel table where the channel key says, as the set-up program writes it.
  std::string WriteTable(int count) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("strip-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string bytes;
    const char* names[] = {"テレビ1", "Channel Two", "三", "Four", "Five"};
    for (int i = 0; i < count; ++i) bytes += chtable::ChannelRecord(i + 1, i == 1 ? 4 : i + 1, names[i % 5], 0, 0);
    const fs::path file = folder / "ChTable.dat";
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  CChannelStrip& Make(int count, std::unique_ptr<CChannelStrip> made = nullptr) {
    strip_ = made ? std::move(made) : std::make_unique<CChannelStrip>(&owner_, WriteTable(count));
    strip_->SetHostWindow(panel_);
    strip_->SetGeometry(1024, 96, &skin_);
    return *strip_;
  }
  // A tuner of the stand-in, without a session.
  CAvDeck* Engine() {
    engine_ = CreateAvDeck(nullptr, panel_, panel_);
    EXPECT_NE(engine_->Init(kAvDeckKindTv, 0, 1), 0);
    owner_.engine = engine_;
    return engine_;
  }
  void Paint() {
    CDC dc(mem_);
    strip_->Draw(&dc, 0, 0);
  }
  // Pumps (painting the band meanwhile) until the grab has reached the UI thread.
  void FinishGrab() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (strip_->IsGrabbing() && std::chrono::steady_clock::now() < until) {
      Paint();
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(strip_->IsGrabbing());
    Paint();
  }
  // The channel number posted to the main frame by the last click; 0 when none.
  int PostedChannel() {
    MSG m;
    int number = 0;
    while (PeekMessage(&m, target_, CChannelStrip::kSelectChannel, CChannelStrip::kSelectChannel, PM_REMOVE))
      number = int(m.lParam);
    return number;
  }

  HWND panel_ = nullptr, target_ = nullptr;
  HDC screen_ = nullptr, mem_ = nullptr;
  HBITMAP canvas_ = nullptr, fill_ = nullptr, noPicture_ = nullptr, caption_ = nullptr, left_ = nullptr;
  HGDIOBJ old_ = nullptr;
  FenSkinSet skin_;
  Owner owner_;
  CAvDeck* engine_ = nullptr;
  std::unique_ptr<CChannelStrip> strip_;
};

TEST_F(ChannelStripTest, StillsMadeByImageMagickAreScaledIntoThePicturePart) {
  const fs::path dir = fs::path(::testing::TempDir());
  // Red above, blue below: the rows keep their order through the bottom-up DIB.
  const std::string wide = MagickDib(dir, "wide.bmp", "-size 320x120 xc:red -size 320x120 xc:blue -append -type TrueColor");
  const std::string palette = MagickDib(dir, "palette.bmp", "-size 320x240 xc:red -type Palette");
  ASSERT_FALSE(wide.empty()) << "ImageMagick's convert is needed (scripts/install-deps)";
  CThumbTile tile;
  ASSERT_TRUE(tile.SetStill(wide.data(), wide.size()));
  EXPECT_EQ(tile.StillWidth(), 320);
  EXPECT_EQ(tile.StillHeight(), 240);
  EXPECT_FALSE(tile.SetStill(palette.data(), palette.size()));  // 8 bits: the 24-bit still stays
  EXPECT_EQ(tile.StillWidth(), 320);
  EXPECT_FALSE(tile.SetStill(wide.data(), wide.size() - 1));  // cut short
  RECT white{0, 0, 200, 96};
  ::FillRect(mem_, &white, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  tile.Draw(mem_, 10, 3, 90, 90);
  // 90 x 68 centred in (10, 3, 90, 90): rows 14 to 81.
  struct Probe {
    int x, y;
    COLORREF want;
  } const probes[] = {{10, 13, RGB(255, 255, 255)}, {10, 15, RGB(255, 0, 0)},  {99, 40, RGB(255, 0, 0)},
                      {55, 78, RGB(0, 0, 255)},     {55, 81, RGB(0, 0, 255)},  {55, 82, RGB(255, 255, 255)},
                      {100, 50, RGB(255, 255, 255)}, {9, 50, RGB(255, 255, 255)}};
  for (const Probe& p : probes) EXPECT_EQ(::GetPixel(mem_, p.x, p.y), p.want) << p.x << "," << p.y;
}

// No division by zero: no tiles, or a skin whose unit is 0.
TEST_F(ChannelStripTest, NoTilesOrNoUnitDrawNothingAndTakeNoClickOrGrab) {
  Engine();
  for (int count : {0, 3}) {
    SCOPED_TRACE(count);
    CChannelStrip& s = Make(count);
    if (count) skin_.unit = 0;
    EXPECT_EQ(s.TileCount(), count);
    for (int i = 0; i < 300; ++i) s.Tick();
    s.SaveOffset();
    s.Scroll(-50);
    s.Scroll(70);
    Paint();
    EXPECT_EQ(s.Offset(), 0);
    EXPECT_EQ(s.GetTotalWidth(), 0);
    EXPECT_EQ(s.NextGrabBase(), 0);
    EXPECT_FALSE(s.IsGrabbing());
    s.OnClick(150, target_);
    EXPECT_EQ(PostedChannel(), 0);
    EXPECT_EQ(s.GetTileNumber(0), count ? 1 : 0);
    EXPECT_EQ(s.GetTileNumber(count), 0);
    if (!count) {
      EXPECT_FALSE(s.StartGrab());
    }
    skin_.unit = 96;
  }
}

class NoThread : public CGetTVBitmapThread {
 public:
  NoThread() : CGetTVBitmapThread(nullptr, 0) {}
  bool CreateThread(const Job&) override { return false; }
};

class StripWithoutThreads : public CChannelStrip {
 public:
  using CChannelStrip::CChannelStrip;

 protected:
  std::unique_ptr<CGetTVBitmapThread> MakeGrabThread() override { return std::make_unique<NoThread>(); }
};

// A worker that could not be started leaves nothing behind: later grabs are tried and clicks work.
TEST_F(ChannelStripTest, AGrabThatCannotStartLeavesGrabsAndClicksWorking) {
  Engine();
  CChannelStrip& s = Make(0, std::make_unique<StripWithoutThreads>(&owner_, WriteTable(3)));
  Paint();
  EXPECT_FALSE(s.StartGrab());
  EXPECT_FALSE(s.IsGrabbing());
  EXPECT_FALSE(s.StartGrab());
  s.OnClick(288 + 150, target_);  // the second tile's picture
  EXPECT_EQ(PostedChannel(), 2);
  s.OnClick(288 + 50, target_);  // its left third
  EXPECT_EQ(PostedChannel(), 0);
}

// Each grab files a still into the preview tile, tunes the next tile's channel and moves the
// live picture there; the pane is asked for, and the live picture's window made, on the UI
// thread only.
TEST_F(ChannelStripTest, GrabsFileStillsTuneTheNextChannelAndStayOffWindowsOnTheWorker) {
  CAvDeck* engine = Engine();
  CChannelStrip& s = Make(3);
  s.SetPreviewTile(0);
  Paint();
  // No session yet: no still; a session starts and the live picture goes into its window.
  ASSERT_TRUE(s.StartGrab());
  EXPECT_FALSE(IsWindowVisible(s.LiveWindow()));
  plat::testing::WaitUntil([&] { return !s.IsGrabbing(); }, [] { Pump(); });
  ASSERT_FALSE(s.IsGrabbing());
  // The live picture, now of the next channel, shows only once it stands over that tile.
  EXPECT_FALSE(IsWindowVisible(s.LiveWindow()));
  Paint();
  RECT live{};
  GetWindowRect(s.LiveWindow(), &live);
  EXPECT_EQ(live.left, 2 * 288 + 96 + 1);
  EXPECT_EQ(live.top, 1);
  EXPECT_FALSE(s.Tile(0).HasStill());
  EXPECT_EQ(s.PreviewTile(), 2);  // the tile after the next-grab base (1)
  EXPECT_EQ(engine->TV_GetChannel(), s.Tile(2).Key());
  EXPECT_EQ(engine->TV_GetStatus(), kStatusPreview);
  HWND picture = GetWindow(s.LiveWindow(), GW_CHILD);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(picture, nullptr), GetCurrentThreadId());
  EXPECT_TRUE(IsWindowVisible(s.LiveWindow()));
  EXPECT_EQ(GetParent(s.LiveWindow()), panel_);
  // The preview shows: the still of what it shows (the 320 x 240 card).
  ASSERT_TRUE(s.StartGrab());
  FinishGrab();
  EXPECT_EQ(s.Tile(2).StillWidth(), 320);
  EXPECT_EQ(s.Tile(2).StillHeight(), 240);
  EXPECT_FALSE(owner_.askedOffUiThread);
  // The clicked tile's channel goes to the frame, and the preview stops.
  s.OnClick(150, target_);
  EXPECT_EQ(PostedChannel(), 1);
  EXPECT_EQ(engine->TV_GetStatus(), kStatusIdle);
}

// The preview walks the user's tuner through the channels; leaving the home screen (the
// preview stopped, also with a grab still under way) puts back the channel the user watched.
TEST_F(ChannelStripTest, StoppingThePreviewPutsBackTheChannelTheUserWatched) {
  CAvDeck* engine = Engine();
  CChannelStrip& s = Make(4);
  engine->TV_Pellatune(s.Tile(0).Key());
  for (bool waitForGrab : {true, false}) {
    SCOPED_TRACE(waitForGrab);
    Paint();
    ASSERT_TRUE(s.StartGrab());
    if (waitForGrab) FinishGrab();
    if (HasFatalFailure()) return;
    if (waitForGrab) {
      ASSERT_TRUE(s.StartGrab());
      FinishGrab();
      EXPECT_NE(engine->TV_GetChannel(), DWORD(s.Tile(0).Key()));
    }
    s.StopPreview();
    EXPECT_FALSE(s.IsGrabbing());
    EXPECT_EQ(engine->TV_GetChannel(), DWORD(s.Tile(0).Key()));
    EXPECT_EQ(engine->TV_GetStatus(), kStatusIdle);
    Pump();
  }
}

// Without a free TV pane (every tuner records) nothing is grabbed.
TEST_F(ChannelStripTest, NoFreePaneNoGrab) {
  CChannelStrip& s = Make(2);
  EXPECT_FALSE(s.StartGrab());
  EXPECT_FALSE(s.IsGrabbing());
}

// The worker calls the engine while the UI thread paints the band from the same tiles, over
// and over (ThreadSanitizer: `make tsan`).
TEST_F(ChannelStripTest, RaceGrabWorkerWhilePainting) {
  Engine();
  CChannelStrip& s = Make(4);
  int grabs = 0;
  for (int i = 0; i < 8; ++i) {
    // The band one pixel before a unit into cell i: the next step starts the grab.
    s.ResetSavedOffset();
    s.Scroll(i * 288 + 95);
    Paint();
    s.Tick();
    grabs += s.IsGrabbing();
    FinishGrab();
  }
  EXPECT_EQ(grabs, 8);
  int stills = 0;
  for (int i = 0; i < 4; ++i) stills += s.Tile(i).HasStill();
  EXPECT_EQ(stills, 4);
  EXPECT_FALSE(owner_.askedOffUiThread);
}

}  // namespace
