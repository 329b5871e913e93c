/*
 * Puts a yes or no question whose answer is the modal result. The template carries the texts for
 * media type 0, and OnInitDialog replaces two of them for any other type.
 */
#include "app/screens/video/discs/dialogs/format_confirm_dlg.h"

CDvdFormatConfirmDlg::CDvdFormatConfirmDlg(int mediaType, CWnd* parent) : CDialog(IDD, parent), mediaType_(mediaType) {
  SetTemplate(Template());
}

fw::DialogTemplate CDvdFormatConfirmDlg::Template() {
  fw::DialogTemplate t{IDD, "DVDのフォーマット", 250, 100, {}};
  t.controls = {
      {WC_STATIC, "DVD-VR 規格のメディアではありません.", IDC_KIND, 10, 8, 230, 10, SS_LEFT, {}},
      {WC_STATIC, "メディアをフォーマットしますか?", IDC_QUESTION, 10, 22, 230, 10, SS_LEFT, {}},
      {WC_STATIC, "「はい」の場合は、メディアをフォーマットします.", IDC_YES_TEXT, 10, 36, 230, 10, SS_LEFT, {}},
      {WC_STATIC, "｢いいえ｣の場合は、このメディアには録画されません.\n録画前にフォーマット済みのメディアに入れ替えてください.",
       IDC_NO_TEXT, 10, 48, 236, 22, SS_LEFT, {}},
      {WC_BUTTON, "はい", IDOK, 66, 78, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, {}},
      {WC_BUTTON, "いいえ", IDCANCEL, 134, 78, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, {}},
  };
  return t;
}

BOOL CDvdFormatConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The second replacement also drops the advice to change to a formatted medium before recording.
  if (mediaType_ != 0) {
    SetDlgItemText(IDC_KIND, "DVD+VR 規格のメディアではありません.");
    SetDlgItemText(IDC_NO_TEXT, "｢いいえ｣の場合は、このメディアには録画されません.");
  }
  return TRUE;
}

BOOL CDvdFormatConfirmDlg::PreTranslateMessage(MSG* msg) {
  // Enter would otherwise answer はい, the default button, and Escape いいえ; swallowing both keeps a
  // stray key from deciding about a format.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}
