#include "app/main_window/frame/tarvo_epg_app.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/screens/guide/model/epg_folders.h"
#include "app/common/app/eject_window.h"
#include "app/common/app/first_run.h"
#include "app/main_window/covers/splash_wnd.h"
#include "app/main_window/frame/channel_host.h"
#include "app/screens/video/channels/channel_list_dlg.h"
#include "app/screens/video/dvd/chapter_list_dlg.h"
#include "app/screens/library/views/list_page/library_list_dlg.h"
#include "app/main_window/frame/main_frame.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/common/kit/popups/kit_skin.h"
#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/view/video_view.h"
#include "platform/base/time.h"
#include "platform/framework/message_box.h"
#include "platform/fs/paths.h"
#include "platform/power/power.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/resources/load_scope.h"

namespace {

CTarvoEPGApp* gApp = nullptr;

constexpr const char* kOtherUserRuns = "すでに他のユーザーがアプリケーションを起動しています.";
constexpr const char* kFirstRunNeedsAdmin = "1回目の起動時は「コンピュータの管理者」の\nアカウントで実行してください.";
constexpr const char* kStoreDamaged = "設定の保存ファイルが壊れています.\n";
constexpr const char* kSpdifFailed = "SPDIFの設定に失敗しました.";
constexpr const char* kStartFailed = "アプリケーションの開始に失敗しました.";

int MinuteOfDayNow() {
  const SYSTEMTIME now = plat::GetLocalTime();
  return now.wHour * 60 + now.wMinute;
}

// The file of the machine hive when it cannot be read (it then reads as empty); "" otherwise.
std::string DamagedMachineHive() {
  plat::RegKey key;
  return key.open(HKEY_LOCAL_MACHINE, settings::kMachineKey) == ERROR_BADDB ? plat::RegHiveFile(HKEY_LOCAL_MACHINE)
                                                                            : std::string();
}

std::string UserString(const char* name, const char* def = "") {
  return settings::GetRegString(nullptr, settings::kSection, name, def);
}
int UserInt(const char* name, int def) {
  return static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, name, static_cast<DWORD>(def)));
}

}  // namespace

CTarvoEPGApp* TarvoApp() { return gApp; }

const char* const CTarvoEPGApp::kAppName = "TarvoFenView";
const char* const CTarvoEPGApp::kRegistryKey = "MORVANE";

CTarvoEPGApp::CTarvoEPGApp() : CWinApp(kAppName) {
  gApp = this;
  kit::BindSkin(&m_Skin);
  video::SetProgramChannelHost(&video::ProgramChannelHost());
  SetContentHost(this);
  guide::SetChannelPageMaker([](CWnd* owner) -> std::unique_ptr<CChannelPage> { return std::make_unique<CChannelListDlg>(owner); });
  guide::SetChapterPageMaker([](CWnd* owner) -> std::unique_ptr<CChapterPage> { return std::make_unique<CChapterListDlg>(owner); });
  // The TV-out button as this object answers; the add-to-DVD button when a disc-authoring
  // program is there.
  guide::SetLibraryPageMaker(
      [this](CWnd* owner) -> std::unique_ptr<CListPanelDlg> { return std::make_unique<CLibraryListDlg>(owner, *this); });
}

CTarvoEPGApp::~CTarvoEPGApp() {
  // The frame's end still reaches this object; the template's document goes with the base.
  CloseMainFrame();
  // The document goes with the template, after this object.
  if (auto* doc = template_ ? dynamic_cast<CTarvoEPGDoc*>(template_->GetDocument()) : nullptr) doc->m_pApp = nullptr;
  settings::SetServices(nullptr);
  if (gApp == this) {
    gApp = nullptr;
    video::SetProgramChannelHost(nullptr);
    SetContentHost(nullptr);
    guide::SetChannelPageMaker(nullptr);
    guide::SetChapterPageMaker(nullptr);
    guide::SetLibraryPageMaker(nullptr);
  }
  if (&kit::Skin() == &m_Skin) kit::BindSkin(nullptr);
}

bool CTarvoEPGApp::IsTvOutAvailable() const {
  CVideoView* video = m_pView ? m_pView->VideoView() : nullptr;
  return m_pView && m_pView->LibraryView() && video && video->IsTvOutAvailable();
}

void CTarvoEPGApp::Remember(const guide::RememberedCell& cell) {
  m_Time = cell.minute;
  m_Channel = cell.column;
  m_ChannelName = cell.name;
}

bool CTarvoEPGApp::MultiLayout() const { return m_pView && m_pView->m_MultLayout != 0; }

const CTarvoEPGDoc* CTarvoEPGApp::Document() const {
  if (m_pDoc) return m_pDoc;
  // The start tasks run inside the template's open, before the application takes the document.
  return m_pView ? dynamic_cast<const CTarvoEPGDoc*>(m_pView->GetDocument()) : nullptr;
}

guide::GuideCellMetrics CTarvoEPGApp::CellMetrics() const {
  return m_CellMetrics[m_FontSize >= 0 && m_FontSize <= 2 ? m_FontSize : 2];
}

void CTarvoEPGApp::ShowMessage(const std::string& text) const {
  std::fprintf(stderr, "%s: %s\n", kAppName, text.c_str());
  // Owned by the frame while it is there.
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

BOOL CTarvoEPGApp::InitInstance() {
  // The start reads some thousand settings: one snapshot of each hive, not a transaction per
  // read. The first run lets go of it while the channel set-up, which writes settings, runs.
  std::optional<plat::RegReadScope> reads(std::in_place);
  // And some hundred skin images: the override folder looked at once, their pages handed back
  // once.
  const plat::res::ImageLoadScope images;
  // A start wakes the display once, as a key press would.
  plat::power::RequestDisplay();
  settings::SetServices(&m_Services);
  CSplashBitmapWnd::EnableSplashScreen(true);
  SetRegistryKey(kRegistryKey);
  // The program folder is the current folder: relative names in the settings are found there.
  std::string folder;
  if (settings::GetProgramFolder(folder) && !folder.empty()) plat::fs::SetCurrentDirectory(folder);
  m_Services.LoadBiosValues();
  m_Model = shell::ReadModelFlags();

  // The design for the time of day, before any window (the record reads the settings as it is made).
  const settings::CSettingDlg record;
  m_Skin.folder = folder;
  m_Skin.showMessage = [this](const std::string& text) { ShowMessage(text); };
  if (!m_Skin.SelectDesign(record, MinuteOfDayNow())) return FALSE;

  const std::vector<std::string> args = plat::GetCommandLineArgs();
  m_Request = shell::ReadCommandLine(args);
  if (shell::InstanceMutex::AnotherInstanceRuns()) {
    if (auto handOff = shell::DecideHandOff(m_Request, args.size() > 1, m_Model)) shell::PostHandOff(*handOff);
    return FALSE;
  }
  if (m_Request.dvdAudio) return FALSE;
  if (shell::IsWithinEjectWindow(UserString("m_FEETime"), plat::UnixNow())) return FALSE;
  switch (instance_.Claim()) {
    case shell::InstanceClaim::Owned: break;
    case shell::InstanceClaim::RunningHere:  // started at the same moment as another
      if (auto handOff = shell::DecideHandOff(m_Request, args.size() > 1, m_Model)) shell::PostHandOff(*handOff);
      return FALSE;
    case shell::InstanceClaim::OtherUser:
      if (!m_Request.recordSwitch) ShowMessage(kOtherUserRuns);
      return FALSE;
    case shell::InstanceClaim::Unusable:
      if (!m_Request.recordSwitch) ShowMessage(instance_.Problem());
      return FALSE;
  }

  if (settings::GetRegString(settings::kMachineKey, settings::kSection, "m_ExecFirst") != "1") {
    // Not a first run: the machine's settings are there but cannot be read.
    if (const std::string hive = DamagedMachineHive(); !hive.empty()) {
      ShowMessage(kStoreDamaged + hive);
      return FALSE;
    }
    reads.reset();
    shell::FirstRunEnv env;
    env.canWriteMachineKey = [] { return settings::IsSettingsKeyWritable() != FALSE; };
    env.runChannelSetup = [this] { RunChannelSetup(); };
    env.sharedDataFolder = settings::RemoveTrailingBackslash(m_Services.GetSharedDataFolder());
    if (!folder.empty()) env.programPath = plat::FindProgram("TarvoFenView");
    env.ringSupported = m_Model.ring;
    if (shell::RunFirstRun(env) == shell::FirstRunResult::NoMachineAccess) {
      ShowMessage(kFirstRunNeedsAdmin);
      return FALSE;
    }
    reads.emplace();
  }
  m_ChannelTable.Load(chtable::GetChannelTablePath());

  m_KeyWord = UserString("m_KeyWord");
  m_DisplayAttrib = UserInt("m_DisplayAttrib", 248);
  m_FontSize = UserInt("m_FontSize", 2);
  m_Channel = UserInt("m_Channel", 0);
  m_Time = UserInt("m_Time", 720);
  m_Services.TestMachineKeyWritable();
  m_VCDSupport = settings::GetRegDword(settings::kMachineKey, nullptr, "m_VCDSupport", 0) != 0;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  m_Services.ReadDisplayAspect(cx, cy);
  m_Services.ComputeUiScale(cx, cy);

  // The document, the frame and the main view, made by the template; the view's initial
  // update runs the frame's start tasks.
  m_FirstLibraryEntry = 1;
  if (!OpenMainDocument() || m_ViewCreationFailed) {
    if (m_ViewCreationFailed) {
      // The half-made window does not show behind the message.
      if (m_pMainWnd && m_pMainWnd->m_hWnd)
        ::SetWindowPos(m_pMainWnd->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      ShowMessage(kStartFailed);
    }
    return FALSE;
  }
  const HWND mainWindow = m_pMainWnd->m_hWnd;
  m_Skin.applyLayout = [this](int layout) {
    if (m_pView) m_pView->ApplyLayout(layout);
  };
  if (m_Model.ring && m_Request.startedAtLogon) PostMessage(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  else ShowWindow(mainWindow, SW_SHOW);
  TakeVideoViewFacts(m_pView ? m_pView->VideoView() : nullptr);
  m_StartFinished = 1;
  return TRUE;
}

int CTarvoEPGApp::ExitInstance() {
  if (m_StartFinished) {
    if (!shell::RestoreSpdifAtExit(m_Spdif)) ShowMessage(kSpdifFailed);
    if (m_pDoc) m_KeyWord = m_pDoc->m_EpgTable.searchKeyword;
    settings::WriteUserString(settings::kSection, "m_KeyWord", m_KeyWord);
    settings::WriteUserDword(settings::kSection, "m_DisplayAttrib", static_cast<DWORD>(m_DisplayAttrib));
    settings::WriteUserDword(settings::kSection, "m_FontSize", static_cast<DWORD>(m_FontSize));
    settings::WriteUserDword(settings::kSection, "m_Channel", static_cast<DWORD>(m_Channel));
    settings::WriteUserDword(settings::kSection, "m_Time", static_cast<DWORD>(m_Time));
  }
  fade_.EndFade();
  CloseMainFrame();
  instance_.Release();
  m_Skin.Free();
  return 0;
}

namespace {

// The guide's document is made with the application as its host.
class CGuideDocTemplate : public CSingleDocTemplate {
 public:
  CGuideDocTemplate(UINT id, guide::GuideHost& host)
      : CSingleDocTemplate(id, RUNTIME_CLASS(CTarvoEPGDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTarvoEPGView)),
        host_(host) {}

 protected:
  std::unique_ptr<CDocument> CreateNewDocument() override { return std::make_unique<CTarvoEPGDoc>(&host_); }

 private:
  guide::GuideHost& host_;
};

}  // namespace

bool CTarvoEPGApp::OpenMainDocument() {
  if (!template_) {
    auto t = std::make_unique<CGuideDocTemplate>(kDocTemplateId, *this);
    template_ = t.get();
    AddDocTemplate(std::move(t));
  }
  // Shown by the start, or hidden behind the ring window at once.
  m_pDoc = static_cast<CTarvoEPGDoc*>(template_->OpenDocumentFile(nullptr, FALSE));
  return m_pDoc != nullptr && m_pMainWnd != nullptr;
}

CMainFrame* CTarvoEPGApp::MainFrame() const {
  return template_ ? static_cast<CMainFrame*>(template_->GetFrame()) : nullptr;
}

void CTarvoEPGApp::CloseMainFrame() {
  if (CMainFrame* frame = MainFrame()) frame->DestroyWindow();
  m_pMainWnd = nullptr;
}

BOOL CTarvoEPGApp::OnIdle(LONG count) {
  if (CWinApp::OnIdle(count)) return TRUE;
  // One phase of a staged screen-mode change per idle period.
  if (m_ModeChangeStep != 0 && count == 1) {
    CVideoView* video = m_pView ? m_pView->VideoView() : nullptr;
    if (!video || !video->m_hWnd) return FALSE;
    video->RunIdleModeStep();
    return TRUE;
  }
  CheckDesign();
  return FALSE;
}

int CTarvoEPGApp::CheckFenFullScreen() {
  const settings::CSettingDlg record;
  if (record.m_FenFullScreen) m_FenFullScreenRequest = 1;
  return m_FenFullScreenRequest;
}

HBITMAP CTarvoEPGApp::LoadSkinBitmap(const char* name) const {
  HBITMAP bitmap = nullptr;
  if (m_Skin.pfnLoadTarvoResource && !m_Skin.pfnLoadTarvoResource(&bitmap, name)) return nullptr;
  return bitmap;
}

void CTarvoEPGApp::GetVideoColours(COLORREF* background, COLORREF* text) const {
  COLORREF third = 0;
  *background = RGB(0, 0, 0);
  *text = RGB(255, 255, 255);
  if (m_Skin.pfnGetTarvoColorForVideo) m_Skin.pfnGetTarvoColorForVideo(GetDesktopWindow(), background, text, &third);
}

void CTarvoEPGApp::TakeVideoViewFacts(const CVideoView* video) {
  if (!video) return;
  m_Services.SetPciBoard(video->IsPciBoard() != FALSE);
  // The outside player's S/PDIF follows the DVD engine the video view has.
  m_Spdif = shell::SwitchSpdifAtStart(video->LacksDvdEngine() ? shell::kNoDvdPane : 1);
}

BOOL CTarvoEPGApp::IsBigVideoWindow() const { return m_pView && m_pView->m_BigVideoWnd ? TRUE : FALSE; }

void CTarvoEPGApp::CheckDesign() {
  // A design change makes the view's windows anew; a dialog's caller may hold one of them
  // (the reservation list, the sleep timer) until its loop ends. The idle check after the
  // loop makes the change. The search for a dialog's loop walks the thread's windows: it is
  // made only when a change is due, not after every burst of messages.
  const CMainFrame* frame = MainFrame();
  const int minute = MinuteOfDayNow();
  if (!m_pView || !m_Skin.DesignChangeDue(minute) || (frame && frame->ModalLoopRuns())) return;
  m_Skin.CheckDesign(minute);
}

BOOL CTarvoEPGApp::PreTranslateMessage(MSG* msg) {
  if (CSplashBitmapWnd::PreTranslateAppMessage(msg)) return TRUE;
  if (msg->message == WM_DEVICECHANGE) {
    CMainFrame* frame = MainFrame();
    if (frame && frame->m_hWnd) frame->OnDeviceChange(msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CWinApp::PreTranslateMessage(msg);
}

std::string CTarvoEPGApp::ChannelSetupName() const {
  // A bare file name in the program folder: the first run runs as an administrator.
  return settings::GetRegString(settings::kMachineKey, settings::kSection, "m_ProgPellatune", "Pellatune.exe");
}

std::string CTarvoEPGApp::ChannelSetupProgram() const {
  const std::string name = ChannelSetupName();
  return name.empty() ? std::string() : plat::FindProgram(name);
}

void CTarvoEPGApp::RunChannelSetup() {
  const std::string program = ChannelSetupProgram();
  if (program.empty()) return;
  HANDLE process = plat::StartProcess({program});
  if (!process) return;
  DWORD code = STILL_ACTIVE;
  while (plat::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE)
    std::this_thread::sleep_for(std::chrono::seconds(2));
  plat::CloseHandle(process);
}

BOOL CTarvoEPGApp::StartChannelSetup() {
  if (!m_ChannelSetupAtExit) return TRUE;
  m_ChannelSetupAtExit = 0;
  // No program named: nothing to start, which is no failure.
  if (ChannelSetupName().empty()) return TRUE;
  const std::string program = ChannelSetupProgram();
  HANDLE process = program.empty() ? nullptr : plat::StartProcess({program});
  if (!process) return FALSE;
  plat::CloseHandle(process);
  return TRUE;
}
