#include <gtest/gtest.h>

#include "platform/ui/tests/ui_fixture.h"

namespace {

using plat::ui::testing::UiTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A white window at the screen's corner, with a count of its paints.
class Carets : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    w_ = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 60});
    Paints(w_, kWhite, &paints_);
    InvalidateRect(w_, nullptr, TRUE);
    Pump();
  }
  void TearDown() override {
    DestroyCaret();
    UiTest::TearDown();
  }
  COLORREF At(int x, int y) {
    Pump();
    return ScreenAt(x, y);
  }
  HWND w_ = nullptr;
  int paints_ = 0;
};

TEST_F(Carets, ShowAndHideAreCountedAndTheCaretInvertsItsRectangle) {
  ASSERT_TRUE(CreateCaret(w_, nullptr, 2, 12));
  ASSERT_TRUE(SetCaretPos(10, 20));
  EXPECT_EQ(At(10, 20), kWhite);  // a new caret is hidden
  ASSERT_TRUE(ShowCaret(w_));
  EXPECT_EQ(At(10, 20), kBlack);
  EXPECT_EQ(At(11, 31), kBlack);
  EXPECT_EQ(At(12, 20), kWhite);  // 2 wide
  EXPECT_EQ(At(10, 32), kWhite);  // 12 high

  struct Step {
    bool show;
    COLORREF want;
  } steps[] = {{false, kWhite}, {false, kWhite}, {true, kWhite}, {true, kBlack},
               {true, kBlack},  {false, kWhite}, {true, kBlack}};
  for (const Step& s : steps) {
    EXPECT_TRUE(s.show ? ShowCaret(nullptr) : HideCaret(nullptr));
    EXPECT_EQ(At(10, 20), s.want);
  }

  // Moving takes it off the old place.
  SetCaretPos(40, 5);
  POINT p{};
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(At(10, 20), kWhite);
  EXPECT_EQ(At(40, 5), kBlack);

  // The window repaints under it: the caret is there once, not inverted twice.
  paints_ = 0;
  InvalidateRect(w_, nullptr, TRUE);
  EXPECT_EQ(At(40, 5), kBlack);
  EXPECT_EQ(paints_, 1);

  // Only the caret's window may show or hide it.
  HWND other = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 60});
  EXPECT_FALSE(HideCaret(other));
  ASSERT_TRUE(DestroyCaret());
  EXPECT_EQ(At(40, 5), kWhite);
  EXPECT_FALSE(ShowCaret(w_));
}

TEST_F(Carets, AGreyCaretAndTheBlinkTime) {
  ASSERT_TRUE(CreateCaret(w_, reinterpret_cast<HBITMAP>(std::uintptr_t(1)), 1, 5));
  SetCaretPos(3, 3);
  ShowCaret(w_);
  EXPECT_EQ(At(3, 3), RGB(127, 127, 127));
  UINT old = GetCaretBlinkTime();
  EXPECT_TRUE(SetCaretBlinkTime(300));
  EXPECT_EQ(GetCaretBlinkTime(), 300u);
  EXPECT_FALSE(SetCaretBlinkTime(0));
  SetCaretBlinkTime(old);
  // The caret goes with its window.
  DestroyWindow(w_);
  POINT p;
  EXPECT_FALSE(GetCaretPos(&p));
}

}  // namespace
