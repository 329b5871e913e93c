/*
 * Runs the loader from its single-instance check to the notice at its end. OnFileNew builds the
 * frame, which holds the page view above and the status bar below; InitialUpdate then prepares the
 * download worker without starting it. The view fetches the service's page on a thread of its own,
 * and any answer makes it send kPageLoadedMessage to the frame, which opens the bar's gate. The
 * bar's status timer starts the worker once the gate is open and a mail address is known. The
 * worker's finished message leads to FinishRun, which stops the worker and then closes the window
 * or offers the Done button.
 */
#include "epg/loader/shell/loader_windows.h"

#include <cstdio>
#include <vector>

#include "epg/loader/download/download_settings.h"
#include "epg/loader/shell/loader_rules.h"
#include "platform/framework/templates.h"
#include "platform/power/power.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/sync/mutex.h"

using namespace loader;

namespace {

constexpr const char* kCompany = "MORVANE";
constexpr const char* kSection = "Settings";
// The status timer ticks each second and the awake timer each 30 seconds; the cancel timer is
// killed at its first tick.
constexpr UINT_PTR kStatusTimer = 1, kAwakeTimer = 2, kCancelTimer = 3;
constexpr const char* kCannotShow = "ページを表示できません";

// A value that is missing or cannot be read counts as 0, so the switches read through here are off
// by default.
DWORD LoaderDword(const char* name) {
  DWORD v = 0;
  return plat::RegReadDword(HKEY_LOCAL_MACHINE, epgdl::kLoaderKey, name, &v) ? v : 0;
}

}  // namespace

// --- application ---------------------------------------------------------------------------------

CMTEPGVBI2App::CMTEPGVBI2App() : CWinApp("MTEPGVBI") {}

// Covers an end without ExitInstance, which sets mutex_ to null after closing it, so the handle is
// not closed twice.
CMTEPGVBI2App::~CMTEPGVBI2App() {
  if (mutex_) plat::CloseHandle(mutex_);
}

BOOL CMTEPGVBI2App::InitInstance() {
  // One loader per machine: a second one ends at once.
  if (HANDLE other = plat::OpenMutex(kInstanceMutexName)) {
    plat::CloseHandle(other);
    return FALSE;
  }
  HANDLE h = plat::CreateMutex(TRUE, kInstanceMutexName);
  if (!h) return FALSE;
  // Another loader may have created the mutex between the OpenMutex above and this CreateMutex.
  // The error is read at once, before another call can replace it.
  if (plat::GetLastError() == ERROR_ALREADY_EXISTS) {
    plat::CloseHandle(h);
    return FALSE;
  }
  mutex_ = h;
  SetRegistryKey(kCompany);
  m_bAuto = HasAutoFlag(plat::GetCommandLineArgs());
  AddDocTemplate(std::make_unique<CSingleDocTemplate>(kIdrMainFrame, RUNTIME_CLASS(CMTEPGVBI2Doc),
                                                      RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMTEPGVBI2View)));
  OnFileNew();
  // Null when OnFileNew made no main window or one of another type; the start then fails.
  auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
  if (!frame) return FALSE;
  frame->m_wndStatusBar.InitialUpdate(m_bAuto);
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  return TRUE;
}

int CMTEPGVBI2App::ExitInstance() {
  // The frame's end (stopping a run, saving its place) still reaches this object.
  if (m_pMainWnd) m_pMainWnd->DestroyWindow();
  plat::power::ReleaseKeepAwake();
  // The mutex goes last: until the windows are gone and the run is stopped or given up, a second
  // loader still finds it and ends.
  if (mutex_) {
    plat::ReleaseMutex(mutex_);
    plat::CloseHandle(mutex_);
    mutex_ = nullptr;
  }
  return CWinApp::ExitInstance();
}

IMPLEMENT_DYNCREATE(CMTEPGVBI2Doc, CDocument)

// --- page fetch ------------------------------------------------------------------------------------

long CPageFetch::HttpFetch(const std::string& url, HANDLE stop, std::string& bytes) {
  epgdl::CEpgDownloader http;
  http.stopEvent = stop;
  // A page behind a password is an answer too (it loaded, showing nothing).
  bool refused = false;
  // Notes that a password was asked for and answers false, so no credential is entered.
  http.passwordPrompt = [&refused](std::string&, std::string&) { return refused = true, false; };
  epgdl::EpgBody body;
  long status = 0;
  if (http.Connect(url) && http.HttpGet("")) {
    http.ReadBody(body);
    status = body.status;
  } else if (refused) {
    // Any status but 0 counts as an answer in OnPageFetched, so a refused page still lets the
    // download go on.
    status = 401;
  }
  http.Close();
  bytes = std::move(body.bytes);
  return status;
}

CPageFetch::CPageFetch(Fetcher fetch, DWORD stopWaitMs) : fetch_(std::move(fetch)), stopWaitMs_(stopWaitMs) {}

void CPageFetch::Start(const std::string& url, HWND notify, UINT message) {
  Stop();
  thread_ = std::make_unique<plat::Thread>();
  // Each fetch gets an Answer of its own, shared with its thread. A former thread that was
  // abandoned can then write only into its own, not into the new one.
  answer_ = std::make_shared<Answer>();
  HANDLE stop = thread_->StopEvent();
  thread_->Start([answer = answer_, fetch = fetch_, url, notify, message, stop] {
    std::string bytes;
    const long status = fetch(url, stop, bytes);
    {
      std::lock_guard lock(answer->mu);
      answer->url = url;
      answer->bytes = std::move(bytes);
      answer->status = status;
    }
    // The wait of 0 only polls: a stopped fetch posts nothing. The answer is stored before the
    // message is posted, so Take finds it filled.
    if (plat::WaitForSingleObject(stop, 0) != WAIT_OBJECT_0 && IsWindow(notify)) PostMessage(notify, message, 0, 0);
  });
}

long CPageFetch::Take(std::string& bytes, std::string& url) {
  if (!answer_) return 0;
  std::lock_guard lock(answer_->mu);
  // Moved, not copied, so the bytes can be taken once; the URL and status stay readable.
  bytes = std::move(answer_->bytes);
  url = answer_->url;
  return answer_->status;
}

void CPageFetch::Stop() {
  if (!thread_) return;
  thread_->RequestStop();
  // The stop abandons the transfer; a fetch that still does not end is left to the process's
  // end, with its own answer and its thread object (whose stop event it still reads).
  if (!thread_->Join(stopWaitMs_)) {
    std::fprintf(stderr, "MTEPGVBI: the page's fetch did not end\n");
    // Allocated and never deleted, so no destructor at the process's end touches a thread that
    // still runs.
    static auto* abandoned = new std::vector<std::unique_ptr<plat::Thread>>;  // the window's thread only
    abandoned->push_back(std::move(thread_));
  }
  thread_.reset();
  // Drops only this object's share; a thread still running keeps its Answer alive through its own.
  answer_.reset();
}

// --- page view -------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMTEPGVBI2View, CScrollView)

CMTEPGVBI2View::CMTEPGVBI2View() {
  MapMessage(kPageFetchedMessage, &CMTEPGVBI2View::OnPageFetched);
  MapMessage(WM_MOUSEWHEEL, &CMTEPGVBI2View::OnMouseWheel);
}

void CMTEPGVBI2View::OnInitialUpdate() {
  ShowScrollBars(TRUE);
  SetScrollSizes(MM_TEXT, CSize(0, 0));
  Navigate(epgdl::IndexPageUrl(epgdl::ReadServiceAddress()));
}

// Start stops a fetch still under way, so the last link clicked wins. That stop can hold the
// window for up to the fetch's stop wait.
void CMTEPGVBI2View::Navigate(const std::string& url) { fetch_.Start(url, m_hWnd, kPageFetchedMessage); }

LRESULT CMTEPGVBI2View::OnPageFetched(WPARAM, LPARAM) {
  std::string bytes, url;
  const long status = fetch_.Take(bytes, url);
  if (status == 0) {
    // No answer: nothing loaded, the worker waits (or the tray icon opens the gate).
    message_ = kCannotShow;
    Invalidate();
    return 0;
  }
  page_.Load(bytes, url);
  // A page that cannot be shown is an answer all the same: the download goes on, under a
  // plain notice.
  message_ = page_.Loaded() ? "" : kCannotShow;
  SetWindowText(page_.Title());  // the page shown, for whoever asks the window
  // Comes after Load, which sets the layout width back to 0, and before the scrolling, which needs
  // the new page's height as its range.
  Relayout();
  ScrollToPosition(CPoint(0, 0));
  Invalidate();
  loaded_ = true;
  // Sent for each page that is answered, also after a link. It does not start a second run, since
  // OnTimer clears ready_ at the first attempt.
  if (CWnd* frame = GetParent()) frame->SendMessage(kPageLoadedMessage);
  return 0;
}

void CMTEPGVBI2View::Relayout() {
  CRect client;
  GetClientRect(&client);
  const int height = page_.Layout(client.Width());
  // The page is laid out as wide as the window, so it scrolls only up and down. A page that is not
  // loaded has height 0.
  SetScrollSizes(MM_TEXT, CSize(client.Width(), height), CSize(client.Width(), client.Height()), CSize(0, 20));
}

void CMTEPGVBI2View::OnSize(UINT type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  if (page_.Loaded()) Relayout();
}

void CMTEPGVBI2View::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const CPoint pos = GetScrollPosition();
  // Drawing uses page coordinates, so the visible part moves with the scrolling: at position 300 a
  // window 500 high shows 300 to 800.
  client.OffsetRect(pos.x, pos.y);
  dc->FillSolidRect(client, RGB(255, 255, 255));
  if (!message_.empty()) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect r = client;
    r.DeflateRect(8, 8);
    dc->DrawText(message_, &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    return;
  }
  page_.Draw(dc->m_hDC, 0, 0, client);
}

void CMTEPGVBI2View::OnLButtonUp(UINT, CPoint p) {
  const CPoint pos = GetScrollPosition();
  const std::string url = page_.Click(p.x + pos.x, p.y + pos.y);
  if (!url.empty()) Navigate(url);
}

LRESULT CMTEPGVBI2View::OnMouseWheel(WPARAM wp, LPARAM) {
  // The high word is signed, and the cast keeps it so. A delta of -240 at position 100 is two
  // notches of 40 pixels down, to 180.
  const int delta = static_cast<short>(HIWORD(wp));
  const CPoint pos = GetScrollPosition();
  ScrollToPosition(CPoint(pos.x, pos.y - delta / 120 * 40));
  Invalidate();
  return 0;
}

void CMTEPGVBI2View::OnDestroy() {
  // Stops the fetch while the window it would post to still exists.
  fetch_.Stop();
  CScrollView::OnDestroy();
}

// --- status bar --------------------------------------------------------------------------------------

CStatusDialogBar::CStatusDialogBar() : CDialog(kIdrMainFrame) {
  MapMessage(epgdl::kDownloadFinishedMessage, &CStatusDialogBar::OnDownloadFinished);
  MapCommand(kIdcCancel, &CStatusDialogBar::OnCancelButton);
  MapCommand(kIdcDone, &CStatusDialogBar::OnDoneButton);
}

CStatusDialogBar::~CStatusDialogBar() = default;

BOOL CStatusDialogBar::CreateBar(CWnd* frame) {
  m_pParentWnd = frame;
  if (!CreateFromTemplate(frame, true)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

int CStatusDialogBar::BarHeight() const {
  const fw::DialogTemplate* t = fw::FindDialogTemplate(kIdrMainFrame);
  // The template's height is in dialog units; 82 pixels stand in when the template is not found.
  return t ? fw::DluToPixelsY(t->cy) : 82;
}

BOOL CStatusDialogBar::OnInitDialog() {
  bar1_.SubclassDlgItem(kIdcBar1, this);
  bar2_.SubclassDlgItem(kIdcBar2, this);
  // The range matches ProgressValue, which answers 0 to 100.
  bar1_.SetRange(0, 100);
  bar2_.SetRange(0, 100);
  return FALSE;
}

void CStatusDialogBar::InitialUpdate(bool closeWhenFinished) {
  closeWhenFinished_ = closeWhenFinished;
  perChannel_ = LoaderDword("bBestDownLoad") != 0;
  // Without channel mode there is one bar only: the second is hidden and the first is made 20
  // pixels high at its old place.
  if (!perChannel_) {
    ::ShowWindow(::GetDlgItem(m_hWnd, kIdcBar2), SW_HIDE);
    CRect r;
    bar1_.GetWindowRect(&r);
    ScreenToClient(&r);
    bar1_.MoveWindow(CRect(r.left, r.top, r.right, r.top + 20));
  }
  ::ShowWindow(::GetDlgItem(m_hWnd, kIdcDone), SW_HIDE);
  ::EnableWindow(::GetDlgItem(m_hWnd, kIdcDone), FALSE);
  ::ShowWindow(::GetDlgItem(m_hWnd, kIdcCancel), SW_SHOW);

  // Only made and set up here; OnTimer starts it. The bar is its owner and handles the finished
  // message.
  worker_ = std::make_unique<epgdl::CDownloadThread>();
  worker_->SetOwner(m_hWnd);
  worker_->SetChannelMode(perChannel_);
  if (LoaderDword("bPrefDownLoad") != 0)
    if (const int code = epgdl::ReadPrefectureStationCode()) worker_->SetPrefectureCode(code);
  const std::string mail = epgdl::ReadMailAddress();
  // Without an address ready_ is not set here, so OnTimer does not start a run even when the gate
  // opens.
  if (!mail.empty()) {
    worker_->SetMailAddress(mail);
    ready_ = true;
  }
  timer1_ = SetTimer(kStatusTimer, 1000);
  timer2_ = SetTimer(kAwakeTimer, 30000);
}

void CStatusDialogBar::OnTimer(UINT_PTR id) {
  if (id == kAwakeTimer) {
    plat::power::KeepAwake();
    return;
  }
  if (id == kCancelTimer) {
    // The current file took too long: its transfer is abandoned; the run then ends.
    KillTimer(kCancelTimer);
    cancelTimer_ = 0;
    // known_ is tested because the run may have ended meanwhile, and StopWorker may then have
    // given worker_ up.
    if (known_) worker_->RequestStop();
    return;
  }
  if (id != kStatusTimer) return;
  if (ready_ && gate_ && worker_) {
    // Cleared before the start, so a start that fails is not tried again at each tick.
    ready_ = false;
    if (worker_->Start()) {
      // From here on there is a run to be stopped: StopWorker, the Cancel button and the timer go
      // by this flag.
      known_ = true;
      plat::power::KeepAwake();
    }
  }
  if (!worker_) return;
  // What the run is doing, in words: connecting until a file is fetched, then downloading (the
  // files' names on the service tell the user nothing; the bars show how far it is).
  const bool fetching = !worker_->Downloader().CurrentFile().empty();
  SetDlgItemText(kIdcStatus, fw::LoadString(fetching ? kIdsRunningTitle : kIdsConnecting));
  UpdateProgress();
}

void CStatusDialogBar::UpdateProgress() {
  // Needs a worker, so callers test worker_ first.
  const epgdl::DownloadProgress& p = worker_->Downloader().progress;
  bar1_.SetPos(ProgressValue(p.firstEstimate, p.firstAnnounced, p.firstDone));
  if (perChannel_) bar2_.SetPos(ProgressValue(p.secondEstimate, p.secondAnnounced, p.secondDone));
}

LRESULT CStatusDialogBar::OnDownloadFinished(WPARAM, LPARAM) {
  FinishRun();
  return 0;
}

void CStatusDialogBar::StopWorker() {
  // Both FinishRun and the frame's OnDestroy come here. The flag lets the first call through only,
  // so the main program is told once for a run, whether it finished or was cancelled.
  if (!known_) return;
  worker_->Downloader().cancel = true;
  // The cancel flag is set before this wait so that the run can end by itself. When the wait runs
  // out, release gives the object up undeleted, since its thread still uses it, and worker_ is
  // null afterwards.
  if (!worker_->Stop(kStopWaitMs)) {
    // Never waited for without limit: the run is left to end with the process.
    std::fprintf(stderr, "MTEPGVBI: the download did not stop in time\n");
    (void)worker_.release();
  }
  known_ = false;
  NotifyMainProgram();
}

// Reached from the worker's finished message, and from the Cancel button when no run is under way.
void CStatusDialogBar::FinishRun() {
  finished_ = true;
  if (cancelTimer_) KillTimer(kCancelTimer), cancelTimer_ = 0;
  ::EnableWindow(::GetDlgItem(m_hWnd, kIdcDone), TRUE);
  CWnd* frame = GetParent();
  if (!closeWhenFinished_) {
    // The end is said in the window too, not only in its title.
    if (frame) frame->SetWindowText(fw::LoadString(kIdsDoneTitle));
    if (worker_) worker_->Downloader().SetCurrentFile(" ");
    SetDlgItemText(kIdcStatus, fw::LoadString(kIdsDoneTitle));
  }
  // The last figures are read before StopWorker, which may give up the worker that holds them.
  if (worker_) UpdateProgress();
  StopWorker();
  if (closeWhenFinished_) {
    // Posted, so this handler returns before the frame and the bar are destroyed. The worker is
    // already stopped, so OnClose has no run to cancel.
    if (frame) frame->PostMessage(WM_CLOSE);
  } else {
    ::ShowWindow(::GetDlgItem(m_hWnd, kIdcDone), SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, kIdcCancel), SW_HIDE);
  }
}

void CStatusDialogBar::OnCancelButton() {
  // Set on every path, so the window closes after a cancel even when the loader was started
  // without the auto flag.
  closeWhenFinished_ = true;
  if (known_ && !finished_) {
    // The run ends after its current file; its end (kDownloadFinishedMessage) closes the
    // window. The window keeps answering meanwhile, and the button stays: pressed again, the
    // current file's transfer is abandoned at once.
    if (cancelling_) {
      if (cancelTimer_) KillTimer(kCancelTimer), cancelTimer_ = 0;
      worker_->RequestStop();
      return;
    }
    cancelling_ = true;
    worker_->Downloader().cancel = true;
    // Gives the current file kCancelGraceMs to finish; after that OnTimer abandons the transfer as
    // a second press would.
    cancelTimer_ = SetTimer(kCancelTimer, kCancelGraceMs);
    return;
  }
  // With no run to wait for, the end is carried out at once and the window closes.
  FinishRun();
}

void CStatusDialogBar::OnDoneButton() {
  if (CWnd* frame = GetParent()) frame->PostMessage(WM_CLOSE);
}

void CStatusDialogBar::OnSize(UINT, int cx, int) {
  for (int id : {kIdcBar1, kIdcBar2}) {
    HWND bar = ::GetDlgItem(m_hWnd, id);
    // The size message can come before the dialog has its controls.
    if (!bar) continue;
    RECT r;
    ::GetWindowRect(bar, &r);
    // The left margin is repeated on the right: a bar at 10 in a width of 500 becomes 480 wide.
    ScreenToClient(&r);
    ::MoveWindow(bar, r.left, r.top, cx - 2 * r.left, r.bottom - r.top, TRUE);
  }
  for (int id : {kIdcCancel, kIdcDone}) {
    HWND button = ::GetDlgItem(m_hWnd, id);
    if (!button) continue;
    RECT r;
    ::GetWindowRect(button, &r);
    ScreenToClient(&r);
    // Both buttons are centred in the same way, as only one of them is shown at a time: 80 wide in
    // 500 starts at 210.
    const int w = r.right - r.left;
    ::MoveWindow(button, (cx - w) / 2, r.top, w, r.bottom - r.top, TRUE);
  }
}

void CStatusDialogBar::OnDestroy() {
  // Timers are killed while the window handle they belong to is still valid.
  if (timer1_) KillTimer(kStatusTimer), timer1_ = 0;
  if (timer2_) KillTimer(kAwakeTimer), timer2_ = 0;
  if (cancelTimer_) KillTimer(kCancelTimer), cancelTimer_ = 0;
  CDialog::OnDestroy();
}

// --- frame -------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVBIFrameWnd, CFrameWnd)

CVBIFrameWnd::CVBIFrameWnd() = default;

BOOL CVBIFrameWnd::LoadFrame(UINT resourceId, DWORD, CWnd* parent, CCreateContext* context, const RECT&) {
  CWinApp* app = AfxGetApp();
  const int x = int(app->GetProfileInt(kSection, "WindowX", 0));
  const int y = int(app->GetProfileInt(kSection, "WindowY", 0));
  const int cx = int(app->GetProfileInt(kSection, "WindowCX", 540));
  const int cy = int(app->GetProfileInt(kSection, "WindowCY", 680));
  // SM_CYFULLSCREEN leaves out the caption's height, so it is passed apart and added to the area
  // by ClampWindowRect.
  const RECT r = ClampWindowRect(x, y, cx, cy, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN),
                                 GetSystemMetrics(SM_CYCAPTION));
  // No maximise box; the title is the program's alone.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
  return CFrameWnd::LoadFrame(resourceId, style, parent, context, r);
}

BOOL CVBIFrameWnd::CreateEx(DWORD exStyle, const char*, const std::string& title, DWORD style, const RECT& r,
                            CWnd* parent, UINT id) {
  // A window class can be registered under a name only once in a process, however many frames are
  // created.
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = IDC_ARROW;
    wc.lpszClassName = kWindowClass;
    RegisterClass(&wc);
  });
  const std::string running = fw::LoadString(kIdsRunningTitle);
  return CFrameWnd::CreateEx(exStyle, kWindowClass, running.empty() ? title : running, style, r, parent, id);
}

int CVBIFrameWnd::OnCreate(CREATESTRUCT* cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  static int programModule;  // the program's own table
  HICON icon = LoadIcon(&programModule, kIdrMainFrame);
  SetIcon(icon, TRUE);
  if (!m_wndStatusBar.CreateBar(this)) return -1;
  SetMenu(nullptr);
  // The icon reports with the same message that the view sends for an answered page, so using the
  // icon opens the gate when no page came.
  m_trayIcon.Add(m_hWnd, kIdrMainFrame, kPageLoadedMessage, icon, fw::LoadString(kIdsTrayTip));
  RecalcLayout();
  return 0;
}

void CVBIFrameWnd::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  // The bar keeps its height at the bottom and the view gets the rest: 600 high with a bar of 82
  // leaves 518. Before the bar exists its height counts as 0.
  const int bar = m_wndStatusBar.m_hWnd ? m_wndStatusBar.BarHeight() : 0;
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    ::MoveWindow(pane, 0, 0, client.Width(), std::max(0, int(client.Height()) - bar), TRUE);
  if (m_wndStatusBar.m_hWnd)
    m_wndStatusBar.MoveWindow(CRect(0, client.Height() - bar, client.Width(), client.Height()));
}

void CVBIFrameWnd::OnClose() {
  // Closing during a run cancels it: the window closes once the worker has ended.
  if (m_wndStatusBar.m_hWnd && m_wndStatusBar.WorkerKnown()) {
    // Acts as a press of Cancel, so closing a second time abandons the current file just as a
    // second press does.
    m_wndStatusBar.SendMessage(WM_COMMAND, WPARAM(kIdcCancel) | (WPARAM(BN_CLICKED) << 16), 0);
    return;
  }
  DestroyWindow();
}

void CVBIFrameWnd::OnDestroy() {
  m_trayIcon.Delete();
  // Covers an end that did not pass through OnClose, such as the DestroyWindow in ExitInstance;
  // after FinishRun it does nothing.
  m_wndStatusBar.StopWorker();
  // The place it has when neither maximised nor minimised.
  WINDOWPLACEMENT placement;
  CRect r;
  if (::GetWindowPlacement(m_hWnd, &placement)) r = placement.rcNormalPosition;
  else GetWindowRect(&r);
  if (CWinApp* app = AfxGetApp()) {
    // LoadFrame reads these four values at the next start and fits them to the screen then.
    app->WriteProfileInt(kSection, "WindowX", r.left);
    app->WriteProfileInt(kSection, "WindowY", r.top);
    app->WriteProfileInt(kSection, "WindowCX", r.Width());
    app->WriteProfileInt(kSection, "WindowCY", r.Height());
  }
  CFrameWnd::OnDestroy();
}

IMPLEMENT_DYNCREATE(CMainFrame, CVBIFrameWnd)

CMainFrame::CMainFrame() { MapMessage(kPageLoadedMessage, &CMainFrame::OnPageLoaded); }

LRESULT CMainFrame::OnPageLoaded(WPARAM, LPARAM) {
  // Only opens the gate; the run itself starts at the bar's next status tick, up to about a second
  // later.
  m_wndStatusBar.OpenGate();
  return 0;
}
