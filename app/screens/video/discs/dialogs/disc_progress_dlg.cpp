/*
 * Runs a disc operation behind a modal dialog: OnInitDialog starts the poll timer and the worker,
 * OnWorkerDone takes the start's answer, and OnTimer reads the percentage and tries the end once
 * the start has succeeded. The worker uses copies and only posts a message, so started_ and the
 * poll counters stay on the UI thread and need no lock. The derived dialogs supply the template,
 * the stall text and, for the finalize, the change of the status text.
 */
#include "app/screens/video/discs/dialogs/disc_progress_dlg.h"

#include "app/screens/video/discs/dialogs/warning_box.h"

namespace {
// The worker's start result, posted to the dialog.
constexpr UINT kWorkerDoneMessage = WM_APP + 1;
}  // namespace

CDiscProgressDlg::CDiscProgressDlg(UINT templateId, discs::DiscOperation operation, CWnd* parent)
    : CDialog(templateId, parent), operation_(std::move(operation)) {
  MapMessage(kWorkerDoneMessage, &CDiscProgressDlg::OnWorkerDone);
}

CDiscProgressDlg::~CDiscProgressDlg() { worker_.Join(INFINITE); }

void CDiscProgressDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_PROGRESS, m_Progress); }

BOOL CDiscProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Progress.SetRange(0, 100);
  m_Progress.SetPos(0);
  m_bRunning = false;
  SetTimer(kPollTimer, m_nPollMs);
  HWND self = m_hWnd;
  // Copied so that the worker touches no member of the dialog. An empty function counts as a
  // failed start and leads to IDNO.
  std::function<int()> start = operation_.start;
  m_bRunning = worker_.Start([self, start] {
    const int result = start ? start() : -1;
    ::PostMessage(self, kWorkerDoneMessage, WPARAM(result == 0 ? 0 : 1), 0);
  });
  // Without a worker nothing would ever end the dialog.
  if (!m_bRunning) EndDialog(IDNO);
  return TRUE;
}

LRESULT CDiscProgressDlg::OnWorkerDone(WPARAM failed, LPARAM) {
  worker_.Join(INFINITE);  // it has posted its last word
  if (failed) {
    KillTimer(kPollTimer);
    EndDialog(IDNO);
    return 0;
  }
  started_ = true;
  return 0;
}

void CDiscProgressDlg::OnTimer(UINT_PTR id) {
  if (id != kPollTimer) return CDialog::OnTimer(id);
  if (!m_bRunning || ended_) return;
  const int percentage = operation_.percentage ? operation_.percentage() : 0;
  m_Progress.SetPos(percentage);
  // last_ begins at -1, so the first poll is a change even at 0. With a limit of 3 and a steady
  // 100 whose end keeps failing, the count goes 0, 1, 2, 3 and the fourth poll stalls.
  if (percentage != last_) {
    last_ = percentage;
    stillPolls_ = 0;
    OnPercentage(percentage);
  } else {
    ++stillPolls_;
  }
  // Only a start that has answered can be ended: the worker may still be inside it.
  if (started_ && unsigned(percentage) > 99 && operation_.end && operation_.end() == 0) {
    KillTimer(kPollTimer);
    EndDialog(IDOK);
    return;
  }
  if (stillPolls_ >= m_nStallPolls) Stalled();
}

void CDiscProgressDlg::Stalled() {
  // Stopped before the box opens: a poll arriving meanwhile with the same percentage would find
  // the count at the limit and come in here again.
  KillTimer(kPollTimer);
  // Stops a job the engine still runs, so that the drive is free for the next one and a
  // start still inside the engine comes back (the window waits for it before it goes).
  if (operation_.end) operation_.end();
  discs::ShowWarning(m_hWnd, StalledText());
  EndDialog(IDABORT);
}

void CDiscProgressDlg::OnDestroy() {
  KillTimer(kPollTimer);
  // The worker posts to this window's handle, so the window waits for it; the UI thread blocks
  // here until the start returns.
  worker_.Join(INFINITE);
  CDialog::OnDestroy();
}

BOOL CDiscProgressDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

// --- finalize ------------------------------------------------------------------------------

CDvdFinalizeDlg::CDvdFinalizeDlg(discs::DiscOperation operation, CWnd* parent)
    : CDiscProgressDlg(IDD, std::move(operation), parent) {
  SetTemplate(Template());
}

fw::DialogTemplate CDvdFinalizeDlg::Template() {
  fw::DialogTemplate t{IDD, "DVDのファイナライズ", 186, 50, {}};
  t.controls = {
      {WC_STATIC, "ファイナライズ準備中です.", IDC_TEXT, 10, 9, 166, 10, SS_LEFT, {}},
      {PROGRESS_CLASS, "", IDC_PROGRESS, 10, 25, 166, 12, WS_BORDER, {}},
  };
  return t;
}

BOOL CDvdFinalizeDlg::OnInitDialog() {
  m_bTextSwitched = false;
  return CDiscProgressDlg::OnInitDialog();
}

// Runs before the end is tried, so a jump from 0 to 100 shows the new text while the end is
// called. After the first nonzero value the flag leaves the text alone.
void CDvdFinalizeDlg::OnPercentage(int percentage) {
  if (percentage == 0 || m_bTextSwitched) return;
  m_bTextSwitched = true;
  SetDlgItemText(IDC_TEXT, "ファイナライズ中です.");
}

const char* CDvdFinalizeDlg::StalledText() const {
  return "ファイナライズが終わりませんでした. 処理を中止します.\nメディアはファイナライズされていません.";
}

// --- format --------------------------------------------------------------------------------

CDvdFormatDlg::CDvdFormatDlg(discs::DiscOperation operation, CWnd* parent)
    : CDiscProgressDlg(IDD, std::move(operation), parent) {
  SetTemplate(Template());
}

fw::DialogTemplate CDvdFormatDlg::Template() {
  fw::DialogTemplate t{IDD, "DVDのフォーマット", 186, 50, {}};
  t.controls = {
      {WC_STATIC, "フォーマット中です.", -1, 10, 9, 166, 10, SS_LEFT, {}},
      {PROGRESS_CLASS, "", IDC_PROGRESS, 10, 25, 166, 12, WS_BORDER, {}},
  };
  return t;
}

const char* CDvdFormatDlg::StalledText() const {
  return "フォーマットが終わりませんでした. 処理を中止します.\nメディアはフォーマットされていません.";
}
