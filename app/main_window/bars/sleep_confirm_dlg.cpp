#include "app/main_window/bars/sleep_confirm_dlg.h"

#include "platform/framework/app.h"

namespace {

fw::DialogTemplate ConfirmTemplate() {
  fw::DialogTemplate t{CSleepConfirmDlg::kTemplateId, "", 170, 81, {}};
  t.controls = {
      {WC_STATIC, "スリープ時間になりました。", -1, 10, 8, 150, 10, SS_LEFT},
      {WC_STATIC, "本体電源を切っても良いですか?", -1, 10, 22, 150, 10, SS_LEFT},
      {WC_STATIC, "何も選択しなければ、自動的に実行します。", -1, 10, 36, 155, 10, SS_LEFT},
      {WC_BUTTON, "はい", IDOK, 30, 56, 50, 16, BS_PUSHBUTTON | WS_TABSTOP},
      {WC_BUTTON, "いいえ", IDCANCEL, 90, 56, 50, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
  };
  return t;
}

}  // namespace

CSleepConfirmDlg::CSleepConfirmDlg(CWnd* parent) : CDialog(kTemplateId, parent) { SetTemplate(ConfirmTemplate()); }

BOOL CSleepConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The main window's title, so the question says whose it is.
  if (CWnd* main = AfxGetMainWnd()) SetWindowText(main->GetWindowText());
  SetTimer(kAnswerTimer, kAnswerAfterMs);
  // The safe answer has the focus: a stray Enter keeps the PC on.
  if (CWnd* no = GetDlgItem(IDCANCEL)) GotoDlgCtrl(no);
  return FALSE;
}

void CSleepConfirmDlg::OnTimer(UINT_PTR id) {
  if (id != kAnswerTimer) return CDialog::OnTimer(id);
  KillTimer(kAnswerTimer);
  PostMessage(WM_COMMAND, IDOK, 0);
}
