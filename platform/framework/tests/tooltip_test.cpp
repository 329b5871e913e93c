// Tooltips driven by injected mouse moves: the text asked for by control id, shown after the
// initial delay above the other windows, hidden on leaving the tool (inside and outside the
// owner), on a click and by auto-pop, and kept up when a subclass kills the auto-pop timer.
// Timers run in the message loop; the fixture's watchdog ends a wait that never ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "platform/controls/tooltip.h"
#include "platform/framework/tests/framework_fixture.h"

namespace {

using fw::testing::FrameworkTest;

enum : int { IDC_PLAY = 4126, IDC_STOP = 4127, IDC_SILENT = 4128 };
const std::map<int, std::string> kStrings = {{IDC_PLAY, "再生"}, {IDC_STOP, "停止"}, {IDC_SILENT, ""}};
std::vector<UINT_PTR> gAsked;  // idFrom of each TTN_NEEDTEXT

LRESULT OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NOTIFY) {
    auto* di = reinterpret_cast<NMTTDISPINFO*>(lp);
    if (di->hdr.code == TTN_NEEDTEXTA) {
      gAsked.push_back(di->hdr.idFrom);
      UINT_PTR id = di->hdr.idFrom;
      if (di->uFlags & TTF_IDISHWND) id = UINT_PTR(GetDlgCtrlID(reinterpret_cast<HWND>(id)));
      auto it = kStrings.find(int(id));
      if (it != kStrings.end()) {
        std::snprintf(di->szText, sizeof di->szText, "%s", it->second.c_str());
        di->lpszText = di->szText;
      }
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

class ToolTipTest : public FrameworkTest {
 public:
  void SetUp() override {
    FrameworkTest::SetUp();
    WNDCLASS wc;
    wc.lpszClassName = "ToolTipTestOwner";
    wc.lpfnWndProc = &OwnerProc;
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "ToolTipTestOwner", "o", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, 0, nullptr);
    for (int n = 0; n < 3; ++n)
      buttons_[n] = CreateWindowEx(0, WC_BUTTON, "b", WS_CHILD | WS_VISIBLE, 10 + 100 * n, 10, 80, 30, owner_,
                                   IDC_PLAY + n, nullptr);
    tipWnd_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                             0, owner_, 0, nullptr);
    tip_ = ctl::ControlOf<ctl::ToolTip>(tipWnd_);
    ASSERT_NE(tip_, nullptr);
    for (HWND b : buttons_) {
      TOOLINFO ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = owner_;
      ti.uId = reinterpret_cast<UINT_PTR>(b);
      ti.lpszText = LPSTR_TEXTCALLBACK;
      ASSERT_TRUE(SendMessage(tipWnd_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    TOOLINFO area;  // a rectangle of the owner with its own text
    area.hwnd = owner_;
    area.uId = 7;
    area.rect = {10, 100, 200, 150};
    area.lpszText = "録画一覧";
    ASSERT_TRUE(tip_->AddTool(area));
    EXPECT_EQ(SendMessage(tipWnd_, TTM_GETTOOLCOUNT, 0, 0), 4);
    tip_->SetDelayTime(TTDT_INITIAL, 10);
    gAsked.clear();
  }
  void TearDown() override {
    DestroyWindow(tipWnd_);
    DestroyWindow(owner_);
    FrameworkTest::TearDown();
  }
  // Runs the loop, relaying mouse messages to the tip, until `done` holds.
  void RunUntil(const std::function<bool()>& done) {
    plat::ui::LoopScope loop;  // a loop the fixture's watchdog times
    MSG m;
    while (!done()) {
      if (!GetMessage(&m, nullptr, 0, 0)) {
        ADD_FAILURE() << "the wait did not end";
        return;
      }
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) tip_->RelayEvent(m);
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // Lets every message already queued and every due timer run: a thread timer one tick later.
  void Settle() {
    bool fired = false;
    gFired = &fired;
    UINT_PTR t = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      *gFired = true;
    });
    RunUntil([&] { return fired; });
    KillTimer(nullptr, t);
  }
  static void MoveTo(POINT screen) { plat::ui::InjectMouseMove(screen); }
  POINT Over(int n) const {
    RECT r;
    GetWindowRect(buttons_[n], &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static inline bool* gFired = nullptr;
  HWND owner_ = nullptr, tipWnd_ = nullptr;
  HWND buttons_[3]{};
  ctl::ToolTip* tip_ = nullptr;
};

TEST_F(ToolTipTest, ShowsTheTextOfTheControlIdAfterTheDelay) {
  struct Case {
    const char* name;
    std::function<POINT(ToolTipTest&)> where;
    std::string text;
    UINT_PTR asked;  // 0: the tool has its own text
  };
  const Case cases[] = {
      {"by control id", [](ToolTipTest& t) { return t.Over(0); }, "再生", 1},
      {"another control", [](ToolTipTest& t) { return t.Over(1); }, "停止", 1},
      {"a rectangle with its own text",
       [](ToolTipTest&) {
         return POINT{150, 220};
       },
       "録画一覧", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gAsked.clear();
    MoveTo({390, 290});  // a spot of the owner with no tool
    Settle();
    EXPECT_FALSE(tip_->Shown());
    MoveTo(c.where(*this));
    // Not at once: only when the initial delay has passed.
    EXPECT_FALSE(tip_->Shown());
    RunUntil([&] { return tip_->Shown(); });
    EXPECT_EQ(tip_->ShownText(), c.text);
    EXPECT_EQ(GetWindowTextString(tipWnd_), c.text);
    if (c.asked) {
      ASSERT_EQ(gAsked.size(), 1u);
      EXPECT_EQ(HWND(gAsked[0]), WindowFromPoint(c.where(*this))) << "idFrom is the control";
    } else {
      EXPECT_TRUE(gAsked.empty());
    }
    // A plain popup below the cursor, above the owner.
    RECT r;
    GetWindowRect(tipWnd_, &r);
    POINT p{};
    GetCursorPos(&p);
    EXPECT_GT(r.top, p.y);
    EXPECT_GT(r.right - r.left, 10);
    EXPECT_EQ(GetWindowLong(tipWnd_, GWL_EXSTYLE) & WS_EX_TOPMOST, LONG(WS_EX_TOPMOST));
  }
}

TEST_F(ToolTipTest, EmptyTextShowsNothing) {
  MoveTo(Over(2));
  Settle();
  Settle();
  EXPECT_EQ(gAsked.size(), 1u);
  EXPECT_FALSE(tip_->Shown());
}

TEST_F(ToolTipTest, HidesOnLeaveClickAndAutoPop) {
  struct Case {
    const char* name;
    int autoPop;
    std::function<void(ToolTipTest&)> act;
  };
  const Case cases[] = {
      {"moving to a spot of the owner with no tool", 60000,
       [](ToolTipTest&) {
         MoveTo({390, 290});
       }},
      {"moving out of the owner", 60000,
       [](ToolTipTest&) {
         MoveTo({700, 600});
       }},
      {"a click", 60000,
       [](ToolTipTest& t) {
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, t.Over(0), true);
         plat::ui::InjectMouseButton(WM_LBUTTONDOWN, t.Over(0), false);
       }},
      {"the auto-pop delay", 1, [](ToolTipTest&) {}},
      {"deactivation", 60000, [](ToolTipTest& t) { SendMessage(t.tipWnd_, TTM_ACTIVATE, FALSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tip_->SetDelayTime(TTDT_AUTOPOP, c.autoPop);
    tip_->Activate(true);
    MoveTo({390, 290});
    Settle();
    MoveTo(Over(0));
    RunUntil([&] { return tip_->Shown(); });
    c.act(*this);
    RunUntil([&] { return !tip_->Shown(); });
    EXPECT_EQ(tip_->ShownText(), "");
    // Resting where it is does not bring it back.
    Settle();
    EXPECT_FALSE(tip_->Shown());
  }
}

// A subclass that kills the auto-pop timer when it fires keeps the tip while the mouse rests.
class KeepTip : public CWnd {
 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_TIMER && wp == ctl::ToolTip::kAutoPopTimer) {
      ::KillTimer(m_hWnd, wp);
      ++killed;
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }

 public:
  int killed = 0;
};

TEST_F(ToolTipTest, AutoHideOffKeepsTheTipWhileTheMouseRests) {
  KeepTip keep;
  ASSERT_TRUE(keep.SubclassWindow(tipWnd_));
  tip_->SetDelayTime(TTDT_AUTOPOP, 1);
  MoveTo(Over(0));
  RunUntil([&] { return keep.killed > 0; });
  Settle();
  Settle();
  EXPECT_TRUE(tip_->Shown());
  EXPECT_EQ(tip_->ShownText(), "再生");
  MoveTo({390, 290});
  RunUntil([&] { return !tip_->Shown(); });
  keep.UnsubclassWindow();
}

TEST_F(ToolTipTest, NextToolShowsAfterTheReshowDelayWhileATipIsUp) {
  // The automatic delay sets the others from one value.
  SendMessage(tipWnd_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 100);
  EXPECT_EQ(tip_->GetDelayTime(TTDT_INITIAL), 100);
  EXPECT_EQ(tip_->GetDelayTime(TTDT_AUTOPOP), 1000);
  EXPECT_EQ(tip_->GetDelayTime(TTDT_RESHOW), 20);
  tip_->SetDelayTime(TTDT_INITIAL, 10);
  tip_->SetDelayTime(TTDT_AUTOPOP, 60000);
  MoveTo(Over(0));
  RunUntil([&] { return tip_->Shown(); });
  // Now only the reshow delay is short: the next tool's tip comes from it alone.
  tip_->SetDelayTime(TTDT_INITIAL, 60000);
  tip_->SetDelayTime(TTDT_RESHOW, 10);
  MoveTo(Over(1));
  RunUntil([&] { return tip_->ShownText() == "停止"; });
  // From a spot without a tool the initial delay holds again.
  MoveTo({390, 290});
  RunUntil([&] { return !tip_->Shown(); });
  MoveTo(Over(0));
  Settle();
  Settle();
  EXPECT_FALSE(tip_->Shown()) << "the initial delay, not the reshow delay";
}

TEST_F(ToolTipTest, LongTextWrapsAtTheMaximumWidth) {
  EXPECT_EQ(SendMessage(tipWnd_, TTM_SETMAXTIPWIDTH, 0, 150), -1);
  EXPECT_EQ(SendMessage(tipWnd_, TTM_GETMAXTIPWIDTH, 0, 0), 150);
  TOOLINFO cell;  // a programme cell's detail text, as the guide adds them
  cell.hwnd = owner_;
  cell.uId = 8;
  cell.rect = {210, 100, 390, 150};
  cell.lpszText = "今夜の特集は全国各地の秋祭りを訪ね、受け継がれてきた技と人々の思いを伝えます。";
  ASSERT_TRUE(tip_->AddTool(cell));
  struct Case {
    const char* name;
    POINT at;
    bool wraps;
  };
  int oneLine = 0;
  for (const Case& c :
       {Case{"short text: one line, narrower", {150, 220}, false}, Case{"long text: wrapped", {400, 220}, true}}) {
    SCOPED_TRACE(c.name);
    tip_->Pop();
    MoveTo({390, 290});
    Settle();
    MoveTo(c.at);
    RunUntil([&] { return tip_->Shown(); });
    RECT r;
    GetWindowRect(tipWnd_, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (!c.wraps) {
      oneLine = h;
      EXPECT_LT(w, 150);
    } else {
      EXPECT_LE(w, 150 + 20) << "the text at most 150 pixels, with the margins";
      EXPECT_GE(h, oneLine * 2) << "on several lines";
    }
  }
}

TEST_F(ToolTipTest, WithoutAlwaysTipOnlyAnActiveWindowShowsTips) {
  HWND plain = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, owner_, 0, nullptr);
  auto* tip = ctl::ControlOf<ctl::ToolTip>(plain);
  ASSERT_NE(tip, nullptr);
  TOOLINFO area;
  area.hwnd = owner_;
  area.uId = 9;
  area.rect = {10, 100, 200, 150};
  area.lpszText = "録画一覧";
  ASSERT_TRUE(tip->AddTool(area));
  tip->SetDelayTime(TTDT_INITIAL, 10);
  tip_ = tip;  // RunUntil relays to this one
  HWND other =
      CreateWindowEx(0, "ToolTipTestOwner", "x", WS_POPUP | WS_VISIBLE, 600, 500, 100, 100, nullptr, 0, nullptr);
  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    SetActiveWindow(active ? owner_ : other);
    MoveTo({390, 290});
    Settle();
    MoveTo({150, 220});
    Settle();
    Settle();
    EXPECT_EQ(tip->Shown(), active);
  }
  DestroyWindow(other);
  DestroyWindow(plain);
  tip_ = ctl::ControlOf<ctl::ToolTip>(tipWnd_);
}

}  // namespace
