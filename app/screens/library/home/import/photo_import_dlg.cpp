/*
 * Runs a photo import on a worker thread behind a progress dialog. The worker queues catalogue
 * calls and texts under m_Lock and posts a message without data; the handlers swap the queues out
 * and work through them on the dialog's thread. A catalogue call blocks the worker until its
 * promise is answered, while texts and steps do not. The dialog closes itself once the worker has
 * ended and been joined.
 */
#include "app/screens/library/home/import/photo_import_dlg.h"

#include "platform/framework/message_box.h"

namespace {

constexpr UINT kCallMessage = WM_APP + 1;
constexpr UINT kTellMessage = WM_APP + 2;
constexpr UINT kStepMessage = WM_APP + 3;
constexpr UINT kDoneMessage = WM_APP + 4;

fw::DialogTemplate ImportTemplate() {
  fw::DialogTemplate t{CPhotoImportDlg::kTemplateId, "デジカメ連携", 200, 52, {}};
  t.controls = {
      {WC_STATIC, "ライブラリへ静止画ファイルを登録中です.", int(CPhotoImportDlg::kText), 10, 8, 180, 10, SS_LEFT, {}},
      {PROGRESS_CLASS, "", int(CPhotoImportDlg::kProgress), 10, 26, 180, 12, WS_BORDER, {}},
  };
  return t;
}

}  // namespace

CPhotoImportDlg::CPhotoImportDlg(CWnd* parent, std::vector<home::ImportEntry> entries, home::PhotoImportSettings settings,
                                 home::IPhotoCatalog& catalog, home::PhotoImportUi ui)
    : CDialog(kTemplateId, parent),
      m_Entries(std::move(entries)),
      m_Settings(std::move(settings)),
      m_Catalog(catalog),
      m_Ui(std::move(ui)) {
  SetTemplate(ImportTemplate());
  MapMessage(kCallMessage, &CPhotoImportDlg::OnCall);
  MapMessage(kTellMessage, &CPhotoImportDlg::OnTell);
  MapMessage(kStepMessage, &CPhotoImportDlg::OnStep);
  MapMessage(kDoneMessage, &CPhotoImportDlg::OnDone);
}

CPhotoImportDlg::~CPhotoImportDlg() {
  // Set before the lock is taken: a later onUi call sees it and returns false, and an earlier one
  // is already queued and answered below. Otherwise the join could wait for ever.
  m_Stop = true;
  {
    // A call still waiting (the dialog went without its end) is answered "not filed".
    std::lock_guard<std::mutex> hold(m_Lock);
    for (auto& call : m_Calls) call.second.set_value(false);
    m_Calls.clear();
  }
  if (m_Worker.joinable()) m_Worker.join();
}

BOOL CPhotoImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Progress.total = int(m_Entries.size());
  m_Bar.SubclassDlgItem(kProgress, this);
  // One step per entry, but only filed pictures advance the bar: with 3 entries and one skipped it
  // ends at 2.
  m_Bar.SetRange(0, m_Progress.total);
  m_Bar.SetPos(0);
  const HWND self = m_hWnd;
  // Of the caller's hooks only `copy` stays in effect; the other three are replaced here.
  home::PhotoImportUi ui = m_Ui;
  ui.onUi = [this, self](std::function<bool()> call) {
    std::future<bool> answer;
    {
      std::lock_guard<std::mutex> hold(m_Lock);
      if (m_Stop) return false;
      m_Calls.emplace_back(std::move(call), std::promise<bool>());
      // The future is taken under the lock, before OnCall can move the promise out of the queue.
      answer = m_Calls.back().second.get_future();
    }
    ::PostMessage(self, kCallMessage, 0, 0);
    return answer.get();
  };
  ui.tell = [this, self](const std::string& text) {
    {
      std::lock_guard<std::mutex> hold(m_Lock);
      m_Texts.push_back(text);
    }
    ::PostMessage(self, kTellMessage, 0, 0);
  };
  ui.stepped = [self] { ::PostMessage(self, kStepMessage, 0, 0); };
  m_Worker = std::thread([this, self, ui]() mutable {
    home::ImportPhotos(m_Entries, m_Settings, m_Catalog, ui, m_Progress, m_Stop);
    // Must precede the post, as OnDone ignores a message that arrives while this is false.
    m_Finished = true;
    ::PostMessage(self, kDoneMessage, 0, 0);
  });
  return TRUE;
}

LRESULT CPhotoImportDlg::OnCall(WPARAM, LPARAM) {
  std::vector<std::pair<std::function<bool()>, std::promise<bool>>> calls;
  {
    std::lock_guard<std::mutex> hold(m_Lock);
    calls.swap(m_Calls);
  }
  // Runs without m_Lock, so the worker can still queue texts during a slow call.
  for (auto& [call, answer] : calls) answer.set_value(call());
  OnStep(0, 0);
  return 0;
}

LRESULT CPhotoImportDlg::OnTell(WPARAM, LPARAM) {
  std::vector<std::string> texts;
  {
    std::lock_guard<std::mutex> hold(m_Lock);
    texts.swap(m_Texts);
  }
  for (const std::string& text : texts) {
    m_Messages.push_back(text);
    AfxMessageBox(text, MB_OK);
  }
  return 0;
}

LRESULT CPhotoImportDlg::OnStep(WPARAM, LPARAM) {
  m_Bar.SetPos(m_Progress.imported);
  return 0;
}

LRESULT CPhotoImportDlg::OnDone(WPARAM, LPARAM) {
  // Another process may post this message too: waiting here for a worker that still needs
  // this thread would hold both for ever.
  if (m_Done || !m_Finished) return 0;
  if (m_Worker.joinable()) m_Worker.join();
  OnCall(0, 0);
  // Shows texts whose own message has not been handled yet; that message then finds an empty
  // queue.
  OnTell(0, 0);
  m_Done = true;
  m_Imported = m_Progress.imported;
  EndDialog(IDOK);
  return 0;
}

void CPhotoImportDlg::OnCancel() {
  if (m_Done) CDialog::OnCancel();
}

void CPhotoImportDlg::OnOK() {
  if (m_Done) CDialog::OnOK();
}
