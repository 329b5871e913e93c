// Cursors from the resource chain: found by number (the program before its libraries), shown
// by SetCursor and by a window class on a mouse move, as the headless screen records them.
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gfx/gdi_types.h"
#include "platform/resources/resources.h"
#include "platform/testing/packed_dib.h"
#include "platform/ui/cursor_image.h"
#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

using plat::testing::PackedDib;

// The program has cursor 101 (white, its mask clearing the left half); a library has
// 101 too (red) and 102 (blue, 32-bit alpha, its hot spot in the middle). The tables live
// as long as the process, as a module's do.
struct Modules {
  std::vector<BYTE> white = PackedDib(32, 32, 24, [](int, int) { return 0xFFFFFFu; });
  // White in a mask means see-through: columns 0 to 15 of the program's cursor vanish, 16 to 31
  // stay.
  std::vector<BYTE> leftHalf = PackedDib(32, 32, 24, [](int x, int) { return x < 16 ? 0xFFFFFFu : 0u; });
  std::vector<BYTE> red = PackedDib(32, 32, 24, [](int, int) { return 0xFF0000u; });
  // The high byte is alpha: columns 0 to 7 are opaque blue, the rest fully clear without a mask.
  std::vector<BYTE> blue = PackedDib(16, 16, 32, [](int x, int) { return x < 8 ? 0xFF0000FFu : 0u; });
  // The entries hold bare pointers into the vectors above, so the vectors have to be declared, and
  // thus built, first.
  plat::res::CursorEntry program[1] = {{101, white.data(), white.size(), leftHalf.data(), leftHalf.size()}};
  // The trailing 8, 7 is the hot spot; the program's 101 gives none and is expected to have 0, 0.
  plat::res::CursorEntry library[2] = {{101, red.data(), red.size(), nullptr, 0},
                                       {102, blue.data(), blue.size(), nullptr, 0, 8, 7}};
  plat::res::Table programTable{"program", nullptr, 0, nullptr, 0, nullptr, 0, program, 1};
  plat::res::Table libraryTable{"library", nullptr, 0, nullptr, 0, nullptr, 0, library, 2};
};
// Made on first use and never deleted. A copy would not do: its tables would still point into the
// original.
Modules& TheModules() {
  static auto* m = new Modules;
  return *m;
}

int gModule;  // stands for the program's instance

class Cursors : public UiTest {
 protected:
  // Each test starts with both modules in place and the arrow set, so the previous cursor returned
  // by a test's first SetCursor is known.
  void SetUp() override {
    UiTest::SetUp();
    plat::res::SetProgramResources(&TheModules().programTable);
    plat::res::JoinChain(&TheModules().libraryTable);
    SetCursor(IDC_ARROW);
  }
  // LeaveChain also runs after a test that has already taken the library out, so it has to accept
  // a table that is no longer joined.
  void TearDown() override {
    plat::res::SetProgramResources(nullptr);
    plat::res::LeaveChain(&TheModules().libraryTable);
    SetCursor(IDC_ARROW);
    UiTest::TearDown();
  }
  // Reads the cursor the screen recorded, not the one GetCursor answers, so a test can check that
  // the two agree.
  static HCURSOR Shown() {
    HCURSOR c = 0;
    EXPECT_TRUE(plat::ui::ScreenCursor(&c));
    return c;
  }
};

TEST_F(Cursors, FoundByNumberProgramFirst) {
  HCURSOR hand = LoadCursor(&gModule, 101);
  ASSERT_NE(hand, 0u);
  EXPECT_EQ(LoadCursor(&gModule, 101), hand) << "a resource cursor is shared";
  const plat::ui::CursorImage* image = plat::ui::CursorImageOf(hand);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixels.width(), 32);
  EXPECT_EQ(image->pixels.at(20, 5), 0xFFFFFFFFu) << "the program's white 101, not the library's red";
  EXPECT_EQ(image->pixels.at(5, 5) >> 24, 0u) << "its mask";
  EXPECT_EQ(image->hotSpot.x, 0);
  EXPECT_EQ(image->hotSpot.y, 0);

  const plat::ui::CursorImage* other = plat::ui::CursorImageOf(LoadCursor(&gModule, 102));
  ASSERT_NE(other, nullptr) << "102 from the library";
  EXPECT_EQ(other->pixels.at(2, 2), 0xFF0000FFu);
  EXPECT_EQ(other->pixels.at(12, 2) >> 24, 0u) << "its alpha";
  EXPECT_EQ(other->hotSpot.x, 8);
  EXPECT_EQ(other->hotSpot.y, 7);

  EXPECT_EQ(LoadCursor(&gModule, 103), 0u) << "no module has 103";
  // One more than 16 bits can hold, so not a resource number; it gets 0 like an unknown one.
  EXPECT_EQ(LoadCursor(&gModule, 0x10000), 0u);
  plat::res::LeaveChain(&TheModules().libraryTable);
  EXPECT_EQ(LoadCursor(&gModule, 102), 0u) << "the library left the chain";
  EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), IDC_WAIT) << "no module: the system's";
  EXPECT_EQ(plat::ui::CursorImageOf(IDC_WAIT), nullptr);
}

TEST_F(Cursors, SetCursorShowsItAndDestroyKeepsAShared) {
  HCURSOR hand = LoadCursor(&gModule, 101);
  EXPECT_EQ(SetCursor(hand), IDC_ARROW);
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(Shown(), hand);
  EXPECT_EQ(SetCursor(IDC_WAIT), hand);
  EXPECT_EQ(Shown(), IDC_WAIT);

  // Starts as true so that ScreenCursor must really write the hidden state; the second check
  // likewise starts from the false left by the first.
  bool visible = true;
  ShowCursor(FALSE);
  plat::ui::ScreenCursor(nullptr, &visible);
  EXPECT_FALSE(visible);
  ShowCursor(TRUE);
  plat::ui::ScreenCursor(nullptr, &visible);
  EXPECT_TRUE(visible);

  // Destroying answers success, yet the same number still gives the same handle with its image.
  EXPECT_TRUE(DestroyCursor(hand));
  EXPECT_EQ(LoadCursor(&gModule, 101), hand);
  EXPECT_NE(plat::ui::CursorImageOf(hand), nullptr) << "a shared cursor stays";
  EXPECT_FALSE(DestroyCursor(HCURSOR(&gModule))) << "no cursor";
}

TEST_F(Cursors, AWindowClassCursorOnAMouseMove) {
  WNDCLASS wc;
  wc.lpszClassName = "TarvoSkinButtonWnd";
  wc.hCursor = LoadCursor(&gModule, 101);
  ASSERT_NE(wc.hCursor, 0u);
  RegisterClass(&wc);
  HWND top = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND button = CreateWindowEx(0, "TarvoSkinButtonWnd", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, top, 1, nullptr);
  // The button covers x 10 to 49 and y 10 to 29 on the screen, so this point is over it and its
  // class cursor applies.
  plat::ui::InjectMouseMove({20, 15});
  EXPECT_EQ(GetCursor(), wc.hCursor);
  EXPECT_EQ(Shown(), wc.hCursor);

  // A parent that answers WM_SETCURSOR decides first.
  On(top, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m != WM_SETCURSOR) return DefWindowProc(h, m, wp, lp);
    SetCursor(IDC_WAIT);
    // TRUE ends the handling, so the button's class cursor does not replace this one.
    return TRUE;
  });
  plat::ui::InjectMouseMove({21, 15});
  EXPECT_EQ(Shown(), IDC_WAIT);
  DestroyWindow(button);
}

}  // namespace
