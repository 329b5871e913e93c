// A check box bound to an on/off (or one list item's) mixer control; its check mirrors the
// control's value, also when another program changes it.
#pragma once

#include "app/common/mixer/mixer_base.h"
#include "platform/controls/controls.h"
#include "platform/framework/basic_controls.h"

class CMixerSwitch : public CButton, public CMixerBase {
 public:
  CMixerSwitch();

  // The check-box window (BS_AUTOCHECKBOX is added to `style`).
  BOOL Create(const std::string& text, DWORD style, const RECT& r, CWnd* parent, UINT id);
  // Binds the window to the control; a switch-class control takes item 0, a list-class one
  // the given item. The box stays disabled until the values could be read.
  BOOL Init(DWORD componentType, const char* sourceName, DWORD controlType, int item);
  // Writes `value` to the control; answers the value it had (0 without a bound control).
  LONG SetState(LONG value);

 protected:
  void OnDestroy() override;

 private:
  // The user's click, reflected by the parent: inverts the value.
  void OnClicked();
  LRESULT OnControlChange(WPARAM, LPARAM controlId);
  int m_nItem = 0;
  LONG* m_pValue = nullptr;
};
