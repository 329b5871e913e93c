#include "app/common/kit/tips/auto_hide_tool_tip.h"

void CAutoHideToolTip::OnTimer(UINT_PTR id) {
  // A failure while handling a tick must not end the program's loop.
  try {
    if (id == ctl::ToolTip::kAutoPopTimer) KillTimer(id);
    else CToolTipCtrl::OnTimer(id);
  } catch (...) {}
}
