// The modal name entry of the media library: the caller sets the name and the mode (add or
// rename), runs the dialog and reads the name after OK. An empty name is refused.
#pragma once

#include <string>

#include "platform/framework/dialog.h"

class CNameEditDlg : public CDialog {
 public:
  static constexpr UINT IDD = 652;
  static constexpr int IDC_NAME_EDIT = 32805;
  static constexpr int kMaxName = 64;
  enum Mode { kAdd = 1, kRename = 2 };

  explicit CNameEditDlg(CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

  std::string m_strName;
  int m_nMode = kRename;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
