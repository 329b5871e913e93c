// A skin button that tells its parent when it gets the focus (WM_APP_CHILD_FOCUS with its
// report index), after the focus group's handling.
#pragma once

#include "app/common/kit/buttons/bbutton_ex.h"

class CFocusReportButton : public CBButtonEx2 {
 public:
  int m_ReportIndex = -1;

 protected:
  void OnSetFocus(CWnd* old) override;
};
