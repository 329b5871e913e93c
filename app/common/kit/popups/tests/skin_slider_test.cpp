// The skin slider: which part is painted at which custom-draw stage, the skin over the system
// parts by state, hover, and the bitmap cache (one load per name, however often it paints).
#include "app/common/kit/popups/skin_slider_ctrl.h"

#include <gtest/gtest.h>

#include "app/common/kit/popups/tests/kit_fixture.h"

namespace {

using kit::testing::gBitmaps;
using kit::testing::gLoads;

constexpr COLORREF kBack = RGB(10, 60, 120);
constexpr COLORREF kThumbUp = RGB(250, 250, 0);
constexpr COLORREF kThumbDown = RGB(250, 0, 250);
constexpr COLORREF kThumbFocus = RGB(0, 250, 250);
constexpr COLORREF kThumbDisabled = RGB(128, 128, 128);

class SkinSlider : public kit::testing::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    gBitmaps["SEEK_BAR_BG_U"] = {320, 12, kBack};
    gBitmaps["SEEK_BAR_TB_U"] = {12, 20, kThumbUp};
    gBitmaps["SEEK_BAR_TB_D"] = {12, 20, kThumbDown};
    gBitmaps["SEEK_BAR_TB_F"] = {12, 20, kThumbFocus};
    gBitmaps["SEEK_BAR_TB_X"] = {12, 20, kThumbDisabled};
    ASSERT_TRUE(slider_.Create(WS_VISIBLE, CRect(20, 60, 340, 84), &host_, 1200));
    slider_.SetRange(0, 100);
  }
  void TearDown() override {
    if (slider_.m_hWnd) slider_.DestroyWindow();
    KitTest::TearDown();
  }
  COLORREF At(POINT p) const { return KitTest::At(slider_.m_hWnd, p); }
  POINT ThumbCentre() const {
    CRect t;
    slider_.GetThumbRect(&t);
    return {(t.left + t.right) / 2, (t.top + t.bottom) / 2};
  }
  void SetSkin() {
    slider_.SetBackgroundImages("SEEK_BAR_BG_U", nullptr, nullptr, nullptr);
    slider_.SetThumbImages("SEEK_BAR_TB_U", "SEEK_BAR_TB_D", "SEEK_BAR_TB_F", "SEEK_BAR_TB_X");
  }
  CSkinSliderCtrl slider_;
};

TEST_F(SkinSlider, PartFlagsFollowTheImageSetsThatExist) {
  using S = CSkinSliderCtrl;
  struct Case {
    bool background, thumb;
    // background, thumb at pre-paint, item pre-paint, item post-paint
    bool drawn[S::kStageCount][S::kPartCount];
  };
  const Case cases[] = {
      {false, false, {{false, false}, {false, false}, {false, false}}},
      {false, true, {{false, true}, {false, false}, {false, true}}},
      {true, false, {{false, false}, {true, false}, {false, false}}},
      {true, true, {{false, true}, {false, false}, {true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "background " << c.background << " thumb " << c.thumb);
    CSkinSliderCtrl s;
    ASSERT_TRUE(s.Create(WS_VISIBLE, CRect(0, 0, 100, 24), &host_, 1201));
    // A set whose up image is missing is not set at all.
    EXPECT_FALSE(s.SetBackgroundImages(c.background ? "SEEK_BAR_BG_U" : "NO_SUCH", "SEEK_BAR_BG_D", nullptr, nullptr));
    EXPECT_EQ(
        s.SetThumbImages(c.thumb ? "SEEK_BAR_TB_U" : "NO_SUCH", "SEEK_BAR_TB_D", "SEEK_BAR_TB_F", "SEEK_BAR_TB_X"),
        c.thumb);
    for (int stage = 0; stage < S::kStageCount; ++stage)
      for (int part = 0; part < S::kPartCount; ++part)
        EXPECT_EQ(s.PaintsAt(S::Stage(stage), S::Part(part)), c.drawn[stage][part])
            << "stage " << stage << " part " << part;
    s.DestroyWindow();
  }
}

TEST_F(SkinSlider, SkinCoversTheSystemPartsAndTheThumbShowsTheState) {
  SetSkin();
  slider_.SetPos(50);
  Repaint();
  CRect channel;
  slider_.GetChannelRect(&channel);
  EXPECT_EQ(At({30, 20}), kBack);           // the background stretched over the client
  EXPECT_EQ(At({30, 8}), RGB(77, 77, 77));  // the groove line, over the system channel
  EXPECT_EQ(At({channel.left - 6, 8}), RGB(77, 77, 77));
  EXPECT_EQ(At(ThumbCentre()), kThumbUp);
  POINT below{ThumbCentre().x, ThumbCentre().y + 9};  // inside the 20-pixel thumb image
  EXPECT_EQ(At(below), kThumbUp);

  slider_.SetFocus();
  Repaint();
  EXPECT_EQ(At(ThumbCentre()), kThumbFocus);
  EXPECT_EQ(At({1, 1}), kBack);  // no focus frame over the skin

  host_.SetFocus();
  slider_.EnableWindow(FALSE);
  Repaint();
  EXPECT_EQ(At(ThumbCentre()), kThumbDisabled);

  // Each name was asked for once, however often the slider painted.
  for (const char* name : {"SEEK_BAR_BG_U", "SEEK_BAR_TB_U", "SEEK_BAR_TB_D", "SEEK_BAR_TB_F", "SEEK_BAR_TB_X"})
    EXPECT_EQ(gLoads[name], 1) << name;
  SetSkin();  // asked again: from the cache
  Repaint();
  EXPECT_EQ(gLoads["SEEK_BAR_TB_U"], 1);
  EXPECT_EQ(slider_.CachedBitmaps(), 5u);
}

TEST_F(SkinSlider, DraggedThumbShowsTheDownImage) {
  SetSkin();
  slider_.SetPos(50);
  Repaint();
  POINT from = OnScreen(slider_.m_hWnd, ThumbCentre());
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, from, true);
  Pump();
  Repaint();
  EXPECT_EQ(At(ThumbCentre()), kThumbDown);
  plat::ui::InjectMouseButton(WM_LBUTTONDOWN, from, false);
  Pump();
}

TEST_F(SkinSlider, WithOnlyABackgroundTheSystemThumbIsDrawnOverIt) {
  slider_.SetBackgroundImages("SEEK_BAR_BG_U", nullptr, nullptr, nullptr);
  slider_.SetPos(50);
  Repaint();
  EXPECT_EQ(At({30, 20}), kBack);
  EXPECT_NE(At(ThumbCentre()), kBack);
}

TEST_F(SkinSlider, HoverLightsTheThumbUntilThePointerLeaves) {
  SetSkin();
  slider_.SetPos(50);
  POINT inside = ThumbCentre();
  POINT outside{inside.x + 40, inside.y};
  // The pointer is over the thumb, so the hover timer's look at it (every 100 ms, however
  // slow the machine is to paint) finds it there.
  const POINT pointer = OnScreen(slider_.m_hWnd, inside);
  ::SetCursorPos(pointer.x, pointer.y);

  // Hover is off until the owner turns it on.
  slider_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  EXPECT_FALSE(slider_.IsHovering());

  slider_.m_bHoverEnabled = TRUE;
  slider_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  EXPECT_TRUE(slider_.IsHovering());
  Repaint();
  EXPECT_EQ(At(inside), kThumbFocus);
  slider_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y));
  EXPECT_FALSE(slider_.IsHovering());
  Repaint();
  EXPECT_EQ(At(inside), kThumbUp);

  // The pointer leaving the window altogether is noticed by the timer's look at it.
  slider_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  ASSERT_TRUE(slider_.IsHovering());
  ::SetCursorPos(0, 0);
  slider_.SendMessage(WM_TIMER, CSkinSliderCtrl::kHoverTimer, 0);
  EXPECT_FALSE(slider_.IsHovering());
}

}  // namespace
