/*
 * Posts remote-control keys to the parent window and leaves other messages to the report list.
 */
#include "app/common/kit/lists/panel_list_ctrl.h"

#include "app/common/kit/lists/remote_keys.h"

BOOL CPanelListCtrl::PreTranslateMessage(MSG* msg) {
  if (kit::IsRemoteKey(*msg)) {
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessage(parent, msg->message, msg->wParam, msg->lParam);
    // The base class, which hides the tip on key-downs, is skipped for these keys.
    HideTitleTip();
    return TRUE;
  }
  return CReportListCtrl::PreTranslateMessage(msg);
}
