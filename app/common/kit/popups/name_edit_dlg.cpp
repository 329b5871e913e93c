/*
 * Runs a one-field modal dialog built from an in-memory template: data exchange moves the name
 * between the edit control and m_strName, and OK closes it only once that name is not empty.
 */
#include "app/common/kit/popups/name_edit_dlg.h"

#include "platform/framework/app.h"
#include "platform/framework/message_box.h"

CNameEditDlg::CNameEditDlg(CWnd* parent) : CDialog(IDD, parent) { SetTemplate(Template()); }

fw::DialogTemplate CNameEditDlg::Template() {
  return {IDD,
          "変更",
          187,
          60,
          {{WC_STATIC, "名前(&N) :", -1, 13, 8, 100, 10, 0, {}},
           {WC_EDIT, "", IDC_NAME_EDIT, 13, 20, 153, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, {}},
           {WC_BUTTON, "変更", IDOK, 62, 40, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, {}},
           {WC_BUTTON, "ｷｬﾝｾﾙ", IDCANCEL, 116, 40, 50, 14, WS_TABSTOP, {}}}};
}

void CNameEditDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NAME_EDIT, m_strName);
  DDV_MaxChars(dx, m_strName, kMaxName);
}

BOOL CNameEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The template already carries the rename title, so only add mode replaces it; m_nMode must be
  // set before the dialog runs.
  if (m_nMode == kAdd) SetWindowText("追加");
  return TRUE;
}

void CNameEditDlg::OnOK() {
  // Brings m_strName up to date for the empty test.
  if (!UpdateData(TRUE)) return;
  if (m_strName.empty()) {
    CWinApp* app = AfxGetApp();
    ::MessageBox(m_hWnd, "名前が未入力です．\n入力してください．", app ? app->m_pszAppName : "", MB_OK);
    if (CWnd* edit = GetDlgItem(IDC_NAME_EDIT)) edit->SetFocus();
    return;
  }
  EndDialog(IDOK);
}
