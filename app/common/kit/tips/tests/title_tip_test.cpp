// The title tip over a list's cell and the tool tip that stays, on the headless screen.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/common/kit/tips/auto_hide_tool_tip.h"
#include "app/common/kit/tips/title_tip.h"
#include "platform/framework/dialog.h"
#include "platform/testing/window_fixture.h"
#include "platform/testing/wait_until.h"

namespace {

// The list under the tip: answers its font and keeps the mouse and key messages it gets.
class CFakeList : public CWnd {
 public:
  struct Got {
    UINT msg;
    WPARAM wp;
    POINT p;
  };
  std::vector<Got> got;
  CFont font;
  BOOL Create() {
    WNDCLASS wc;
    wc.lpszClassName = "KitTipList";
    RegisterClass(&wc);
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    return CreateEx(0, "KitTipList", "", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 300}, nullptr, 0);
  }
  // The last message of kind `msg`, or one with msg 0.
  Got Last(UINT msg) const {
    for (auto it = got.rbegin(); it != got.rend(); ++it)
      if (it->msg == msg) return *it;
    return {};
  }
  int Width(const std::string& text) {
    CClientDC dc(this);
    CSelectGuard use(dc, font);
    return dc.GetTextExtent(text).cx;
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_GETFONT: return reinterpret_cast<LRESULT>(HFONT(font));
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
      case WM_KEYDOWN: got.push_back({msg, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}}); return 0;
      default: return CWnd::WindowProc(msg, wp, lp);
    }
  }
};

class TitleTipTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    ASSERT_TRUE(list_.Create());
    ASSERT_TRUE(tip_.Create(&list_));
    list_.SetFocus();
    Pump();
  }
  void TearDown() override {
    tip_.DestroyWindow();
    list_.DestroyWindow();
    WindowTest::TearDown();
  }
  // A cell whose text does not fit, with the tip shown over it.
  void ShowLongText() {
    tip_.Show(RECT{20, 40, 60, 58}, kLong, 2, 0, FALSE);
    Pump();
    ASSERT_TRUE(tip_.IsWindowVisible());
  }
  static constexpr const char* kLong = "ニュース・スポーツ・天気予報";
  CFakeList list_;
  ZTitleTip tip_;
};

TEST_F(TitleTipTest, ShowsOnlyWhenTheTextDoesNotFit) {
  const int w = list_.Width(kLong);
  constexpr int kOffset = 4, kMargin = 6;
  struct Case {
    int cellWidth;
    BOOL below;
    bool shown;
  } cases[] = {
      {kOffset + w + 3 + kMargin, FALSE, false},  // fits exactly, with the margin and 3 pixels
      {kOffset + w + 3 + kMargin - 1, FALSE, true},
      {kOffset + w + 3 + kMargin - 1, TRUE, true},
      {10, FALSE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cellWidth << " below " << c.below);
    const RECT cell{30, 50, 30 + c.cellWidth, 68};
    tip_.Show(cell, kLong, kOffset, kMargin, c.below);
    Pump();
    EXPECT_EQ(bool(tip_.IsWindowVisible()), c.shown);
    if (!c.shown) continue;
    RECT r;
    tip_.GetWindowRect(&r);
    EXPECT_EQ(r.left, 100 + 30 + kOffset);
    EXPECT_EQ(r.right - r.left, w + 3);
    EXPECT_EQ(r.top, c.below ? 100 + 50 + 1 : 100 + 50 - 1);
    EXPECT_EQ(r.bottom, 100 + 68 + (c.below ? 0 : 1));
    EXPECT_EQ(GetCapture(), tip_.m_hWnd);
    // While it is up, another request changes nothing.
    tip_.Show(RECT{0, 0, 5, 5}, "x", 0, 0, FALSE);
    RECT again;
    tip_.GetWindowRect(&again);
    EXPECT_EQ(again.left, r.left);
    // Its text is drawn on the tip's background.
    const gfx::Canvas shot = Capture();
    int ink = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if ((shot.at(x, y) & 0xFFFFFF) != 0xFFFFE1) ++ink;
    EXPECT_GT(ink, 20);
    plat::ui::InjectMouseMove(POINT{450, 250});
    Pump();
  }
  // Without the focus in the program nothing shows.
  ::SetFocus(nullptr);
  tip_.Show(RECT{20, 40, 30, 58}, kLong, 0, 0, FALSE);
  Pump();
  EXPECT_FALSE(tip_.IsWindowVisible());
}

TEST_F(TitleTipTest, ASecondClickWithinTheDoubleClickTimeIsADoubleClick) {
  ShowLongText();
  RECT r;
  tip_.GetWindowRect(&r);
  const POINT at{r.left + 5, r.top + 5};
  Click(at);
  Pump();
  EXPECT_FALSE(tip_.IsWindowVisible());
  EXPECT_EQ(list_.Last(WM_LBUTTONDOWN).p.x, at.x - 100);
  EXPECT_EQ(list_.Last(WM_LBUTTONDOWN).p.y, at.y - 100);
  EXPECT_EQ(list_.Last(WM_LBUTTONDBLCLK).msg, 0u);
  // The list shows the tip again under the pointer; the next click is the double click.
  ShowLongText();
  Click(at);
  Pump();
  EXPECT_FALSE(tip_.IsWindowVisible());
  EXPECT_EQ(list_.Last(WM_LBUTTONDBLCLK).p.x, at.x - 100);
  // A right click is never a double click.
  ShowLongText();
  Click(at, WM_RBUTTONDOWN);
  Pump();
  EXPECT_EQ(list_.Last(WM_RBUTTONDOWN).p.y, at.y - 100);
}

TEST_F(TitleTipTest, LeavingTheTextHidesTheTipAndTheListGetsTheMove) {
  ShowLongText();
  RECT r;
  tip_.GetWindowRect(&r);
  list_.got.clear();
  plat::ui::InjectMouseMove(POINT{r.left + 10, r.top + 4});
  Pump();
  EXPECT_TRUE(tip_.IsWindowVisible());
  EXPECT_TRUE(list_.got.empty());
  plat::ui::InjectMouseMove(POINT{r.left + 10, r.bottom + 30});
  Pump();
  EXPECT_FALSE(tip_.IsWindowVisible());
  EXPECT_NE(GetCapture(), tip_.m_hWnd);
  const auto move = list_.Last(WM_MOUSEMOVE);
  EXPECT_EQ(move.msg, UINT(WM_MOUSEMOVE));
  EXPECT_EQ(move.p.x, r.left + 10 - 100);
  EXPECT_EQ(move.p.y, r.bottom + 30 - 100);
}

TEST_F(TitleTipTest, KeysGoToTheList) {
  ShowLongText();
  list_.got.clear();
  MSG key{tip_.m_hWnd, WM_KEYDOWN, VK_DOWN, 1};
  EXPECT_TRUE(tip_.PreTranslateMessage(&key));
  Pump();
  EXPECT_FALSE(tip_.IsWindowVisible());
  ASSERT_EQ(list_.got.size(), 1u);
  EXPECT_EQ(list_.got[0].msg, UINT(WM_KEYDOWN));
  EXPECT_EQ(list_.got[0].wp, WPARAM(VK_DOWN));
}

// The tool tips: the plain control hides its tip when its auto-pop timer fires, the kit's keeps it.
class ToolTipOwner : public CWnd {
 public:
  BOOL Create() {
    WNDCLASS wc;
    wc.lpszClassName = "KitTipOwner";
    RegisterClass(&wc);
    return CreateEx(0, "KitTipOwner", "", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0);
  }
};

using AutoHideToolTipTest = plat::testing::WindowTest;

TEST_F(AutoHideToolTipTest, AutoPopTimerNoLongerHidesTheTip) {
  fw::RegisterFrameworkClasses();
  ToolTipOwner owner;
  ASSERT_TRUE(owner.Create());
  CToolTipCtrl plain;
  CAutoHideToolTip staying;
  for (CToolTipCtrl* tip : {&plain, static_cast<CToolTipCtrl*>(&staying)}) {
    SCOPED_TRACE(tip == &plain ? "plain" : "staying");
    ASSERT_TRUE(tip->Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    const RECT tool{10, 10, 100, 60};
    ASSERT_TRUE(tip->AddTool(&owner, "番組表", &tool, 1));
    tip->SetDelayTime(TTDT_INITIAL, 1);
    tip->SetDelayTime(TTDT_AUTOPOP, 60000);
    auto* control = ctl::ControlOf<ctl::ToolTip>(tip->m_hWnd);
    ASSERT_NE(control, nullptr);
    // The owner relays its mouse messages, as a tip's owner does.
    plat::ui::InjectMouseMove(POINT{150, 130});
    plat::testing::WaitUntil([&] { return bool(control->Shown()); },
                             [&] {
                               MSG m;
                               while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                                 if (m.message == WM_MOUSEMOVE) tip->RelayEvent(&m);
                                 DispatchMessage(&m);
                               }
                             });
    ASSERT_TRUE(control->Shown());
    tip->SendMessage(WM_TIMER, ctl::ToolTip::kAutoPopTimer, 0);
    Pump();
    EXPECT_EQ(bool(control->Shown()), tip == &staying);
    tip->DestroyWindow();
  }
  owner.DestroyWindow();
}

}  // namespace
