// The volume popup: the top of the slider is the loudest, remote keys go to the owner, it
// hides when it loses activation and deletes itself with its window.
#include "app/common/kit/popups/slider_popup_dlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/common/kit/popups/tests/kit_fixture.h"

namespace {

// Stands in for the video view container.
class CFakeVideoView : public CWnd, public IVolumeTarget {
 public:
  CFakeVideoView() { MapMessage(WM_KEYDOWN, &CFakeVideoView::OnKey); }
  void SetVolume(int volume) override { volumes.push_back(volume); }
  LRESULT OnKey(WPARAM vk, LPARAM) {
    keys.push_back(int(vk));
    return 0;
  }
  std::vector<int> volumes;
  std::vector<int> keys;
};

class CCountedPopup : public CSliderPopupDlg {
 public:
  using CSliderPopupDlg::CSliderPopupDlg;
  ~CCountedPopup() override { ++deleted; }
  static inline int deleted = 0;
};

class SliderPopup : public kit::testing::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ASSERT_TRUE(view_.CreateEx(0, fw::kDialogClass, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    popup_ = new CCountedPopup(&view_);
    ASSERT_TRUE(popup_->Create(&view_));
    popup_->Slider().SetRange(0, 100);
    popup_->Slider().SetPos(40);
    slider_ = ::GetDlgItem(popup_->m_hWnd, CSliderPopupDlg::IDC_VOLUME_SLIDER);
    ::SetFocus(slider_);
  }
  void TearDown() override {
    if (view_.m_hWnd) view_.DestroyWindow();
    KitTest::TearDown();
  }
  CFakeVideoView view_;
  CCountedPopup* popup_ = nullptr;
  HWND slider_ = nullptr;
};

TEST_F(SliderPopup, TopIsTheLoudestAndTheBottomSilent) {
  Key(VK_HOME);
  Pump();
  ASSERT_FALSE(view_.volumes.empty());
  EXPECT_EQ(view_.volumes.back(), 100);
  Key(VK_END);
  Pump();
  EXPECT_EQ(view_.volumes.back(), 0);
  Key(VK_UP);
  Pump();
  EXPECT_EQ(view_.volumes.back(), 1);
  EXPECT_EQ(popup_->m_nPosition, 99);
}

TEST_F(SliderPopup, RemoteAndMediaKeysGoToTheOwner) {
  for (UINT vk : {0x80u, 0x87u, 0xADu, 0xB3u}) Key(vk);
  Key(0x88);
  Key(0xAC);
  Pump();
  EXPECT_EQ(view_.keys, (std::vector<int>{0x80, 0x87, 0xAD, 0xB3}));
  EXPECT_TRUE(view_.volumes.empty());  // the slider never saw them
}

TEST_F(SliderPopup, HidesWhenDeactivatedAndGoesWithItsWindow) {
  EXPECT_TRUE(popup_->IsWindowVisible());
  ::SetActiveWindow(host_.m_hWnd);
  Pump();
  EXPECT_FALSE(popup_->IsWindowVisible());
  EXPECT_TRUE(::IsWindow(popup_->m_hWnd));  // hidden, kept for the next time

  int before = CCountedPopup::deleted;
  popup_->DestroyWindow();
  EXPECT_EQ(CCountedPopup::deleted, before + 1);
}

}  // namespace
