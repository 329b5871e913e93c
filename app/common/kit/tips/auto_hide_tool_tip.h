// A tool-tip control whose tips stay while the mouse rests on the tool: the control's
// auto-pop timer is killed when it fires instead of hiding the tip. The caller creates it
// with TTS_ALWAYSTIP | TTS_NOPREFIX as any tool-tip control.
#pragma once

#include "platform/framework/common_controls.h"

class CAutoHideToolTip : public CToolTipCtrl {
 protected:
  void OnTimer(UINT_PTR id) override;
};
