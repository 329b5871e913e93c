/*
 * Holds two password dialogs that move their edits into strings by data exchange. The change
 * dialog checks the input itself and stores the new password through the access functions it was
 * given. The other one compares nothing: it leaves the typed text in m_strPassword for its caller.
 */
#include "app/screens/video/discs/dialogs/password_dlgs.h"

#include "app/screens/video/discs/dialogs/warning_box.h"

namespace {
constexpr DWORD kPasswordEdit = WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL;
}  // namespace

CDvdPasswordChangeDlg::CDvdPasswordChangeDlg(discs::ParentalPasswordAccess access, CWnd* parent)
    : CDialog(IDD, parent), access_(std::move(access)) {
  SetTemplate(Template());
}

fw::DialogTemplate CDvdPasswordChangeDlg::Template() {
  fw::DialogTemplate t{IDD, "パスワードの変更", 262, 92, {}};
  t.controls = {
      {WC_STATIC, "現在のパスワード(&O):", -1, 10, 10, 150, 10, SS_LEFT, {}},
      {WC_EDIT, "", IDC_CURRENT, 166, 8, 86, 13, kPasswordEdit, {}},
      {WC_STATIC, "新しいパスワード(&N):", -1, 10, 28, 150, 10, SS_LEFT, {}},
      {WC_EDIT, "", IDC_NEW, 166, 26, 86, 13, kPasswordEdit, {}},
      {WC_STATIC, "新しいパスワードの確認入力(&F):", -1, 10, 46, 150, 10, SS_LEFT, {}},
      {WC_EDIT, "", IDC_AGAIN, 166, 44, 86, 13, kPasswordEdit, {}},
      {WC_BUTTON, "OK", IDOK, 142, 70, 52, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, {}},
      {WC_BUTTON, "キャンセル", IDCANCEL, 200, 70, 52, 14, BS_PUSHBUTTON | WS_TABSTOP, {}},
  };
  return t;
}

void CDvdPasswordChangeDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_CURRENT, m_strCurrent);
  DDX_Text(dx, IDC_NEW, m_strNew);
  DDX_Text(dx, IDC_AGAIN, m_strAgain);
}

BOOL CDvdPasswordChangeDlg::OnInitDialog() {
  // Emptied before the base call, which fills the edits from these strings, so a dialog object
  // shown a second time does not bring back old input.
  m_strCurrent.clear();
  m_strNew.clear();
  m_strAgain.clear();
  CDialog::OnInitDialog();
  // Only an engine that answers "no password" lets the current one be left out; one that
  // cannot be read still asks for it.
  const int state = access_.state ? access_.state() : -1;
  // OnOK does not ask for the state again: the blank text of the disabled edit still goes to
  // check, which has to answer 1.
  if (state == 0)
    if (CWnd* current = GetDlgItem(IDC_CURRENT)) current->EnableWindow(FALSE);
  return TRUE;
}

void CDvdPasswordChangeDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Only 1 passes. A different password (0), an unreadable engine (-1) and a missing function all
  // give the same warning, and the dialog stays open.
  if (!access_.check || access_.check(m_strCurrent) != 1) {
    discs::ShowWarning(m_hWnd, "入力された現在のパスワードが正しくありません.");
    return;
  }
  if (m_strNew != m_strAgain) {
    discs::ShowWarning(m_hWnd, "新しいパスワードと再入力したパスワードが一致しません.");
    return;
  }
  // Two empty entries are equal and get past the comparison above, so they are caught here.
  if (m_strNew.empty()) {
    discs::ShowWarning(m_hWnd, "新しいパスワードを入力してください.");
    return;
  }
  if (access_.set) access_.set(m_strNew);
  EndDialog(IDOK);
}

CDvdParentalPasswordDlg::CDvdParentalPasswordDlg(CWnd* parent) : CDialog(IDD, parent) { SetTemplate(Template()); }

fw::DialogTemplate CDvdParentalPasswordDlg::Template() {
  fw::DialogTemplate t{IDD, "DVD視聴制限の変更", 180, 70, {}};
  t.controls = {
      {WC_STATIC, "パスワードを入力してください.", -1, 10, 8, 160, 10, SS_LEFT, {}},
      {WC_EDIT, "", IDC_PASSWORD, 10, 22, 160, 13, kPasswordEdit, {}},
      {WC_BUTTON, "OK", IDOK, 60, 46, 52, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, {}},
      {WC_BUTTON, "キャンセル", IDCANCEL, 118, 46, 52, 14, BS_PUSHBUTTON | WS_TABSTOP, {}},
  };
  return t;
}

void CDvdParentalPasswordDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PASSWORD, m_strPassword);
  // Works on the text the line before has just read, so the order matters: 63 characters pass, 64
  // do not.
  DDV_MaxChars(dx, m_strPassword, kMaxChars);
}
