// The question at the end of the sleep timer: power the PC off? "いいえ" is the default;
// without an answer the dialog says yes by itself after 10 s.
#pragma once

#include "platform/framework/dialog.h"

class CSleepConfirmDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 685;
  static constexpr UINT_PTR kAnswerTimer = 1;
  static constexpr UINT kAnswerAfterMs = 10000;

  explicit CSleepConfirmDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

 protected:
  void OnTimer(UINT_PTR id) override;
};
