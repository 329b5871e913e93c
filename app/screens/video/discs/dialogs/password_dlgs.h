// The DVD engine's parental password: dialog 506 changes it, dialog 507 asks for it before
// a changed parental level is stored. Neither ever reads the password out of the engine:
// the typed current password is compared by the access's check.
#pragma once

#include <string>

#include "app/screens/video/discs/dialogs/disc_access.h"
#include "platform/framework/dialog.h"

class CDvdPasswordChangeDlg : public CDialog {
 public:
  static constexpr UINT IDD = 506;
  static constexpr int IDC_CURRENT = 1514, IDC_NEW = 1515, IDC_AGAIN = 1516;

  explicit CDvdPasswordChangeDlg(discs::ParentalPasswordAccess access, CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

  std::string m_strCurrent, m_strNew, m_strAgain;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  discs::ParentalPasswordAccess access_;
};

class CDvdParentalPasswordDlg : public CDialog {
 public:
  static constexpr UINT IDD = 507;
  static constexpr int IDC_PASSWORD = 1514;
  static constexpr int kMaxChars = 63;

  explicit CDvdParentalPasswordDlg(CWnd* parent = nullptr);
  static fw::DialogTemplate Template();

  std::string m_strPassword;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
