// The video view's DVD writer operations over the engine stand-in and its DVD folders: the
// drive check and free blocks by recording, using and support states (also with no TV panes
// at all), the tray, and a format and a finalize through their dialogs on the media clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/app/eject_window.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/discs/dialogs/disc_progress_dlg.h"
#include "app/screens/video/discs/dialogs/format_confirm_dlg.h"
#include "app/common/kit/popups/tests/dialog_steps.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/guide/reserve/dvd_media_check.h"
#include "app/screens/video/view/video_view.h"
#include "app/screens/video/view/tests/fake_video_hosts.h"
#include "app/screens/video/view/video_view_recorder_access.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/framework/dialog.h"
#include "platform/fs/drives.h"
#include "platform/media/clock.h"
#include "platform/registry/registry.h"
#include "platform/sync/mutex.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/screen.h"
#include "platform/testing/wait_until.h"

namespace {

// A TV pane whose DVD recording state the test sets.
class DvdStatePane : public CVideoViewBase {
 public:
  void Set(int recordingToDvd, int usingDvd, int mediaType) {
    m_RecordingToDvd = recordingToDvd;
    m_UsingDvd = usingDvd;
    m_DvdMediaType = mediaType;
  }
};

using Host = video::testing::FakeVideoHosts;

constexpr int kDrive = 'D' - 'A';
constexpr int kOtherDrive = 'E' - 'A';

class DvdMediaTest : public plat::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fw::RegisterFrameworkClasses();
    media::SetTestClockMs(1'000'000);
    parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
  }
  void TearDown() override {
    if (view_ && view_->m_hWnd) view_->DestroyWindow();
    delete view_;
    DestroyWindow(parent_);
    Pump();
    media::SetTestClockMs(std::nullopt);
    WindowTest::TearDown();
  }
  void Make(bool tv) {
    if (!tv) {
      ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_TvSupport", 0), 0);
    }
    view_ = new CVideoView;
    view_->SetHosts(host_.Hosts());
    view_->SetPaneFactory([](int, int) { return std::make_unique<DvdStatePane>(); });
    ASSERT_TRUE(view_->Create(WS_VISIBLE, RECT{23, 48, 549, 404}, CWnd::FromHandle(parent_), 0));
    Pump();
  }
  DvdStatePane* Pane(int kind) { return static_cast<DvdStatePane*>(view_->GetChildView(kind)); }
  // An optical drive of the drive table holding a medium in `state` ("" blank).
  void Optical(char letter, const std::string& state) {
    const std::string folder = path(std::string("dvd-") + letter);
    std::filesystem::create_directories(folder);
    if (!state.empty()) std::ofstream(folder + "/.avdeck-medium") << state;
    plat::fs::DriveInfo info;
    info.letter = letter;
    info.kind = plat::fs::DriveKind::Optical;
    info.hostFolder = folder;
    info.fileSystem = "UDF";
    ASSERT_TRUE(plat::fs::SetDrive(info));
  }
  std::string MediumState(char letter) const {
    std::ifstream in(path(std::string("dvd-") + letter) + "/.avdeck-medium");
    std::string state, type;
    in >> state >> type;
    return state + " " + type;
  }

  HWND parent_ = nullptr;
  Host host_;
  CVideoView* view_ = nullptr;
};

TEST_F(DvdMediaTest, DriveCheckAndFreeBlocksByRecordingUsingAndSupportState) {
  struct Case {
    const char* what;
    bool tv;
    int mainRecording, secondRecording, mainUsing;
    int mainType, secondType;
    bool sdk;
    int answer, mediaType;  // mediaType as left; 9 = unchanged
    DWORD freeBlocks;
  };
  constexpr DWORD kAll = 2295104;
  const Case cases[] = {
      {"no TV panes", false, 0, 0, 0, 0, 0, false, -1, 9, 0},
      {"support not loaded", true, 0, 0, 0, 0, 0, false, 0, 0, 0},
      {"support loaded: the engine answers", true, 0, 0, 0, 0, 0, true, 0, 1, kAll - 1},  // the state file
      {"main records to DVD", true, 1, 0, 0, 1, 0, true, 0, 1, 0},
      {"second records to DVD", true, 0, 1, 0, 0, 1, true, 0, 1, 0},
      {"main uses the DVD", true, 0, 0, 1, 1, 1, true, 0, 9, 0},
  };
  Optical('D', "formatted 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.tv);
    if (c.tv) {
      Pane(CVideoView::kMainTv)->Set(c.mainRecording, c.mainUsing, c.mainType);
      Pane(CVideoView::kSecondTv)->Set(c.secondRecording, 0, c.secondType);
      if (c.sdk) {
        ASSERT_EQ(view_->LoadRecordingSdk(), c.mainUsing ? -1 : 0);
      }
      if (c.sdk && c.mainUsing) view_->RecordingPane()->GetEngine()->TV_LoadRecordingSDK();
    }
    int type = 9;
    EXPECT_EQ(view_->CheckDvdRecordingDrive(kDrive, &type), c.answer);
    EXPECT_EQ(type, c.mediaType);
    EXPECT_EQ(view_->GetFreeBlocks(kDrive), c.freeBlocks);
    if (!c.tv) {
      // Every other operation answers its "without" value.
      EXPECT_EQ(view_->RecordingPane(), nullptr);
      const int minusOne[] = {view_->StartDvdCapture("", 1000, 0, false, 100, 0, 0),
                              view_->StartDvdCaptureNoTs("", 1000, 0, false, 100, 0, 0),
                              view_->StartFileDvdPreview("x", 0, 0), view_->SetProgramInfo("t", 2026, 1, 1, 0, 0, 0),
                              view_->SetPvrMenuInformation(1, "m", "t", 2026, 1, 1, 0, 0, 0), view_->LockDevice(),
                              view_->StartFormat(0), view_->EndFormat(), view_->StartFinalize(),
                              view_->EndFinalize(), view_->IsRecordingSdkInitialized(), view_->LoadRecordingSdk(),
                              view_->UnloadRecordingSdk(), view_->OpenTray(kDrive), view_->EjectMedium()};
      for (int answer : minusOne) EXPECT_EQ(answer, -1);
      EXPECT_EQ(view_->GetFormatPercentage(), 0);
      EXPECT_EQ(view_->GetFinalizePercentage(), 0);
      EXPECT_EQ(view_->IsFinalizeMedium(), 0);
      EXPECT_EQ(view_->GetRecFreeBlocks(), 0u);
      EXPECT_EQ(view_->GetDvdFreeBlocks(), 0u);
      // Nothing to finalize: no dialog, and the mutex is gone again.
      view_->Finalize(TRUE);
      EXPECT_FALSE(plat::MutexExists(video::kFinalizeMutexName));
      ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_TvSupport", 1), 0);
    }
    view_->DestroyWindow();
    delete view_;
    view_ = nullptr;
  }
}

// The tray opens although the support stays loaded for the medium that still needs finalizing.
TEST_F(DvdMediaTest, AnOpenedTrayIsASuccessEvenWhenTheSupportStaysLoaded) {
  Optical('D', "recorded 0");
  Optical('E', "formatted 0");
  Make(true);
  ASSERT_EQ(view_->LoadRecordingSdk(), 0);
  int type = 0;
  ASSERT_EQ(view_->CheckDvdRecordingDrive(kDrive, &type), 0);
  ASSERT_NE(view_->IsFinalizeMedium(), 0);
  EXPECT_EQ(view_->UnloadRecordingSdk(), -1);
  EXPECT_EQ(view_->OpenTray(kOtherDrive), 0);
  EXPECT_NE(view_->IsRecordingSdkInitialized(), 0);  // not unloaded: D needs finalizing
  EXPECT_EQ(view_->CheckDvdRecordingDrive(kOtherDrive, &type), -1);  // E is out
}

// The progress dialog of the view's current window, once its start has answered.
CDiscProgressDlg* StartedProgressDialog() {
  auto* dlg = dynamic_cast<CDiscProgressDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
  return dlg && dlg->IsStarted() ? dlg : nullptr;
}

// As on the demo machine: D: holds a DVD-Video folder, which the recorder must format first.
TEST_F(DvdMediaTest, FormatRecordAndFinalizeWithEjectThroughTheDialogs) {
  Optical('D', "");
  std::filesystem::create_directories(path("dvd-D/VIDEO_TS"));
  std::ofstream(path("dvd-D/VIDEO_TS/VTS_01_1.VOB")) << "video";
  ASSERT_EQ(settings::WriteUserDword(settings::kSection, "m_VCRRecFileDrv3", kDrive), TRUE);
  Make(true);
  ASSERT_EQ(view_->LoadRecordingSdk(), 0);
  int type = 0;
  ASSERT_EQ(view_->CheckDvdRecordingDrive(kDrive, &type), 1);  // needs formatting
  view_->GetChildView(CVideoView::kCurrent)->SetDvdMediaType(1);

  CDvdFormatConfirmDlg confirm(view_->GetDvdMediaType());
  kit::testing::StartSteps({[&] {
    Click(confirm.GetDlgItem(IDOK)->m_hWnd);  // "はい"
    return true;
  }});
  ASSERT_EQ(confirm.DoModal(), IDOK);

  // The format: ten seconds of the media clock, then the dialog's own poll sees 100 %.
  CDvdFormatDlg format(view_->FormatOperation());
  kit::testing::StartSteps({[&] {
    if (!format.IsStarted()) return false;
    media::AdvanceTestClockMs(10000);
    return true;
  }});
  ASSERT_EQ(format.DoModal(), IDOK);
  EXPECT_EQ(MediumState('D'), "formatted 1");
  EXPECT_FALSE(std::filesystem::exists(path("dvd-D/VIDEO_TS")));

  // The drive check after the format runs on the view's timer.
  int answer = -9;
  view_->RecheckDvdDrive(kDrive, [&](int a, int t) {
    answer = a;
    type = t;
  });
  EXPECT_TRUE(plat::testing::WaitUntil([&] { return answer != -9; }, [] { Pump(); }));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(type, 1);

  // A short recording onto the medium.
  CAvDeck* engine = view_->RecordingPane()->GetEngine();
  ASSERT_EQ(view_->StartDvdCapture("", 1000, 2, false, 100, 1, 0), 0);
  media::AdvanceTestClockMs(1000);
  engine->Pump();
  ASSERT_EQ(engine->TV_Stop(), 0);
  EXPECT_EQ(MediumState('D'), "recorded 1");
  ASSERT_NE(view_->IsFinalizeMedium(), 0);

  // The finalize at the program's close: under the mutex, a nested call returns at once.
  bool mutexDuring = false, nestedReturned = false;
  kit::testing::StartSteps({[&] {
    if (!StartedProgressDialog()) return false;
    mutexDuring = plat::MutexExists(video::kFinalizeMutexName);
    HWND dialog = GetActiveWindow();
    view_->Finalize(FALSE);
    nestedReturned = GetActiveWindow() == dialog;
    media::AdvanceTestClockMs(20000);
    return true;
  }});
  view_->Finalize(TRUE);
  EXPECT_TRUE(mutexDuring);
  EXPECT_TRUE(nestedReturned);
  EXPECT_FALSE(plat::MutexExists(video::kFinalizeMutexName));
  EXPECT_FALSE(view_->IsFinalizing());
  // Finalized, then ejected: the drive is empty and the eject time stored.
  EXPECT_EQ(MediumState('D'), "finalized 1");
  EXPECT_EQ(engine->TV_ChkVRRecodingDrive(kDrive, &type), -1);
  EXPECT_EQ(view_->IsRecordingSdkInitialized(), 0);  // unloaded with the tray
  const std::string stored = settings::GetRegString(nullptr, settings::kSection, "m_FEETime");
  EXPECT_TRUE(shell::IsWithinEjectWindow(stored, plat::UnixNow())) << stored;
}

// The reservation window's media check reaches the format dialogs through the view: the
// medium is formatted only when the confirmation ends with "はい".
TEST_F(DvdMediaTest, TheReservationWindowsFormatRunsThroughTheConfirmationAndFormatDialogs) {
  Optical('D', "");
  std::filesystem::create_directories(path("dvd-D/VIDEO_TS"));
  std::ofstream(path("dvd-D/VIDEO_TS/VTS_01_1.VOB")) << "video";
  Make(true);
  ASSERT_EQ(view_->LoadRecordingSdk(), 0);
  int type = -1;
  ASSERT_EQ(view_->CheckDvdRecordingDrive(kDrive, &type), 1);  // needs formatting
  video::CVideoViewRecorderAccess access(*view_);
  std::vector<std::string> messages;
  for (int button : {IDCANCEL, IDOK}) {
    guide::DvdMediaCheck check(access, kDrive, [&](const std::string& text, const char*, UINT) {
      messages.push_back(text);
      return IDOK;
    });
    bool formatShown = false;
    kit::testing::StartSteps({[&] {
                                  HWND active = GetActiveWindow();
                                  if (!active || active == parent_) return false;
                                  Click(GetDlgItem(active, button));
                                  return true;
                                },
                                [&] {
                                  if (button != IDOK) return true;
                                  if (!StartedProgressDialog()) return false;
                                  formatShown = true;
                                  media::AdvanceTestClockMs(10000);
                                  return true;
                                }});
    const bool waits = check.Begin();
    EXPECT_EQ(waits, button == IDOK);
    EXPECT_EQ(formatShown, button == IDOK);
    EXPECT_EQ(MediumState('D'), button == IDOK ? "formatted " + std::to_string(type) : " ");
    if (waits) {
      EXPECT_FALSE(check.Poll());  // ready at the first look
    }
    check.Finish();
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// The parental password goes to the DVD engine in its own encoding and is compared there;
// a wrong one typed after a right one changes nothing.
TEST_F(DvdMediaTest, TheParentalPasswordIsComparedWithoutBeingHandedOut) {
  Make(true);
  EXPECT_EQ(view_->ParentalPasswordState(), 0);
  EXPECT_EQ(view_->CheckParentalPassword(""), 1);
  ASSERT_EQ(view_->SetParentalPassword("パス12"), 0);
  EXPECT_EQ(view_->ParentalPasswordState(), 1);
  EXPECT_EQ(view_->CheckParentalPassword("パス12"), 1);
  EXPECT_EQ(view_->CheckParentalPassword("パス1"), 0);
  EXPECT_EQ(view_->CheckParentalPassword(""), 0);
  char held[256] = {};
  int level = 0;
  WORD country = 0;
  ASSERT_EQ(view_->GetChildView(CVideoView::kDvd)->GetEngine()->DVD_GetParentalSettings(&level, held, &country), 0);
  EXPECT_STREQ(held, "********");  // the engine says there is one, never what it is
  discs::ParentalPasswordAccess access = view_->ParentalPassword();
  EXPECT_EQ(access.check("パス12"), 1);
  EXPECT_EQ(access.state(), 1);
}

}  // namespace
