// The main frame's system events on a started program whose video view has logging panes:
// power broadcasts, session lock, devices, media keys, keep-awake, session end and the close
// sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/kit/popups/tests/box_answer.h"
#include "app/common/settings/settings_readers.h"
#include "app/main_window/covers/splash_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/frame/tests/book_once.h"
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/mode_change.h"
#include "app/screens/video/view/video_view.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"
#include "platform/power/power.h"
#include "platform/power/tests/logind_mock.h"
#include "platform/registry/registry.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/window.h"
#include "platform/testing/wait_until.h"

namespace {

using Log = std::vector<std::string>;

// A pane that records what the frame asks of it ("<kind>:<call>").
class LogPane : public CVideoViewBase {
 public:
  LogPane(Log* log, const int* recording) : log_(log), recording_(recording) {}
  int IsRecording() override { return GetViewKind() <= CVideoView::kSecondTv ? *recording_ : 0; }
  int IsReservedRecording() override { return GetViewKind() == CVideoView::kMainTv ? *recording_ : 0; }
  void StopRecording() override { Add("stop-recording"); }
  void StopIfPlaying() override { Add("stop"); }
  void ResetDriver() override { Add("reset"); }
  void ScheduleDriverReset(int ms) override { Add("reset-in-" + std::to_string(ms)); }
  LRESULT OnDeviceChange(WPARAM event, LPARAM data) override {
    Add("device-" + std::to_string(event) + "-" + std::to_string(data));
    return 0;
  }
  void OnSessionChange(int code) override { Add("session-" + std::to_string(code)); }
  int OnDisplayChange(int cx, int cy) override {
    Add("display-" + std::to_string(cx) + "x" + std::to_string(cy));
    return 0;
  }

 private:
  void Add(const std::string& what) { log_->push_back(std::to_string(GetViewKind()) + ":" + what); }
  Log* log_;
  const int* recording_;
};

// A dialog of another part of the program: records the commands it is sent.
class OtherDialog : public CWnd {
 public:
  explicit OtherDialog(Log* log) : log_(log) { MapMessage(WM_CLOSE, &OtherDialog::OnCloseMessage); }
  // Stays open: its user has not answered yet.
  LRESULT OnCloseMessage(WPARAM, LPARAM) {
    log_->push_back("dialog:close");
    return 0;
  }
  BOOL OnCommand(WPARAM wp, LPARAM) override {
    log_->push_back("dialog:" + std::to_string(LOWORD(wp)));
    return TRUE;
  }

 private:
  Log* log_;
};

class SystemEventsTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_POWER", "record", 1);
    WindowTest::SetUp();
  }
  void TearDown() override {
    Stop();
    WindowTest::TearDown();
  }
  // Starts the program on a machine past its first start and gives its main view a video view
  // of logging panes.
  void Start(bool ring = false) {
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_ExecFirst", "1"), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_RingSupport", ring), ERROR_SUCCESS);
    app_ = std::make_unique<CTarvoEPGApp>();
    ASSERT_TRUE(app_->InitInstance());
    CSplashBitmapWnd::HideSplashScreen();
    frame_ = app_->MainFrame();
    ASSERT_NE(frame_, nullptr);
    view_ = app_->m_pView;
    original_ = view_->m_pVideoView;
    video_ = std::make_unique<CVideoView>();
    video_->SetHosts(view_->VideoHosts());
    video_->SetPaneFactory([this](int, int) { return std::make_unique<LogPane>(&log_, &recording_); });
    ASSERT_TRUE(video_->Create(WS_VISIBLE, RECT{0, 40, 526, 396}, view_, 77));
    view_->m_pVideoView = video_.get();
    frame_->m_FinalizeHook = [this](int eject) { log_.push_back("finalize-" + std::to_string(eject)); };
    Pump();
    log_.clear();
  }
  void Stop() {
    if (!app_) return;
    if (view_ && IsWindow(frameWnd())) view_->m_pVideoView = original_;
    if (video_ && video_->m_hWnd) video_->DestroyWindow();
    app_->ExitInstance();
    Pump();
    app_.reset();
  }
  HWND frameWnd() const { return frame_ ? frame_->m_hWnd : nullptr; }
  LRESULT Send(UINT msg, WPARAM wp, LPARAM lp = 0) { return SendMessage(frame_->m_hWnd, msg, wp, lp); }
  Log TakeLog() {
    Log out;
    out.swap(log_);
    return out;
  }
  static std::string PowerRequests() {
    std::string text;
    FILE* f = std::fopen(plat::power::RecorderFile().c_str(), "r");
    if (!f) return text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  }

  std::unique_ptr<CTarvoEPGApp> app_;
  CMainFrame* frame_ = nullptr;
  CTarvoEPGView* view_ = nullptr;
  CVideoView* original_ = nullptr;
  std::unique_ptr<CVideoView> video_;
  Log log_;
  int recording_ = 0;
};

constexpr LRESULT kDeny = 0x424D5144;

TEST_F(SystemEventsTest, PowerBroadcastAnswersWithAndWithoutARecording) {
  const Log stopAll = {"1:stop", "2:stop", "3:stop", "4:stop", "1:reset", "2:reset", "3:reset", "4:reset"};
  const Log later = {"1:reset-in-10000", "2:reset-in-10000"};
  struct Case {
    WPARAM code;
    int recording, mode;
    bool ringWindow;
    LRESULT answer;
    Log calls;
  } cases[] = {
      {0, 0, 1, false, TRUE, stopAll},  // query suspend: playback stops, engines reset
      {0, 1, 1, false, kDeny, {}},      // ... refused while recording, the recording goes on
      {5, 0, 1, false, TRUE, stopAll},  // standby
      {5, 1, 1, false, kDeny, {}},
      {2, 0, 1, false, TRUE, later},  // query failed: the TV panes start again later
      {7, 1, 1, false, TRUE, later},  // resume
      {7, 0, 5, false, TRUE, {}},     // ... not on the Fen screen
      {4, 0, 1, false, kDeny, {}},    // suspend without the ring window
      {4, 1, 1, true, kDeny, {}},     // ... with it, while recording
  };
  Start(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " recording " << c.recording << " ring " << c.ringWindow);
    recording_ = c.recording;
    frame_->m_CurrentMode = c.mode;
    if (c.ringWindow) {
      ASSERT_TRUE(frame_->m_RingWnd.Create(frameWnd()));
    }
    EXPECT_EQ(Send(WM_POWERBROADCAST, c.code), c.answer);
    if (c.ringWindow) frame_->m_RingWnd.RestoreFrame();
    // ResetDrivers goes over the TV panes first, then the others: compare as sets of calls.
    Log calls = TakeLog();
    std::sort(calls.begin(), calls.end());
    Log expected = c.calls;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
  }
  recording_ = 0;
  ASSERT_TRUE(frame_->m_RingWnd.Create(frameWnd()));
  EXPECT_NE(Send(WM_POWERBROADCAST, 4), kDeny) << "suspend behind the ring takes the default answer";
  frame_->m_RingWnd.RestoreFrame();
}

// The locked flag follows 7 and 8 also before the program is ready; only a ready program
// passes the notice on to the video view.
TEST_F(SystemEventsTest, SessionLockSetsTheFlagEvenBeforeReady) {
  struct Case {
    int notReady;
    WPARAM code;
    int locked;
    Log calls;
  } cases[] = {
      {1, 7, 1, {}}, {1, 8, 0, {}}, {0, 7, 1, {"1:session-7"}}, {0, 8, 0, {"1:session-8"}}, {0, 1, 0, {"1:session-1"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "not ready " << c.notReady << " code " << c.code);
    app_->m_NotReady = c.notReady;
    Send(WM_WTSSESSION_CHANGE, c.code);
    EXPECT_EQ(frame_->m_SessionLocked, c.locked);
    EXPECT_EQ(TakeLog(), c.calls);
  }
}

// While the home screen shows, a session notice is the panel's (its tiles and music stop on a
// lock), not the video view's; before the program is ready nobody is told.
TEST_F(SystemEventsTest, TheHomeScreenTakesTheSessionNoticesOnceReady) {
  Start();
  ASSERT_TRUE(view_->OpenFenScreen());
  CFenPanelWnd* fen = view_->FenPanel();
  ASSERT_NE(fen, nullptr);
  fen->EnableTimers(TRUE);
  ASSERT_TRUE(fen->Animating());
  TakeLog();
  app_->m_NotReady = 1;
  Send(WM_WTSSESSION_CHANGE, 7);
  EXPECT_EQ(frame_->m_SessionLocked, 1);
  EXPECT_TRUE(fen->Animating()) << "the panel was told before the program was ready";
  app_->m_NotReady = 0;
  Send(WM_WTSSESSION_CHANGE, 7);
  EXPECT_FALSE(fen->Animating());
  EXPECT_EQ(TakeLog(), Log{}) << "the video view was told while the home screen shows";
  view_->CloseFenScreen();
}

// Devices, media keys and the screen size reach the panes.
TEST_F(SystemEventsTest, DevicesMediaKeysAndTheScreenSizeReachTheVideoView) {
  Start();
  frame_->m_CurrentMode = 1;
  guide::ReservationBook& book = view_->m_pReservedList->Book();
  ASSERT_FALSE(book.CountForgotten());
  EXPECT_EQ(Send(WM_DEVICECHANGE, 0x8000, 9), TRUE);
  EXPECT_EQ(TakeLog(), (Log{"1:device-32768-9", "2:device-32768-9", "3:device-32768-9", "4:device-32768-9"}));
  EXPECT_TRUE(book.CountForgotten()) << "the list's next check reloads";
  book.OnRefreshTimer();
  ASSERT_FALSE(book.CountForgotten());
  video_->SetMediaBusy(1);
  EXPECT_EQ(Send(WM_DEVICECHANGE, 0x8004, 9), TRUE);
  EXPECT_EQ(TakeLog(), Log{}) << "busy with an audio CD";
  EXPECT_TRUE(book.CountForgotten()) << "the list forgets its count all the same";
  video_->SetMediaBusy(0);
  // Node changes are posted: the application's pre-translation hands them to the frame.
  PostMessage(frameWnd(), WM_DEVICECHANGE, 7, 0);
  Pump();
  // The TV panes' tuner devices are still there: they keep their engines.
  EXPECT_EQ(TakeLog(), (Log{"3:reset", "4:reset", "1:reset-in-3000", "2:reset-in-3000", "1:device-7-0", "2:device-7-0",
                            "3:device-7-0", "4:device-7-0"}));

  EXPECT_EQ(Send(WM_APPCOMMAND, 0, MAKELPARAM(0, 13)), TRUE) << "stop";
  EXPECT_NE(Send(WM_APPCOMMAND, 0, MAKELPARAM(0, 8)), TRUE) << "not a media key";

  Send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 720));
  EXPECT_EQ(TakeLog(), Log{"1:display-1280x720"});
}

// The timer keeps the machine and the display awake; a silent reserved recording lets the
// display sleep, and blocks sleep while it runs; behind the ring nothing is kept awake.
TEST_F(SystemEventsTest, KeepAwakeEveryThirtySeconds) {
  Start(true);
  struct Case {
    int reserved;
    bool ring;
    std::string requests;
  } cases[] = {{0, false, "keep-awake\ndisplay-required\n"},
               {1, false, "sleep-blocked\nkeep-awake\n"},  // a recording runs: nothing may put the machine to sleep
               {0, true, "sleep-allowed\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reserved " << c.reserved << " ring " << c.ring);
    recording_ = c.reserved;
    if (c.ring) {
      ASSERT_TRUE(frame_->m_RingWnd.Create(frameWnd()));
    }
    const std::string before = PowerRequests();
    Send(WM_TIMER, CMainFrame::kKeepAwakeTimer);
    EXPECT_EQ(PowerRequests().substr(before.size()), c.requests);
    if (c.ring) frame_->m_RingWnd.RestoreFrame();
  }
}

// Session end: recordings stop, the last played item is handed over (the finalize step
// without eject); a disc that still needs its finalize refuses the end with a message instead
// of a finalize the system would cut off. The end stores the mode and the large-video flag and
// makes the program not ready.
TEST_F(SystemEventsTest, SessionEndStopsRecordingsAndStoresTheMode) {
  Start();
  bool pending = true;
  frame_->m_FinalizePending = [&pending] { return pending; };
  recording_ = 1;
  EXPECT_EQ(Send(WM_QUERYENDSESSION, 0), FALSE);
  EXPECT_EQ(TakeLog(), (Log{"1:stop-recording", "2:stop-recording"})) << "no finalize";
  ASSERT_NE(frame_->m_ErrorMessageDlg.m_hWnd, nullptr);
  EXPECT_EQ(GetWindowTextString(frame_->m_ErrorMessageDlg.GetDlgItem(CErrorMessageDlg::IDC_ERROR_TEXT)->m_hWnd),
            CMainFrame::kMsgFinalizeBeforeSessionEnd);
  frame_->m_ErrorMessageDlg.DestroyWindow();
  pending = false;
  EXPECT_EQ(Send(WM_QUERYENDSESSION, 0), TRUE);
  EXPECT_EQ(TakeLog(), (Log{"1:stop-recording", "2:stop-recording", "finalize-0"}));
  frame_->m_CurrentMode = 2;
  view_->m_BigVideoWnd = 1;
  Send(WM_ENDSESSION, TRUE);
  EXPECT_EQ(app_->m_NotReady, 1);
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_Mode", 9), 2u);
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_BigVideoWnd", 9), 1u);
  // The session notices are no longer taken: a lock after the end changes nothing.
  TakeLog();
  Send(WM_WTSSESSION_CHANGE, 7);
  EXPECT_EQ(frame_->m_SessionLocked, 0);
  EXPECT_EQ(TakeLog(), Log{});
}

// The close sequence, step by step.
TEST_F(SystemEventsTest, CloseWhileRecordingIsRefusedAndComesBack) {
  Start();
  recording_ = 1;
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  EXPECT_TRUE(IsWindow(frameWnd()));
  EXPECT_TRUE(IsWindowVisible(frameWnd()));
  ASSERT_NE(frame_->m_ErrorMessageDlg.m_hWnd, nullptr);
  EXPECT_EQ(GetWindowTextString(frame_->m_ErrorMessageDlg.GetDlgItem(CErrorMessageDlg::IDC_ERROR_TEXT)->m_hWnd),
            video::kMsgRecordingText);
  EXPECT_EQ(TakeLog(), Log{}) << "nothing finalized";
}

// An armed reservation: the close asks whether to give it up; Yes leaves the slot idle with
// its timer stopped, and the close goes on (on a ring model, behind the ring).
TEST_F(SystemEventsTest, CloseAsksAboutAnArmedReservation) {
  Start(true);
  ASSERT_EQ(shelltest::BookOnce(3), 0);
  ASSERT_NE(view_->m_pReservedList, nullptr);
  view_->m_pReservedList->Book().RefreshReservations();
  view_->m_pReservedList->Book().FindNextReservations();
  frame_->StartSlotIfIdle(0);
  ASSERT_EQ(frame_->GetSlotState(1), 1);
  {
    shelltest::BoxAnswer answer;
    Send(WM_SYSCOMMAND, SC_CLOSE);
    Pump();
  }
  EXPECT_EQ(shelltest::Seen().text, CMainFrame::kMsgArmedCloseText);
  EXPECT_EQ(shelltest::Seen().shown, 1);
  EXPECT_EQ(TakeLog(), Log{"finalize-1"});
  EXPECT_EQ(frame_->GetSlotState(1), 0);
  EXPECT_FALSE(KillTimer(frameWnd(), 1025)) << "the slot's timer runs on";
  EXPECT_FALSE(IsWindowVisible(frameWnd()));
}

TEST_F(SystemEventsTest, CloseWaitsForAnOpenDialogWithoutAnsweringNo) {
  Start();
  fw::RegisterFrameworkClasses();
  Log dialogLog;
  auto dialog = std::make_unique<OtherDialog>(&dialogLog);
  ASSERT_TRUE(dialog->CreateEx(0, fw::kDialogClass, "question", WS_POPUP | WS_VISIBLE, CRect(10, 10, 200, 100), nullptr,
                               0));
  frame_->m_CurrentMode = 2;
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  EXPECT_EQ(TakeLog(), Log{"finalize-1"});
  EXPECT_EQ(dialogLog, (Log{"dialog:2", "dialog:close"})) << "Cancel and close, never No";
  ASSERT_TRUE(IsWindow(frameWnd())) << "waits for the dialog";
  // Another close while waiting, and the retry while the dialog is still open: no new run.
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Send(WM_TIMER, CMainFrame::kCloseRetryTimer);
  Pump();
  EXPECT_EQ(TakeLog(), Log{}) << "finalized once";
  EXPECT_TRUE(IsWindow(frameWnd()));
  // A recording that starts during the wait still refuses the close.
  recording_ = 1;
  Send(WM_TIMER, CMainFrame::kCloseRetryTimer);
  Pump();
  EXPECT_TRUE(IsWindowVisible(frameWnd()));
  EXPECT_FALSE(KillTimer(frameWnd(), CMainFrame::kCloseRetryTimer)) << "the wait ends";
  recording_ = 0;
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  EXPECT_EQ(TakeLog(), Log{"finalize-1"});
  view_->m_BigVideoWnd = 1;
  dialog->DestroyWindow();
  const HWND frame = frameWnd();
  SendMessage(frame, WM_TIMER, CMainFrame::kCloseRetryTimer, 0);
  Pump();
  EXPECT_FALSE(IsWindow(frame)) << "closed once the dialog is gone";
  EXPECT_EQ(TakeLog(), Log{});
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_Mode", 9), 2u);
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_BigVideoWnd", 9), 1u);
  frame_ = nullptr;
}

TEST_F(SystemEventsTest, CloseOnARingModelHidesThenEnds) {
  Start(true);
  frame_->m_CurrentMode = frame_->m_DefaultMode;
  frame_->ShowErrorMessage("a message", MB_ICONWARNING);
  ASSERT_NE(frame_->m_ErrorMessageDlg.m_hWnd, nullptr);
  const HWND frame = frameWnd();
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  EXPECT_EQ(frame_->m_ErrorMessageDlg.m_hWnd, nullptr) << "the program's own box goes";
  EXPECT_EQ(TakeLog(), Log{"finalize-1"});
  EXPECT_TRUE(frame_->m_RingWnd.IsActive());
  EXPECT_FALSE(IsWindowVisible(frame));
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  EXPECT_FALSE(IsWindow(frame)) << "a close from the ring ends the program";
  frame_ = nullptr;
}

// Behind the ring the program shows its default screen (home); ended from there, it starts next
// time on the screen the user closed, not on that one.
TEST_F(SystemEventsTest, AClosedFromTheRingStoresTheModeTheUserWasIn) {
  for (const char* feature : {"m_TvSupport", "m_FenSupport"})
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, feature, 1), ERROR_SUCCESS);
  Start(true);
  ASSERT_EQ(frame_->m_DefaultMode, 5);
  CModeControlBar* bar = view_->ModeControlBar();
  ASSERT_NE(bar, nullptr);
  auto settle = [this] {
    for (int i = 0; i < 50 && app_->m_ModeChangeStep != 0; ++i) {
      app_->OnIdle(1);
      Pump();
    }
  };
  settle();
  bar->SwitchMode(5, 1, 0);  // a home visit, then back to TV
  settle();
  bar->SwitchMode(1, 1, 0);
  settle();
  ASSERT_EQ(frame_->m_CurrentMode, 1);
  const HWND frame = frameWnd();
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  settle();
  ASSERT_TRUE(frame_->m_RingWnd.IsActive());
  EXPECT_EQ(frame_->m_CurrentMode, 5) << "the ring's screen";
  Send(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  ASSERT_FALSE(IsWindow(frame));
  frame_ = nullptr;
  EXPECT_EQ(settings::GetRegDword(nullptr, settings::kSection, "m_Mode", 9), 1u);
}

}  // namespace

namespace {

// The main view's corner squares size the caption-less frame; the edges and the inside do
// not, and a maximised frame takes the default answers.
TEST_F(SystemEventsTest, TheViewsCornerSquaresSizeTheFrame) {
  Start();
  CRect area;
  view_->GetClientRect(&area);
  view_->ClientToScreen(&area);
  const int s = GetSystemMetrics(SM_CXVSCROLL);
  struct Case {
    POINT p;
    LRESULT code;
  } cases[] = {
      {{area.left, area.top}, HTTOPLEFT},
      {{area.right - 1, area.top + s - 1}, HTTOPRIGHT},
      {{area.left + s - 1, area.bottom - 1}, HTBOTTOMLEFT},
      {{area.right - 1, area.bottom - 1}, HTBOTTOMRIGHT},
      {{area.left + s, area.top}, HTCLIENT},                      // the top edge beside the corner
      {{area.right - 1, (area.top + area.bottom) / 2}, HTCLIENT},  // the right edge
      {{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, HTCLIENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(SendMessage(view_->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(c.p.x, c.p.y)), c.code);
  }
  // A press in a corner starts the frame's resize (the window layer takes the pointer for it).
  SendMessage(view_->m_hWnd, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(area.right - 1, area.bottom - 1));
  Pump();
  EXPECT_EQ(GetCapture(), frameWnd());
  ReleaseCapture();
  ShowWindow(frameWnd(), SW_MAXIMIZE);
  EXPECT_EQ(SendMessage(view_->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(area.left, area.top)), HTCLIENT) << "maximised";
}

}  // namespace

namespace {

// logind's sleep and lock signals reach the frame's handlers through the bridge it starts.
TEST_F(SystemEventsTest, LogindSleepAndLockReachTheFrame) {
  plat::testing::LogindMock logind;
  const std::string failed = logind.Start();
  if (!failed.empty()) GTEST_SKIP() << failed;
  Start();
  frame_->m_CurrentMode = 1;
  auto pumpFor = [this](std::size_t count) {
    plat::testing::WaitUntil([&] { return log_.size() >= count; }, [] { Pump(); });
    Log calls = TakeLog();
    std::sort(calls.begin(), calls.end());
    return calls;
  };
  ASSERT_TRUE(logind.EmitManagerSignal("PrepareForSleep", true));
  EXPECT_EQ(pumpFor(8), (Log{"1:reset", "1:stop", "2:reset", "2:stop", "3:reset", "3:stop", "4:reset", "4:stop"}))
      << "the query stops playback";
  ASSERT_TRUE(logind.EmitManagerSignal("PrepareForSleep", false));
  EXPECT_EQ(pumpFor(2), (Log{"1:reset-in-10000", "2:reset-in-10000"})) << "resume";
  ASSERT_TRUE(logind.Call("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session", "Lock", ""));
  EXPECT_EQ(pumpFor(1), Log{"1:session-7"});
  EXPECT_EQ(frame_->m_SessionLocked, 1);
  ASSERT_TRUE(logind.Call("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session", "Unlock", ""));
  EXPECT_EQ(pumpFor(1), Log{"1:session-8"});
  EXPECT_EQ(frame_->m_SessionLocked, 0);
  Stop();
}

}  // namespace
