// The start of the program on a test machine: in this process (InitInstance, ExitInstance)
// and as the real program in a child process.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/common/app/single_instance.h"
#include "app/common/app/spdif_switch.h"
#include "app/common/app/start_request.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/covers/ring_wnd.h"
#include "app/main_window/covers/splash_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/common/kit/popups/tests/box_answer.h"
#include "app/common/kit/popups/kit_skin.h"
#include "app/main_window/resources/program_resources.h"
#include "app/common/settings/settings_readers.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/framework/doc_view.h"
#include "platform/framework/message_box.h"
#include "platform/fs/ini.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "platform/mixer/memory_mixer.h"
#include "platform/power/power.h"
#include "platform/registry/registry.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/window_fixture.h"
#include "platform/ui/cursor_image.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

extern char** environ;

namespace {

// A program run while this thread answers its messages.
struct SecondStart : plat::testing::WindowTest {
  using WindowTest::RunWhilePumping;
};

class StartTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ::setenv("TARVO_UI_BACKEND", "headless", 1);
    ::setenv("TARVO_POWER", "record", 1);
    MachineRootTest::SetUp();
    plat::ui::SetScreenDriven(true);  // the tests answer the boxes they open
    // A quit left by an earlier test's frame would end a modal loop at once.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  void TearDown() override {
    plat::SetTestClock(std::nullopt);
    plat::ui::SetScreenDriven(false);
    MachineRootTest::TearDown();
  }
  // A machine past its first start; `ring`: a model with the ring window.
  static void MachineSetUp(bool ring = false) {
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_ExecFirst", "1"), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_RingSupport", ring), ERROR_SUCCESS);
  }
  // Handles what is queued; answers whether the program was asked to end.
  static bool Pump() {
    bool quit = false;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        quit = true;
        continue;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    return quit;
  }
  static void Key(UINT vk, bool alt = false) {
    if (alt) plat::ui::InjectKey(VK_MENU, true);
    plat::ui::InjectKey(vk, true);
    plat::ui::InjectKey(vk, false);
    if (alt) plat::ui::InjectKey(VK_MENU, false);
  }
  static HWND Frame() { return FindWindow(shell::kMainWindowName, shell::kMainWindowName); }
  static HWND Ring() { return FindWindow(CRingWnd::kClassName, nullptr); }
  // A point of the ring's shape (its picture has see-through parts).
  static POINT OnTheRing() {
    RECT r{};
    GetWindowRect(Ring(), &r);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (WindowFromPoint({x, y}) == Ring()) return {x, y};
    ADD_FAILURE() << "the ring shows nowhere";
    return {};
  }
  // The started program of a ring model closed once: hidden behind its ring. Its frame.
  static HWND HideBehindTheRing() {
    CSplashBitmapWnd::HideSplashScreen();
    const HWND frame = Frame();
    PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    return frame;
  }
  static std::string PowerRequests() { return plat::testing::ReadFile(plat::power::RecorderFile()); }
};

TEST_F(StartTest, ADamagedMachineHiveIsNamedNotTakenForAFirstRun) {
  const std::string hive = path("hives/machine.db");
  plat::testing::WriteFile(hive, "this is not a database\n");
  CTarvoEPGApp app;
  BOOL started = TRUE;
  std::string err;
  {
    shelltest::BoxAnswer answer;
    testing::internal::CaptureStderr();
    started = app.InitInstance();
    err = testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(started);
  EXPECT_EQ(shelltest::Seen().shown, 1);
  EXPECT_NE(shelltest::Seen().text.find("壊れています"), std::string::npos) << shelltest::Seen().text;
  EXPECT_NE(shelltest::Seen().text.find(hive), std::string::npos) << "says where: " << shelltest::Seen().text;
  EXPECT_EQ(err.find("管理者"), std::string::npos) << "not the first-run message: " << err;
  app.ExitInstance();
  EXPECT_EQ(plat::testing::ReadFile(hive), "this is not a database\n");
}

// A window of the main view that cannot be made ends the start: the half-made main window is
// sized to nothing (not shown behind the message) and the user is told.
TEST_F(StartTest, AViewThatCannotBeMadeEndsTheStartBehindAnEmptyWindow) {
  MachineSetUp();
  CTarvoEPGView::startFault = [](CTarvoEPGView::ContentWindow w) { return w == CTarvoEPGView::ContentWindow::TabBar; };
  CTarvoEPGApp app;
  {
    shelltest::BoxAnswer answer;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.InitInstance());
    testing::internal::GetCapturedStderr();
  }
  CTarvoEPGView::startFault = nullptr;
  EXPECT_EQ(shelltest::Seen().text, "アプリケーションの開始に失敗しました.");
  ASSERT_NE(shelltest::Seen().owner, nullptr);
  const RECT r = shelltest::Seen().ownerRect;
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);
  app.ExitInstance();
  Pump();
}

TEST_F(StartTest, TheProgramFolderBecomesTheCurrentFolder) {
  MachineSetUp();
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(root()));
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(plat::fs::GetCurrentDirectory(), plat::fs::GetProgramFolder());
  app.ExitInstance();
}

// The start wakes the display once; the per-user values are the framework's profile under the
// maker's key; the Fen full-screen request and the large-video answer follow the settings.
TEST_F(StartTest, StartWakesTheDisplayAndAnswersFromTheSettings) {
  MachineSetUp();
  ASSERT_TRUE(settings::WriteUserString(settings::kSection, "m_KeyWord", "ニュース"));
  ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_BigVideoWnd", 1));
  CTarvoEPGApp app;
  EXPECT_FALSE(app.IsBigVideoWindow()) << "no main view yet";
  EXPECT_TRUE(app.m_Services.IsPciBoard());
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(PowerRequests().rfind("display-required\n", 0), 0u) << PowerRequests();
  EXPECT_EQ(app.GetProfileString("Settings", "m_KeyWord"), "ニュース");
  EXPECT_TRUE(app.IsBigVideoWindow());
  struct Case {
    DWORD stored;  // m_FenFullScreen
    int request;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    app.m_FenFullScreenRequest = 0;
    ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_FenFullScreen", c.stored));
    EXPECT_EQ(app.CheckFenFullScreen(), c.request) << c.stored;
    EXPECT_EQ(app.m_FenFullScreenRequest, c.request);
  }
  app.ExitInstance();
}

// User messages go to the frame's error box: owned by the frame, titled with the program's
// name, gone with the frame. The kit draws with the application's skin.
TEST_F(StartTest, TheFramesErrorBoxShowsMessages) {
  MachineSetUp();
  CTarvoEPGApp app;
  EXPECT_EQ(&kit::Skin(), &app.m_Skin);
  ASSERT_TRUE(app.InitInstance());
  CSplashBitmapWnd::HideSplashScreen();
  auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->ShowErrorMessage("録画準備中です.", MB_ICONEXCLAMATION));
  HWND box = frame->m_ErrorMessageDlg.m_hWnd;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetParent(box), frame->m_hWnd);
  EXPECT_EQ(GetWindowTextString(box), CTarvoEPGApp::kAppName);
  EXPECT_EQ(GetWindowTextString(GetDlgItem(box, CErrorMessageDlg::IDC_ERROR_TEXT)), "録画準備中です.");
  app.ExitInstance();
  EXPECT_FALSE(IsWindow(box));
}

// The start mutes the TV sound's line of the sound card (the stand-in card in tests) and
// records it in "quellmix.ini": the setting's line, else "ビデオ".
TEST_F(StartTest, TheStartMutesTheTvSoundLine) {
  struct Case {
    const char* setting;  // m_AudioDeviceTV, null: none stored
    const char* line;     // the source muted
  };
  for (const Case& c : {Case{nullptr, "ビデオ"}, Case{"CD", "CD"}}) {
    SCOPED_TRACE(c.line);
    plat::mixer::UseSystemMixer();
    MachineSetUp();
    if (c.setting) {
      ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_AudioDeviceTV", c.setting),
                ERROR_SUCCESS);
    }
    CTarvoEPGApp app;
    ASSERT_TRUE(app.InitInstance());
    std::vector<std::string> muted;
    const std::vector<plat::mixer::Device> devices = plat::mixer::MixerDevices();
    for (const plat::mixer::Line& source : devices.at(0).destinations.at(0).sources)
      if (!source.controls.empty() && !source.controls[0].values.empty() && source.controls[0].values[0] == 1) {
        muted.push_back(plat::Cp932ToUtf8(source.name));
      }
    EXPECT_EQ(muted, std::vector<std::string>{c.line});
    EXPECT_EQ(plat::Cp932ToUtf8(plat::fs::GetPrivateProfileString("Audio", "UnMute Device", "", "quellmix.ini", 127)),
              c.line);
    app.ExitInstance();
  }
}

// A start by another user while this user's instance holds the mutex: the mutex cannot be
// opened, so no hand-over; the start says that another user runs the program.
TEST_F(StartTest, AnotherUsersStartSaysThatTheProgramRuns) {
  const auto other = OtherUserOrNone();
  if (!other) GTEST_SKIP() << "needs root and the user nobody";
  MachineSetUp();
  shell::InstanceMutex running;  // this user's instance
  ASSERT_EQ(running.Claim(), shell::InstanceClaim::Owned);
  const std::string err = path("stderr.txt");  // the other user's log
  plat::testing::WriteFile(err, "");
  ::chmod(err.c_str(), 0666);
  // The real program in a process of its own (a forked copy would share this process's mutex).
  const std::string exe = BuildDir() + "/bin/TarvoFenView";
  plat::testing::WriteFile(path("lsan.supp"), "leak:libfontconfig\n");
  ::chmod(path("lsan.supp").c_str(), 0644);
  const std::string lsan = "LSAN_OPTIONS=suppressions=" + path("lsan.supp");
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!BecomeUser(*other)) ::_exit(99);
    if (!::freopen(err.c_str(), "w", stderr)) ::_exit(98);
    ::putenv(const_cast<char*>(lsan.c_str()));
    ::execl(exe.c_str(), "TarvoFenView", static_cast<char*>(nullptr));
    ::_exit(97);
  }
  ASSERT_GT(pid, 0);
  // The other user's program shows its box on a screen of its own, out of this test's reach
  // (nobody at it: the box answers at once and notes so); its log says what the box says.
  // Waits for its end.
  const std::string said = "TarvoFenView: すでに他のユーザーがアプリケーションを起動しています.";
  int status = 0;
  bool ended = false;
  UINT_PTR tick = SetTimer(nullptr, 0, 20, nullptr);
  plat::ui::RunModalLoop([&] { return ended = waitpid(pid, &status, WNOHANG) == pid; });
  KillTimer(nullptr, tick);
  if (!ended) {
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  const std::string log = plat::testing::ReadFile(err);
  EXPECT_NE(log.find(said), std::string::npos) << log;
  int messages = 0;  // the box's own note of a message aside
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    messages += line.starts_with("TarvoFenView: ") && !line.starts_with("TarvoFenView: message box ");
  EXPECT_EQ(messages, 1) << "one message only: " << log;
  EXPECT_EQ(FindWindow(shell::kMainWindowName, shell::kMainWindowName), nullptr) << "no frame of the other user";
}

// The S/PDIF and tuner-board steps of the start need the video view. Without one (here the
// step asked again without it) the outside player's S/PDIF value is neither switched nor
// written at the end, and the flags stay as they were.
TEST_F(StartTest, WithoutAVideoViewTheSpdifValueIsLeftAlone) {
  MachineSetUp();
  // This user administers the machine: a switch would be written.
  plat::testing::WriteFile(path("admin-group"), std::string(getgrgid(getgid())->gr_name) + "\n");
  using namespace std::string_literals;
  const std::string before = "2\0"s;
  {
    plat::RegKey key;
    ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, shell::kSpdifPlayerKey), ERROR_SUCCESS);
    ASSERT_EQ(plat::RegSetValueEx(key.get(), shell::kSpdifPlayerValue, REG_SZ, before.data(), DWORD(before.size())),
              ERROR_SUCCESS);
  }
  ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_SPDIFSupport", 0), ERROR_SUCCESS);
  auto stored = [] {
    std::string value;
    plat::RegReadString(HKEY_LOCAL_MACHINE, shell::kSpdifPlayerKey, shell::kSpdifPlayerValue, &value);
    return value;
  };
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  app.m_Spdif = shell::SpdifState{};
  app.m_Services.SetPciBoard(false);
  app.TakeVideoViewFacts(nullptr);
  EXPECT_EQ(stored(), "2") << "switched";
  EXPECT_EQ(app.m_Spdif.known, 0);
  EXPECT_EQ(app.m_Spdif.switched, 0);
  EXPECT_EQ(app.m_Spdif.value, 1);
  EXPECT_FALSE(app.m_Services.IsPciBoard());
  app.ExitInstance();
  EXPECT_EQ(stored(), "2");
}

// With the video view: its DVD engine plays by itself (type 1), so the player's value stays
// as it is and the machine's m_SPDIFSupport, when present, is the S/PDIF value; the tuner
// board is the main TV pane's (a PCI board here).
TEST_F(StartTest, WithTheVideoViewTheSpdifValueFollowsItsDvdEngine) {
  struct Case {
    int machineValue;  // m_SPDIFSupport; -1 absent
    int known, value;
  } cases[] = {{-1, 0, 1}, {0, 1, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machineValue);
    MachineSetUp();
    plat::testing::WriteFile(path("admin-group"), std::string(getgrgid(getgid())->gr_name) + "\n");
    ASSERT_EQ(plat::RegWriteString(HKEY_LOCAL_MACHINE, shell::kSpdifPlayerKey, shell::kSpdifPlayerValue, "2"),
              ERROR_SUCCESS);
    if (c.machineValue >= 0) {
      ASSERT_EQ(plat::RegWriteDword(HKEY_LOCAL_MACHINE, settings::kMachineKey, "m_SPDIFSupport", c.machineValue),
                ERROR_SUCCESS);
    }
    CTarvoEPGApp app;
    app.m_Services.SetPciBoard(false);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.m_pView->VideoView(), nullptr);
    EXPECT_EQ(app.m_Spdif.known, c.known);
    EXPECT_EQ(app.m_Spdif.value, c.value);
    EXPECT_EQ(app.m_Spdif.switched, 0);
    EXPECT_TRUE(app.m_Services.IsPciBoard());
    app.ExitInstance();
    std::string value;
    plat::RegReadString(HKEY_LOCAL_MACHINE, shell::kSpdifPlayerKey, shell::kSpdifPlayerValue, &value);
    EXPECT_EQ(value, "2");
    plat::RegKey machine;
    ASSERT_EQ(machine.create(HKEY_LOCAL_MACHINE, settings::kMachineKey), ERROR_SUCCESS);
    plat::RegDeleteValue(machine.get(), "m_SPDIFSupport");
  }
}

// Alt+F4 on a ring model hides the frame behind the ring, also with the view focused; Alt+F4 on
// the ring ends the program.
TEST_F(StartTest, AltF4TwiceOnARingModelEndsTheProgram) {
  for (bool viewFocused : {false, true}) {
    SCOPED_TRACE(viewFocused ? "view focused" : "frame focused");
    MachineSetUp(true);
    CTarvoEPGApp app;
    ASSERT_TRUE(app.InitInstance());
    CSplashBitmapWnd::HideSplashScreen();
    const HWND frame = Frame();
    ASSERT_NE(frame, nullptr);
    SetActiveWindow(frame);
    if (viewFocused) {
      const HWND view = GetDlgItem(frame, AFX_IDW_PANE_FIRST);
      ASSERT_NE(view, nullptr);
      SetFocus(view);
      ASSERT_EQ(GetFocus(), view);
    }
    Key(VK_F4, true);
    EXPECT_FALSE(Pump());
    ASSERT_NE(Ring(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Ring()));
    EXPECT_FALSE(IsWindowVisible(frame));
    SetActiveWindow(Ring());
    Key(VK_F4, true);
    EXPECT_TRUE(Pump()) << "the program ends";
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(Ring(), nullptr);
    app.ExitInstance();
  }
}

// The ring belongs to the frame (its owner, control id 'RING'), yet stays up while the frame
// hides (TheRingsMenuRestoresOrEnds: its menu still ends the program).
TEST_F(StartTest, TheRingIsTheFramesOwnedWindow) {
  MachineSetUp(true);
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  const HWND frame = HideBehindTheRing();
  const HWND ring = Ring();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(GetWindow(ring, GW_OWNER), frame);
  EXPECT_EQ(GetWindowLongPtr(ring, GWL_ID), 0x52494E47);
  EXPECT_FALSE(GetWindowLong(ring, GWL_STYLE) & WS_CHILD) << "a child would hide with the frame";
  EXPECT_TRUE(IsWindowVisible(ring));
  EXPECT_FALSE(IsWindowVisible(frame));
  DestroyWindow(frame);
  EXPECT_EQ(Ring(), nullptr) << "the frame's end takes the ring with it";
  app.ExitInstance();
}

// A second start asking for a screen brings back the frame hidden behind the ring.
TEST_F(StartTest, ASecondStartBringsBackTheFrameFromBehindTheRing) {
  MachineSetUp(true);
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  const HWND frame = HideBehindTheRing();
  ASSERT_NE(Ring(), nullptr);
  ASSERT_FALSE(IsWindowVisible(frame));
  plat::testing::WriteFile(path("lsan.supp"), "leak:libfontconfig\n");
  ::setenv("LSAN_OPTIONS", ("suppressions=" + path("lsan.supp")).c_str(), 1);
  const int code = SecondStart::RunWhilePumping({BuildDir() + "/bin/TarvoFenView", "TV"});
  ::unsetenv("LSAN_OPTIONS");
  EXPECT_EQ(code, 0);
  Pump();
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_EQ(Ring(), nullptr);
  app.ExitInstance();
}

// A design change replaces the view's brushes: the layer's erase for the view's class never uses
// a freed one, and the view erases in the new design's colour 1.
TEST_F(StartTest, AfterADesignChangeTheViewErasesInTheNewColour) {
  MachineSetUp();
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  CSplashBitmapWnd::HideSplashScreen();
  ASSERT_NE(app.m_pView, nullptr);
  const HWND view = app.m_pView->m_hWnd;
  constexpr COLORREF kSentinel = RGB(1, 2, 3), kDesign = RGB(0x12, 0x34, 0x56);
  // As the designs do, either colour may be left out (the reservation list asks for one).
  app.m_Skin.pfnGetTarvoColorForBackground = [](TarvoWindow, COLORREF* c1, COLORREF* c2) -> BOOL {
    if (c1) *c1 = kDesign;
    if (c2) *c2 = RGB(0x65, 0x43, 0x21);
    return TRUE;
  };
  app.m_Skin.applyLayout(0);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(4, 4);
  HGDIOBJ old = SelectObject(dc, bmp);
  HBRUSH sentinel = CreateSolidBrush(kSentinel);
  const RECT all{0, 0, 4, 4};
  FillRect(dc, &all, sentinel);
  // The layer's erase with the class brush: none, or one that paints the design.
  if (DefWindowProc(view, WM_ERASEBKGND, WPARAM(dc), 0)) {
    EXPECT_EQ(GetPixel(dc, 1, 1), kDesign);
  }
  FillRect(dc, &all, sentinel);
  EXPECT_TRUE(SendMessage(view, WM_ERASEBKGND, WPARAM(dc), 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), kDesign);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteObject(sentinel);
  DeleteDC(dc);
  app.ExitInstance();
}

// The frame's screen modes: only 0-5 are taken; the frame covers the screen in every mode and
// lays the main view out over its client area; a request's large-video layout.
TEST_F(StartTest, TheFrameTakesModesAndRequestLayouts) {
  MachineSetUp();
  plat::res::SetProgramResources(&shell::ProgramResources());
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  CSplashBitmapWnd::HideSplashScreen();
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  // The program's icon on the desktop: the television of icon 128.
  const gfx::Canvas icon = plat::ui::GetWindowIcon(frame->m_hWnd);
  EXPECT_EQ(icon.width(), 32);
  EXPECT_EQ(icon.height(), 32);
  ASSERT_NE(app.m_pView, nullptr);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  struct ModeCase {
    int mode;
    bool taken;  // else the current mode stays
  };
  for (const ModeCase c : {ModeCase{1, true}, {-1, false}, {6, false}, {4, true}, {0, true}, {5, true}}) {
    SCOPED_TRACE(c.mode);
    MoveWindow(frame->m_hWnd, 10, 10, 300, 200, TRUE);  // the mode's size must win again
    const int before = frame->m_CurrentMode;
    frame->SetLayout(c.mode);
    EXPECT_EQ(frame->m_CurrentMode, c.taken ? c.mode : before);
    if (!c.taken) continue;
    RECT r{}, client{}, view{};
    GetWindowRect(frame->m_hWnd, &r);
    EXPECT_EQ(r, screen);
    GetClientRect(frame->m_hWnd, &client);
    GetClientRect(app.m_pView->m_hWnd, &view);
    EXPECT_EQ(view, client);
  }
  struct RequestCase {
    int request, before, after;
  };
  for (const RequestCase c : {RequestCase{0, 0, 1}, {1, 1, 0}, {2, 0, 1}, {4, 1, 0}, {5, 1, 1}, {3, 0, 0}}) {
    app.m_pView->m_BigVideoWnd = c.before;
    frame->ApplyRequestLayout(c.request);
    EXPECT_EQ(app.m_pView->m_BigVideoWnd, c.after) << "request " << c.request;
    EXPECT_EQ(app.IsBigVideoWindow(), c.after != 0);
    // The tab bar: the guide for TV requests, the library for the library's.
    if (c.request == 0 || c.request == 1 || c.request == 4) {
      ASSERT_NE(app.m_pView->m_pModeBarWnd, nullptr);
      EXPECT_EQ(app.m_pView->m_pModeBarWnd->GetCurrentTab(), c.request == 4 ? 2 : 1) << "request " << c.request;
    }
  }
  app.ExitInstance();
  plat::res::SetProgramResources(nullptr);
}

// After the settings changed the guide takes the keyword, display attributes and font size
// again; a new font size rebuilds the table in the size's column width.
TEST_F(StartTest, RefreshingTheGuideAfterSettingsRereadsThem) {
  MachineSetUp();
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(app.m_FontSize, 2);
  ASSERT_TRUE(settings::WriteUserString(settings::kSection, "m_KeyWord", "映画"));
  ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_DisplayAttrib", 250));
  ASSERT_TRUE(settings::WriteUserDword(settings::kSection, "m_FontSize", 0));
  frame->RefreshGuide(0);
  EXPECT_EQ(app.m_KeyWord, "映画");
  EXPECT_EQ(app.m_pDoc->m_EpgTable.searchKeyword, "映画");
  EXPECT_EQ(app.m_DisplayAttrib, 250);
  EXPECT_EQ(app.m_FontSize, 0);
  EXPECT_EQ(app.m_pDoc->m_ChannelColumnWidth, 176) << "rebuilt for font size 0";
  // The keyword cleared in the performer colouring: no programme stays marked as a hit.
  guide::CEpgTable& table = app.m_pDoc->m_EpgTable;
  guide::CEpgScanRecord record;
  record.date = "20261217";
  record.stationName = "ＮＨＫ総合";
  record.stationKey = "NHK1";
  auto programme = std::make_unique<guide::CEpgProgram>();
  programme->start = "2000";
  programme->end = "2100";
  programme->startHour = 20;
  programme->text = "映画の夜";
  programme->words = {"映画"};
  guide::CEpgProgram& marked = *table.AddProgram(record, std::move(programme));
  table.PlaceInHourSlots(record.date, record.stationName, &marked);
  table.GetDayAt(0)->ComputeSpan();
  table.RetimeHourSlots();
  table.MarkKeywordHits("映画");
  ASSERT_EQ(marked.hit, 1);  // a hit of the keyword before
  ASSERT_TRUE(settings::WriteUserString(settings::kSection, "m_KeyWord", ""));
  frame->RefreshGuide(0);
  EXPECT_EQ(app.m_pDoc->m_EpgTable.searchKeyword, "");
  EXPECT_EQ(marked.hit, 0);
  app.ExitInstance();
}

// The outside EPG client's window, found by its title, is asked to close.
TEST_F(StartTest, TheOutsideEpgClientIsAskedToClose) {
  static int closes;
  closes = 0;
  WNDCLASS wc;
  wc.lpszClassName = "EpgClientStandIn";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CLOSE) ++closes;
    return m == WM_CLOSE ? 0 : DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  CMainFrame::CloseEpgClientWindow();  // none open: nothing happens
  HWND client =
      CreateWindowEx(0, "EpgClientStandIn", CMainFrame::kEpgClientTitle, WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
  ASSERT_NE(client, nullptr);
  CMainFrame::CloseEpgClientWindow();
  EXPECT_EQ(closes, 1);
  DestroyWindow(client);
}

// A right click on the ring offers "元に戻す" (the frame comes back and the display is woken)
// and "終了" (the program ends).
// Over the ring the pointer is the program's own hand cursor 101, with its hot spot at the tip.
TEST_F(StartTest, TheRingShowsTheProgramsHandCursor) {
  plat::res::SetProgramResources(&shell::ProgramResources());
  MachineSetUp(true);
  {
    CTarvoEPGApp app;
    ASSERT_TRUE(app.InitInstance());
    CSplashBitmapWnd::HideSplashScreen();
    PostMessage(Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    ASSERT_NE(Ring(), nullptr);
    plat::ui::InjectMouseMove(OnTheRing());
    Pump();
    int module = 0;
    const HCURSOR hand = LoadCursor(&module, HCURSOR(shell::kHandCursorId));
    ASSERT_NE(hand, 0u);
    EXPECT_EQ(CRingWnd::kCursorId, shell::kHandCursorId);
    HCURSOR shown = 0;
    ASSERT_TRUE(plat::ui::ScreenCursor(&shown));
    EXPECT_EQ(shown, hand);
    const plat::ui::CursorImage* image = plat::ui::CursorImageOf(hand);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels.width(), 32);
    EXPECT_EQ(image->pixels.height(), 32);
    EXPECT_EQ(image->hotSpot.x, 0);
    EXPECT_EQ(image->hotSpot.y, 0);
    EXPECT_NE(image->pixels.at(0, 0) >> 24, 0u) << "the tip is drawn";
    EXPECT_EQ(image->pixels.at(31, 0) >> 24, 0u) << "beside the finger is see-through";
    EXPECT_NE(plat::res::FindIcon(shell::kProgramIconId), nullptr) << "the program icon";
    app.ExitInstance();
  }
  plat::res::SetProgramResources(nullptr);
}

TEST_F(StartTest, TheRingsMenuRestoresOrEnds) {
  struct Case {
    int downs;  // arrow presses to the item
    bool ends;
  } cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downs);
    MachineSetUp(true);
    CTarvoEPGApp app;
    ASSERT_TRUE(app.InitInstance());
    const HWND frame = HideBehindTheRing();
    ASSERT_NE(Ring(), nullptr);
    const SHORT shiftBefore = GetKeyState(VK_SHIFT) & 1;
    const std::string requestsBefore = PowerRequests();
    // The menu runs its own loop: the timer chooses the item once it is up.
    static int downs;
    downs = c.downs;
    UINT_PTR chooser = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      for (int i = 0; i < downs; ++i) Key(VK_DOWN);
      Key(VK_RETURN);
    });
    const POINT at = OnTheRing();
    plat::ui::InjectMouseButton(WM_RBUTTONDOWN, at, true);
    plat::ui::InjectMouseButton(WM_RBUTTONDOWN, at, false);
    const bool ended = Pump();
    KillTimer(nullptr, chooser);
    EXPECT_EQ(Ring(), nullptr);
    EXPECT_EQ(ended, c.ends);
    if (c.ends) {
      EXPECT_FALSE(IsWindow(frame));
    } else {
      EXPECT_TRUE(IsWindowVisible(frame));
      EXPECT_NE(GetKeyState(VK_SHIFT) & 1, shiftBefore) << "a press of Shift wakes a screen saver";
      EXPECT_EQ(PowerRequests(), requestsBefore + "display-required\n");
      DestroyWindow(frame);
      Pump();
    }
    app.ExitInstance();
  }
}

// The demo machine's user has a design for each time of day; the frame's timer switches to
// the night design at 18:00 without any input.
TEST_F(StartTest, TheDemoMachineSwitchesDesignsAtTheirTimes) {
  const std::string script = BuildDir() + "/bin/make-demo-machine '" + root() + "' >/dev/null";
  ASSERT_EQ(std::system(script.c_str()), 0);
  MachineSetUp(true);
  plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 5, 1, 17, 59, 30)));
  CTarvoEPGApp app;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(plat::fs::FileNameOf(app.m_Skin.LoadedPath()), "TarvoRes00.DLL");
  const HWND frame = Frame();
  plat::SetTestClock(plat::UnixFromLocalTime(plat::MakeSystemTime(2024, 5, 1, 18, 0, 0)));
  SendMessage(frame, WM_TIMER, CMainFrame::kKeepAwakeTimer, 0);
  EXPECT_EQ(plat::fs::FileNameOf(app.m_Skin.LoadedPath()), "TarvoRes01.DLL");
  EXPECT_TRUE(KillTimer(frame, CMainFrame::kKeepAwakeTimer)) << "the timer runs from the start on";
  app.ExitInstance();
}

// The real program, started by a relative name from another folder, ended by WM_CLOSE.
TEST_F(StartTest, TheProgramStoresItsAbsolutePathAndEndsOnClose) {
  MachineSetUp();
  const std::string exe = BuildDir() + "/bin/TarvoFenView";
  char name[] = "TarvoFenView";
  char* argv[] = {name, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, root().c_str());
  // The font library's caches live as long as the process (as in this test program).
  plat::testing::WriteFile(path("lsan.supp"), "leak:libfontconfig\n");
  ::setenv("LSAN_OPTIONS", ("suppressions=" + path("lsan.supp")).c_str(), 1);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  ::unsetenv("LSAN_OPTIONS");
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);

  // Waits for the frame (or the end of the child), at most about a minute of ticks.
  int status = 0;
  bool ended = false;
  HWND frame = nullptr;
  UINT_PTR tick = SetTimer(nullptr, 0, 20, nullptr);
  int ticks = 0;
  plat::ui::RunModalLoop([&] {
    if (waitpid(pid, &status, WNOHANG) == pid) return ended = true;
    frame = FindWindow(shell::kMainWindowName, shell::kMainWindowName);
    return frame != nullptr || ++ticks > 3000;
  });
  ASSERT_FALSE(ended) << "the program ended at its start";
  if (!frame) {
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "no frame";
  }
  PostMessage(frame, WM_CLOSE, 0, 0);
  ticks = 0;
  plat::ui::RunModalLoop([&] { return waitpid(pid, &status, WNOHANG) == pid ? (ended = true) : ++ticks > 3000; });
  KillTimer(nullptr, tick);
  if (!ended) {
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the program did not end on WM_CLOSE";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string stored;
  ASSERT_TRUE(
      plat::RegReadString(HKEY_CURRENT_USER, "Software\\MORVANE\\TarvoFenView\\Settings", "m_APFullName", &stored));
  EXPECT_EQ(stored, exe);
}

}  // namespace
