/*
 * Sends the parent its report at once, with the group's checks already settled.
 */
#include "app/common/kit/buttons/focus_report_button.h"

void CFocusReportButton::OnSetFocus(CWnd* old) {
  CBButtonEx2::OnSetFocus(old);
  ::SendMessage(::GetParent(m_hWnd), WM_APP_CHILD_FOCUS, 0, LPARAM(m_ReportIndex));
}
