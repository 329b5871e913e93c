// Dialog 708: asks whether the medium in the recording drive, which is not of the kind the
// recorder writes, is to be formatted. "はい" answers IDOK, "いいえ" IDCANCEL; Enter and
// Escape are not dialog keys. The media type (0 DVD-VR, else DVD+VR) picks the texts.
#pragma once

#include "platform/framework/dialog.h"

class CDvdFormatConfirmDlg : public CDialog {
 public:
  static constexpr UINT IDD = 708;
  static constexpr int IDC_KIND = 1253, IDC_QUESTION = 1254, IDC_YES_TEXT = 1255, IDC_NO_TEXT = 1256;

  explicit CDvdFormatConfirmDlg(int mediaType, CWnd* parent = nullptr);
  static fw::DialogTemplate Template();
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;

 private:
  int mediaType_;
};
