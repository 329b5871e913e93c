/*
 * Keeps a check box and one value of a mixer control in step. After Create has made the window,
 * Init binds it and points m_pValue at the chosen item in the base's value buffer. A click or
 * SetState then changes the buffer and writes it out with SetValue, while a mixer change message
 * reads it back with GetValue. OnDestroy ends the binding, after which SetState answers 0.
 */
#include "app/common/mixer/mixer_switch.h"

CMixerSwitch::CMixerSwitch() {
  MapMessage(MM_MIXM_CONTROL_CHANGE, &CMixerSwitch::OnControlChange);
  MapReflectCommand(BN_CLICKED, &CMixerSwitch::OnClicked);
}

BOOL CMixerSwitch::Create(const std::string& text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
  return CButton::Create(text, (style & ~BS_TYPEMASK) | BS_AUTOCHECKBOX, r, parent, id);
}

BOOL CMixerSwitch::Init(DWORD componentType, const char* sourceName, DWORD controlType, int item) {
  if (!m_hWnd) return FALSE;
  EnableWindow(FALSE);
  switch (controlType & MIXERCONTROL_CT_CLASS_MASK) {
    case MIXERCONTROL_CT_CLASS_SWITCH: m_nItem = 0; break;
    case MIXERCONTROL_CT_CLASS_LIST: m_nItem = item; break;
    default: return FALSE;
  }
  m_pValue = nullptr;
  if (!CMixerBase::Init(componentType, sourceName, controlType, m_hWnd)) return FALSE;
  if ((m_Control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) &&
      (m_nItem < 0 || DWORD(m_nItem) >= m_Control.cMultipleItems)) {
    Close();
    return FALSE;
  }
  // Values lie item by item, one for each channel: item 1 with two channels starts at m_Values[2].
  m_pValue = &m_Values[std::size_t(m_nItem) * m_Details.cChannels];
  if (GetValue()) {
    EnableWindow(TRUE);
    SetCheck(*m_pValue ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

LONG CMixerSwitch::SetState(LONG value) {
  if (!m_hMixer || !m_pValue) return 0;
  LONG previous = *m_pValue;
  *m_pValue = value;
  SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
  SetValue();
  return previous;
}

void CMixerSwitch::OnClicked() {
  if (!m_hMixer || !m_pValue) return;
  *m_pValue = *m_pValue ? 0 : 1;
  // An auto check box flips itself before BN_CLICKED; setting it again from the value keeps the
  // two from drifting apart.
  SetCheck(*m_pValue ? BST_CHECKED : BST_UNCHECKED);
  SetValue();
}

LRESULT CMixerSwitch::OnControlChange(WPARAM, LPARAM controlId) {
  // The ID is compared before GetValue, so a change of another control costs no read.
  if (m_hMixer && m_pValue && DWORD(controlId) == m_Control.dwControlID && GetValue())
    SetCheck(*m_pValue ? BST_CHECKED : BST_UNCHECKED);
  return 0;
}

void CMixerSwitch::OnDestroy() {
  // The pointer leads into the base's buffer, so it is dropped before Close.
  m_pValue = nullptr;
  Close();
  CButton::OnDestroy();
}
