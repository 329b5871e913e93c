#include "app/main_window/frame/main_frame.h"

#include "app/common/kit/lists/focus_by_arrow.h"
#include "app/common/mixer/mixer_lines.h"
#include "app/common/settings/settings_readers.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/covers/splash_wnd.h"
#include "app/main_window/frame/busy_query.h"
#include "app/main_window/frame/frame_slot_host.h"
#include "app/main_window/frame/mode_request.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/resources/program_resources.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/guide/views/tarvo_epg_doc.h"
#include "app/screens/library/actions/photo_import.h"
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "app/screens/library/home/import/photo_catalog.h"
#include "app/screens/library/home/import/photo_import_dlg.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/mode_change.h"
#include "app/screens/video/view/video_view.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/wait_cursor.h"
#include "platform/framework/window_class.h"
#include "platform/fs/known_folders.h"
#include "platform/power/power.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

CMainFrame::CMainFrame() : app_(TarvoApp()) {
  MapMessage(WM_GETMINMAXINFO, &CMainFrame::OnGetMinMaxInfo);
  MapMessage(WM_MOVE, &CMainFrame::OnMove);
  MapMessage(WM_SYSCOMMAND, &CMainFrame::OnSysCommand);
  MapMessage(WM_CLOSE, &CMainFrame::OnClose);
  MapMessage(WM_QUERYENDSESSION, &CMainFrame::OnQueryEndSession);
  MapMessage(WM_ENDSESSION, &CMainFrame::OnEndSession);
  MapMessage(WM_POWERBROADCAST, &CMainFrame::OnPowerBroadcast);
  MapMessage(WM_WTSSESSION_CHANGE, &CMainFrame::OnSessionChange);
  MapMessage(WM_APPCOMMAND, &CMainFrame::OnAppCommand);
  MapMessage(WM_DISPLAYCHANGE, &CMainFrame::OnDisplayChange);
  MapMessage(shell::WM_APP_MODE_REQUEST, &CMainFrame::OnModeRequest);
  MapMessage(shell::WM_APP_EPG_UPDATED, &CMainFrame::OnEpgUpdated);
  MapMessage(shell::WM_APP_SCHEDULE_QUERY, &CMainFrame::OnScheduleQuery);
  MapMessage(shell::WM_APP_SELECT_CHANNEL, &CMainFrame::OnSelectChannel);
  MapMessage(shell::WM_APP_DVD_AUDIO, &CMainFrame::OnDvdAudio);
  // The home screen opens a content; the address is taken only when the panel holds it.
  MapMessage(shell::WM_APP_OPEN_CONTENT, &CMainFrame::OnOpenFenContent);
  MapMessage(shell::WM_APP_IGNORED, &CMainFrame::OnNotYet);
  // The ring stops the home screen (and its music) while it shows, and starts it again.
  m_RingWnd.setFenPanelActive = [this](int active, int stopMusic) {
    if (m_pView) m_pView->SetFenPanelActive(active, stopMusic);
  };
  // The disc parts: a medium that still needs finalizing is finalized, with eject at the close.
  m_FinalizeHook = [this](int eject) {
    if (CVideoView* video = Video()) video->Finalize(eject);
  };
  // The session's end is refused while a medium still needs finalizing.
  m_FinalizePending = [this] {
    CVideoView* video = Video();
    return video && video->IsFinalizeMedium() != 0;
  };
}

CMainFrame::~CMainFrame() {
  if (icon_) DestroyIcon(icon_);
}

BOOL CMainFrame::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                          CWnd* parent, UINT id) {
  fw::RegisterWindowClass(shell::kMainWindowName);
  return CFrameWnd::CreateEx(exStyle, shell::kMainWindowName, title, style, r, parent, id);
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
  static int programModule;  // any module but none: the program's table is searched first
  if (!icon_) icon_ = LoadIcon(&programModule, shell::kProgramIconId);
  SetIcon(icon_, TRUE);
  SetIcon(icon_, FALSE);
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  m_NormalSize = m_GuideSize = SIZE{cx, cy};
  const shell::ModelFlags& m = app_->m_Model;
  m_DefaultMode = DefaultScreenMode(m.tv, m.fen, m.ring);
  const int stored =
      static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_Mode", DWORD(m_DefaultMode)));
  m_StoredMode = ValidStoredMode(stored, m_DefaultMode, m.tv, m.fen);
  if (!(app_->m_Request.startedAtLogon && m.ring))
    CSplashBitmapWnd::ShowSplashScreen(m_hWnd, app_->m_Skin.pfnLoadTarvoResource);
  // The main view.
  return CFrameWnd::OnCreate(cs);
}

BOOL CMainFrame::OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) {
  if (!CFrameWnd::OnCreateClient(cs, context)) {
    app_->m_ViewCreationFailed = 1;
    return FALSE;
  }
  m_pView = dynamic_cast<CTarvoEPGView*>(GetActiveView());
  return TRUE;
}

void CMainFrame::RunStartTasks() {
  if (startTasksDone_) return;
  startTasksDone_ = true;
  // The executable itself, not the name it was started by (which may be relative).
  const std::string program = plat::fs::GetProgramPath();
  if (!program.empty()) settings::WriteUserString(settings::kSection, "m_APFullName", program);
  // The TV sound's line of the sound card: muted, and the recording source.
  const std::string tvLine =
      plat::Utf8ToCp932(settings::GetRegString(settings::kMachineKey, settings::kSection, "m_AudioDeviceTV", "ビデオ"));
  SetMixerLineMute(tvLine.c_str(), 1);
  SelectRecordingLine(tvLine.c_str());
  // The start mode, switched to through the mode control bar; the video view becomes the
  // frame's active view.
  if (CVideoView* video = Video()) {
    Slots().Reset();
    const int request = app_->m_Request.screenRequest;
    int mode = request == 0 ? 1 : request;
    const shell::ModelFlags& m = app_->m_Model;
    if (mode < 1 || mode > 5 || (mode == 1 && !m.tv) || (mode == 5 && !m.fen)) mode = m_StoredMode;
    // "LIB" with a drive: the camera card's pictures are filed before the library shows.
    const int drive = app_->m_Request.libraryDrive;
    const int driveIndex = mode == 4 && drive >= 'A' && drive <= 'Z' ? drive - 'A' : -1;
    if (driveIndex >= 0) RunCameraImport(driveIndex);
    if (CModeControlBar* bar = m_pView->ModeControlBar()) {
      // Music resumes on the Fen screen unless the program only came up behind the ring.
      const int resume = (app_->m_Request.startedAtLogon && m.ring) ? 0 : 1;
      bar->SwitchMode(mode, 1, resume);
      ApplyRequestLayout(request);
      if (driveIndex >= 0) ShowImportedPictures();
      // A reserved recording about to start under silent recording starts without sound.
      if (video->IsBlankScreenEnabled() && IsTunerBusyWithin(2)) video->EnsureMuted();
    }
    video->ShowVideo(TRUE);
    SetActiveView(video);
    if (mode == 1 || mode == 2) video->SetFocus();
    // A reservation due now is armed at once, not at the list's first refresh a minute later
    // (which would cut the start of its recording).
    m_pView->CheckDueReservations();
  }
  app_->m_NotReady = 0;
  systemEvents_ = plat::power::SystemEvents::Start(m_hWnd);
  deviceEvents_ = plat::devices::DeviceEvents::Start(m_hWnd);
  SetTimer(kKeepAwakeTimer, kKeepAwakeMs);
}

void CMainFrame::RefreshGuide(int newData) {
  CProgramWnd* content = m_pView ? m_pView->m_pProgramWnd : nullptr;
  if (!app_->m_pDoc || !m_pView || !content || !content->m_hWnd) return;
  CWaitCursor wait;
  guide::CEpgTable& table = app_->m_pDoc->m_EpgTable;
  if (newData) {
    // The build marks the document's keyword; the guide's panes are made anew over the new
    // table (the old one's programmes are gone), then the reservations are matched again.
    app_->m_CurrentEpgDay = 0;
    app_->m_pDoc->OnNewDocument();
    content->ResetPanes();
    content->RefreshReservations();
    return;
  }
  // The settings changed: take the guide's keyword, display attributes and font size again.
  const std::string keyword = settings::GetRegString(nullptr, settings::kSection, "m_KeyWord", "");
  const int attributes = int(settings::GetRegDword(nullptr, settings::kSection, "m_DisplayAttrib", 248));
  const int fontSize = int(settings::GetRegDword(nullptr, settings::kSection, "m_FontSize", 2));
  const bool fontChanged = fontSize != app_->m_FontSize;
  const bool keywordChanged = keyword != table.searchKeyword;
  const bool changed = fontChanged || keywordChanged || attributes != app_->m_DisplayAttrib;
  app_->m_KeyWord = table.searchKeyword = keyword;
  app_->m_DisplayAttrib = attributes;
  app_->m_FontSize = fontSize;
  // The marks follow the keyword, a cleared one too (it leaves no programme marked).
  if (keywordChanged || (attributes & 3) == 2) table.MarkKeywordHits(keyword);
  if (fontChanged) app_->m_pDoc->OnNewDocument();
  if (changed) content->ResetPanes();
}

void CMainFrame::SetLayout(int mode) {
  if (mode < 0 || mode > 5) return;
  m_CurrentMode = mode;
  app_->m_Services.ComputeUiScale(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  ApplyFrameSize();
}

void CMainFrame::ApplyFrameSize() {
  if (!m_hWnd) return;
  // The frame always covers the screen; the mode's restored size is what OnSize keeps.
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (m_pView && m_pView->m_hWnd) {
    CRect client;
    GetClientRect(&client);
    m_pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  }
}

void CMainFrame::ApplyRequestLayout(int request) {
  if (!m_pView) return;
  CModeBarWnd* tabs = Tabs();
  switch (request) {
    case 0:
    case 1:
      m_pView->SetBigVideoWindow(request == 0 ? 1 : 0);
      if (tabs) tabs->SelectTab(1);
      break;
    case 2: m_pView->SetBigVideoWindow(1); break;
    case 4:
      m_pView->SetBigVideoWindow(0);
      if (tabs) tabs->SelectTab(2);
      break;
    default: break;
  }
}

shell::CurrentProgram CMainFrame::FindCurrentProgram(int channel) const {
  if (!app_ || !app_->m_pDoc) return {};
  return shell::FindCurrentProgram(app_->m_pDoc->m_EpgTable, channel, plat::GetLocalTime());
}

void CMainFrame::CloseEpgClientWindow() {
  if (HWND client = FindWindow(nullptr, kEpgClientTitle)) ::SendMessage(client, WM_CLOSE, 0, 0);
}

LRESULT CMainFrame::OnModeRequest(WPARAM wParam, LPARAM lParam) {
  // A request that is no mode, or names no drive, is not ours to act on.
  const auto request = ParseModeRequest(wParam, lParam);
  CVideoView* video = Video();
  if (!request || app_->m_NotReady || !video || !video->m_hWnd || video->IsMiniPlayerOpen()) return 0;
  const shell::ModelFlags& m = app_->m_Model;
  int mode = request->mode;
  if (mode == 2 && m_CurrentMode == 2) {
    // A disc request on the disc screen: a stopped pane is told to play.
    if (CVideoViewBase* pane = video->GetChildView(CVideoView::kCurrent); pane && pane->GetPlayState() == 1) {
      pane->Stop(0);
      if (pane->GetPlayState() == 1) pane->Play();
    }
  }
  if (mode == 0) mode = 1;
  if ((mode == 1 && !m.tv) || (mode == 5 && !m.fen)) return 0;
  CModeControlBar* bar = m_pView->ModeControlBar();
  if (!bar) return 0;
  if (request->logon) {
    // Started again at logon: the program goes back behind the ring.
    if (m.ring && !m_RingWnd.IsActive()) PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  // A drive's camera import needs the content frame; it runs before the switch, so the
  // library comes up with the pictures filed.
  const bool withDrive = mode == 4 && request->driveIndex >= 0;
  if (withDrive) {
    if (!m_pView->m_pProgramWnd || !m_pView->m_pProgramWnd->m_hWnd) return 0;
    RunCameraImport(request->driveIndex);
  }
  bar->SwitchMode(mode, 1, 1);
  ApplyRequestLayout(int(wParam));
  if (withDrive) ShowImportedPictures();
  if (m_RingWnd.IsActive()) m_RingWnd.RestoreFrame();
  if (mode == 1 || mode == 2 || mode == 4 || mode == 5) FocusVideoView();
  return 0;
}

void CMainFrame::RunCameraImport(int driveIndex) {
  CLibraryView* library = m_pView && m_pView->m_pProgramWnd ? m_pView->m_pProgramWnd->Library() : nullptr;
  catalogue::CLibraryCatalog* images = library ? library->GetCatalog(catalogue::kGenreImages) : nullptr;
  if (driveIndex < 0 || driveIndex > 25) return;
  // Without the still-image catalogue nothing can be filed: the user hears so, and the switch
  // to the library goes on.
  if (!images) {
    AfxMessageBox(kMsgImportFailed, MB_OK);
    return;
  }
  home::CPhotoCatalog catalog(*images);
  const home::PhotoImportSettings settings = home::PhotoImportSettings::Read();
  std::vector<home::ImportEntry> entries;
  const std::string root = std::string(1, char('A' + driveIndex)) + ":\\";
  if (!home::ScanCameraCard(root, settings, catalog, entries)) {
    ShowErrorMessage("メディアの準備ができていません.", MB_OK);
    return;
  }
  CPhotoImportDlg dlg(this, std::move(entries), settings, catalog);
  if (dlg.DoModal() != IDOK) {
    AfxMessageBox(kMsgImportFailed, MB_OK);
    return;
  }
  // The import filed into the catalogue alone: the library shows what it filed.
  libactions::RebuildImageTree(*library);
}

void CMainFrame::ShowImportedPictures() {
  // The still-image genre; an index past the end opens its first category.
  if (m_pView) m_pView->SelectLibraryCategory(kImportedPicturesIndex, catalogue::kGenreImages);
}

// The home screen's channel strip asks for TV on a channel (lParam its number).
LRESULT CMainFrame::OnSelectChannel(WPARAM, LPARAM lParam) {
  CVideoView* video = Video();
  CModeBarWnd* tabs = Tabs();
  if (!video || !video->m_hWnd || !tabs) return 0;
  tabs->SelectTab(1);
  // The home screen stops with its music (kept to resume when it comes back).
  m_pView->SetFenPanelActive(0, 0);
  // With the Fen full-screen setting the home screen stays behind the TV.
  const int keepFen = app_->CheckFenFullScreen();
  m_pView->RequestMode(1, keepFen == 0);
  video->SelectChannel(DWORD(lParam), 0);
  return 0;
}

void CMainFrame::FocusVideoView() {
  CVideoView* video = Video();
  if (video && video->m_hWnd) video->SetFocus();
}

LRESULT CMainFrame::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
  // A failed start sizes the half-made window to nothing.
  if (app_->m_ViewCreationFailed) return Default();
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  info->ptMaxSize = info->ptMinTrackSize = info->ptMaxTrackSize = POINT{cx, cy};
  info->ptMaxPosition = POINT{0, 0};
  return Default();
}

LRESULT CMainFrame::OnMove(WPARAM, LPARAM lParam) {
  Default();
  if (m_pView && m_pView->m_hWnd) m_pView->PostMessage(WM_MOVE, 0, lParam);
  return 0;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);  // the view over the client area
  const SIZE size{cx, cy};
  if (type == 0) (m_CurrentMode == 1 ? m_GuideSize : m_NormalSize) = size;
  region_.CreateRectRgn(0, 0, size.cx, size.cy);
  // The window takes over the region it is given: hand it a copy of the frame's own.
  CRgn shape;
  shape.CreateRectRgn(0, 0, size.cx, size.cy);
  if (SetWindowRgn(m_hWnd, shape, FALSE)) shape.Detach();
}

LRESULT CMainFrame::OnSysCommand(WPARAM wParam, LPARAM) {
  CVideoView* video = Video();
  const bool miniPlayer = video && video->IsMiniPlayerOpen();
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      if (closeRetryMs_) return 0;  // a close already waits for a dialog
      CloseSequence(false);
      return 0;
    case SC_RESTORE:
    case SC_MAXIMIZE: return miniPlayer ? 0 : Default();
    case SC_TASKLIST: return m_RingWnd.m_hWnd ? Default() : 0;
    default: return Default();
  }
}

CVideoView* CMainFrame::Video() const { return m_pView ? m_pView->VideoView() : nullptr; }

CModeBarWnd* CMainFrame::Tabs() const {
  return m_pView && m_pView->m_pModeBarWnd && m_pView->m_pModeBarWnd->m_hWnd ? m_pView->m_pModeBarWnd : nullptr;
}

void CMainFrame::ComeBack() {
  ShowWindow(SW_RESTORE);
  ShowWindow(SW_SHOW);
  ::SetForegroundWindow(m_hWnd);
  ::SetActiveWindow(m_hWnd);
  if (CModeControlBar* bar = m_pView ? m_pView->ModeControlBar() : nullptr) bar->SwitchMode(1, 0, 1);
  if (m_RingWnd.m_hWnd || m_RingWnd.IsActive()) m_RingWnd.RestoreFrame();
}

namespace {

// The first enabled, visible dialog of this thread.
HWND OpenDialogOfThisThread() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), [&found](HWND w) -> BOOL {
    char cls[64] = {};
    GetClassName(w, cls, sizeof cls);
    if (std::string_view(cls) != fw::kDialogClass || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
    found = w;
    return FALSE;
  });
  return found;
}

}  // namespace

bool CMainFrame::ModalLoopRuns() const {
  bool found = false;
  const HWND errorBox = m_ErrorMessageDlg.m_hWnd;
  EnumThreadWindows(GetCurrentThreadId(), [&found, errorBox](HWND w) -> BOOL {
    char cls[64] = {};
    GetClassName(w, cls, sizeof cls);
    if (w == errorBox || std::string_view(cls) != fw::kDialogClass || !::IsWindowVisible(w)) return TRUE;
    found = true;
    return FALSE;
  });
  return found;
}

void CMainFrame::CloseSequence(bool finalized) {
  CVideoView* video = Video();
  // The mini player closes first and everything stays hidden; its closing asks again.
  if (video && video->IsMiniPlayerOpen()) {
    video->CloseMiniPlayer(TRUE);
    return;
  }
  // Asked again after a wait for a dialog too: a recording may have started meanwhile.
  if (video && EitherTunerRecords(*video)) {
    KillTimer(kCloseRetryTimer);
    closeRetryMs_ = 0;
    ShowErrorMessage(video::kMsgRecordingText, MB_ICONWARNING);
    ComeBack();
    return;
  }
  if (video && !finalized && !AskToGiveUpArmedSlots()) {
    ComeBack();
    return;
  }
  if (video && !finalized && m_FinalizeHook) {
    m_FinalizeHook(1);
    closeFinalizeOffered_ = true;
  }
  // The library keeps where the last played file was left.
  if (video) video->FlushLastPlayed();
  // A dialog left open: the program's own error box goes; any other is asked to cancel (never
  // answered No for its user) and the close waits for it, longer each time, instead of
  // finalizing again in a loop.
  while (HWND dialog = OpenDialogOfThisThread()) {
    if (m_ErrorMessageDlg.m_hWnd && dialog == m_ErrorMessageDlg.m_hWnd) {
      m_ErrorMessageDlg.DestroyWindow();
      continue;
    }
    ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    ::PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    closeRetryMs_ = closeRetryMs_ ? std::min(closeRetryMs_ * 2, kCloseRetryLastMs) : kCloseRetryFirstMs;
    SetTimer(kCloseRetryTimer, closeRetryMs_);
    return;
  }
  closeRetryMs_ = 0;
  if (!app_->m_Model.ring || m_RingWnd.IsActive()) {
    SendMessage(WM_CLOSE);
    return;
  }
  // A model with the ring window only hides behind it.
  ShowWindow(SW_HIDE);
  m_ModeBehindRing = m_CurrentMode;
  CModeControlBar* bar = m_pView ? m_pView->ModeControlBar() : nullptr;
  if (bar && m_CurrentMode != m_DefaultMode && !bar->SwitchMode(m_DefaultMode, 1, 0) && !m_RingWnd.IsActive()) {
    ShowWindow(SW_RESTORE);
    ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    return;
  }
  if (!m_RingWnd.Create(m_hWnd)) SendMessage(WM_CLOSE);  // no ring picture: nothing to hide behind
}

void CMainFrame::StoreModeForNextStart(int mode) {
  // Behind the ring the program shows the default mode, not the user's: the next start opens
  // on the screen the user closed. Otherwise the home screen is a mode of its own for the
  // next start, whatever screen lies under it.
  if (m_RingWnd.IsActive() && m_ModeBehindRing >= 0)
    mode = m_ModeBehindRing;
  else if (m_pView && m_pView->HasFenPanel())
    mode = 5;
  // A mode not switched to yet (-1) is no mode to start in.
  if (mode >= 0 && mode <= 5) settings::WriteUserDword(settings::kSection, "m_Mode", DWORD(mode));
  if (m_pView) settings::WriteUserDword(settings::kSection, "m_BigVideoWnd", DWORD(m_pView->m_BigVideoWnd));
}

LRESULT CMainFrame::OnClose(WPARAM, LPARAM) {
  StoreModeForNextStart(m_CurrentMode);
  // The tuners end (and a DVD is finalized) while every window is still there.
  if (CVideoView* video = Video()) video->ShutdownTvPanes(!closeFinalizeOffered_);
  return Default();
}

LRESULT CMainFrame::OnQueryEndSession(WPARAM, LPARAM) {
  // The framework has no refusal of its own here.
  CVideoView* video = Video();
  if (video) {
    for (int tuner : {1, 2})
      if (video->IsRecording(tuner)) video->StopRecording(tuner);
    // A finalize cut off by the end of the session would leave a half-finalized disc.
    if (m_FinalizePending && m_FinalizePending()) {
      ShowErrorMessage(kMsgFinalizeBeforeSessionEnd, MB_ICONWARNING);
      return FALSE;
    }
    if (m_FinalizeHook) m_FinalizeHook(0);
    video->FlushLastPlayed();
  }
  return TRUE;
}

LRESULT CMainFrame::OnEndSession(WPARAM wParam, LPARAM) {
  if (wParam) {
    app_->m_NotReady = 1;
    // The session notices end here; the bridge that sent this message waits for its answer,
    // so it is stopped from a timer afterwards.
    sessionNoticesOff_ = true;
    if (systemEvents_) SetTimer(kStopSystemEventsTimer, 0);
    StoreModeForNextStart(m_CurrentMode);
  }
  return Default();
}

LRESULT CMainFrame::OnPowerBroadcast(WPARAM wParam, LPARAM) {
  CVideoView* video = Video();
  const bool recording = video && EitherTunerRecords(*video);
  switch (wParam) {
    case 0:  // query suspend
    case 5:  // standby
      // A running recording would be lost: the suspend is refused and the recording goes on.
      if (recording) return kBroadcastQueryDeny;
      if (m_CurrentMode == 5 && m_pView)
        if (CFenPanelWnd* fen = m_pView->FenPanel()) fen->GetTvState();
      if (video) {
        video->StopAllPlayback();
        video->ResetDrivers(0);
      }
      return TRUE;
    case 2:  // query suspend failed
    case 7:  // resume
      if (video && m_CurrentMode != 5) video->ScheduleDriverReset(10000);
      return TRUE;
    case 4:  // suspend
      if (!m_RingWnd.m_hWnd || recording) return kBroadcastQueryDeny;
      return Default();
    default: return Default();
  }
}

LRESULT CMainFrame::OnSessionChange(WPARAM wParam, LPARAM) {
  if (sessionNoticesOff_) return Default();
  if (wParam == 7) m_SessionLocked = 1;
  if (wParam == 8) m_SessionLocked = 0;
  // The home screen, while it shows, takes the notice (its music and tiles stop or go on);
  // otherwise the video view's panes do. Not before the program is ready.
  if (!app_->m_NotReady) {
    if (CFenPanelWnd* fen = m_pView ? m_pView->FenPanel() : nullptr)
      fen->OnSessionChange(int(wParam), m_RingWnd.m_hWnd || m_RingWnd.IsActive());
    else if (CVideoView* video = Video())
      video->OnSessionChange(int(wParam));
  }
  return Default();
}

void CMainFrame::OnDeviceChange(UINT, WPARAM event, LPARAM data) {
  CVideoView* video = Video();
  if (!video) return;
  auto toEveryPane = [video, event, data] {
    if (!video->IsAudioCdMode()) video->OnDeviceChange(event, data);
  };
  if (event == 7) {
    video->ResetDrivers(1);
    if (m_CurrentMode != 5) video->ScheduleDriverReset(3000);
    toEveryPane();
  } else if (event == 0x8000 || event == 0x8004) {
    toEveryPane();
    // A drive that came or went may hold another scheduler's view: the next check reloads.
    if (m_pView && m_pView->m_pReservedList) m_pView->m_pReservedList->ForgetReservationCount();
  }
}

LRESULT CMainFrame::OnAppCommand(WPARAM, LPARAM lParam) {
  const int command = HIWORD(lParam) & 0xFFF;
  CVideoView* video = Video();
  if (video && video->m_hWnd && command >= 11 && command <= 14) {
    video->OnAppCommand(command);
    return TRUE;
  }
  return Default();
}

LRESULT CMainFrame::OnDisplayChange(WPARAM, LPARAM lParam) {
  if (CVideoView* video = Video(); video && video->m_hWnd) video->OnDisplayChange(LOWORD(lParam), HIWORD(lParam));
  return Default();
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DEVICECHANGE && (wp == 0x8000 || wp == 0x8004)) {
    OnDeviceChange(msg, wp, lp);
    return TRUE;
  }
  // Node changes come here only when sent (a posted one goes through the application).
  if (msg == WM_DEVICECHANGE && wp == 7) OnDeviceChange(msg, wp, lp);
  return CFrameWnd::WindowProc(msg, wp, lp);
}

void CMainFrame::KeepAwake() {
  if (!m_pView) return;
  CVideoView* video = Video();
  // A running recording keeps the machine from sleeping, behind the ring too (the suspend query
  // comes too late on a system that only announces its sleep).
  plat::power::BlockSleep(video && EitherTunerRecords(*video));
  // Behind the ring the program does not keep the machine awake.
  if (m_RingWnd.IsActive()) {
    plat::power::ReleaseKeepAwake();
    if (m_RingWnd.setFenPanelActive) m_RingWnd.setFenPanelActive(0, 1);
    return;
  }
  if (!video) return;
  plat::power::KeepAwake();
  // A silent reserved recording leaves the display to blank.
  if (!video->IsReservedRecordingOn()) plat::power::RequestDisplay();
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == kCloseRetryTimer) {
    KillTimer(kCloseRetryTimer);
    CloseSequence(true);
    return;
  }
  if (id == kStopSystemEventsTimer) {
    KillTimer(kStopSystemEventsTimer);
    systemEvents_.reset();
    return;
  }
  if (id != kKeepAwakeTimer) {
    Slots().OnTimer(id);
    Default();
    return;
  }
  KeepAwake();
  // The design of the time of day changes at its time, also while no input comes.
  app_->CheckDesign();
}

void CMainFrame::OnDestroy() {
  systemEvents_.reset();
  deviceEvents_.reset();
  plat::power::ReleaseKeepAwake();
  plat::power::BlockSleep(false);
  KillTimer(kKeepAwakeTimer);
  Slots().KillTimers();
  KillTimer(kCloseRetryTimer);
  app_->MainFrameDestroyed();
  if (m_RingWnd.m_hWnd) m_RingWnd.DestroyWindow();
  if (m_ErrorMessageDlg.m_hWnd) m_ErrorMessageDlg.DestroyWindow();
  app_->StartChannelSetup();
  CFrameWnd::OnDestroy();
  PostQuitMessage(0);
}

LRESULT CMainFrame::OnEpgUpdated(WPARAM, LPARAM) {
  if (!app_->m_NotReady) RefreshGuide(1);
  return 0;
}

LRESULT CMainFrame::OnScheduleQuery(WPARAM wParam, LPARAM lParam) {
  CVideoView* video = Video();
  const std::vector<shell::SlotBusy> slots = Slots().BusyStates();
  const int answer = BusyTimeAnswer(m_pView != nullptr, video && video->m_hWnd, slots, plat::GetLocalTime(), lParam);
  if (answer == 1) PassBusyQueryToScheduler(wParam, lParam);
  return answer;
}

LRESULT CMainFrame::OnNotYet(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnOpenFenContent(WPARAM, LPARAM lParam) {
  CFenPanelWnd* fen = m_pView ? m_pView->FenPanel() : nullptr;
  CModeBarWnd* tabs = Tabs();
  const CLibItemInfo* item = fen ? fen->FindContent(lParam) : nullptr;
  if (!item || !tabs || !m_pView->m_pProgramWnd || !m_pView->m_pProgramWnd->Library()) return 0;
  // The record goes with the panel when the screen closes.
  const int genre = item->genre;
  const std::int32_t key = item->key, category = item->parentId;
  m_pView->SetFenPanelActive(0, 0);
  tabs->SelectTab(2);
  const int keepFen = genre == 4 ? 0 : app_->CheckFenFullScreen();
  if (!m_pView->RequestMode(4, keepFen == 0)) {
    app_->m_FenFullScreenRequest = 0;
    m_pView->SetFenPanelActive(1, 0);
    return 0;
  }
  if (CLibraryView* library = m_pView->m_pProgramWnd ? m_pView->m_pProgramWnd->Library() : nullptr)
    library->ShowCategory(key, category, genre);
  return 0;
}

// A second start with "DVDA": the DVD audio output steps to its next setting.
LRESULT CMainFrame::OnDvdAudio(WPARAM, LPARAM) {
  CVideoView* video = Video();
  if (m_pView && m_pView->m_hWnd && video && video->m_hWnd) video->CycleDvdAudioOutput();
  return 0;
}

int CMainFrame::MoveFocusByArrow(UINT vk) { return ::MoveFocusByArrow(vk); }
