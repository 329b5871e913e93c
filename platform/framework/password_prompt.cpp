/*
 * Builds the password dialog from a template in memory, runs it modally and reduces its result to
 * IDOK or IDCANCEL, copying the text out only for IDOK.
 */
#include "platform/framework/password_prompt.h"

#include "platform/controls/edit.h"
#include "platform/controls/static_text.h"
#include "platform/framework/dialog.h"

namespace fw {

namespace {

class PasswordDialog : public CDialog {
 public:
  PasswordDialog(HWND owner, const std::string& caption, const std::string& prompt, int maxChars)
      : maxChars_(maxChars) {
    SetTemplate(
        {0,
         caption,
         180,
         64,
         {
             {WC_STATIC, prompt, -1, 8, 8, 164, 10, SS_LEFT | SS_NOPREFIX, {}},
             {WC_EDIT, "", kPasswordEditId, 8, 22, 164, 14, WS_TABSTOP | WS_GROUP | ES_PASSWORD | ES_AUTOHSCROLL, {}},
             {WC_BUTTON, "OK", IDOK, 68, 44, 50, 14, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, {}},
             {WC_BUTTON, "キャンセル", IDCANCEL, 122, 44, 50, 14, WS_TABSTOP, {}},
         }});
    m_pParentWnd = owner ? CWnd::FromHandle(owner) : nullptr;
  }
  std::string typed;

  BOOL OnInitDialog() override {
    // The limit is set before the user can type; a negative maxChars is treated as 0.
    if (auto* edit = ctl::ControlOf<ctl::Edit>(::GetDlgItem(m_hWnd, kPasswordEditId)))
      edit->SetLimitText(std::size_t(maxChars_ > 0 ? maxChars_ : 0));
    return CDialog::OnInitDialog();
  }
  void OnOK() override {
    // Read while the edit still exists, because the window is gone once DoModal returns and only
    // this member carries the text out.
    typed = GetDlgItemText(kPasswordEditId);
    EndDialog(IDOK);
  }

 private:
  int maxChars_;
};

}  // namespace

int PromptPassword(HWND owner, const std::string& caption, const std::string& prompt, std::string* text, int maxChars) {
  RegisterFrameworkClasses();
  PasswordDialog dlg(owner, caption, prompt, maxChars);
  int r = int(dlg.DoModal());
  if (r == IDOK && text) *text = dlg.typed;
  // Results other than IDOK, a failure to open included, are reported as IDCANCEL.
  return r == IDOK ? IDOK : IDCANCEL;
}

}  // namespace fw
