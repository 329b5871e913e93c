// One control of one source line of the mixer, with its value buffer.
#pragma once

#include <string>
#include <vector>

#include "platform/mixer/mixer.h"

class CMixerBase {
 public:
  CMixerBase() = default;
  virtual ~CMixerBase();
  CMixerBase(const CMixerBase&) = delete;
  CMixerBase& operator=(const CMixerBase&) = delete;

  // Binds the control `controlType` of the source line `sourceName` (exact, byte-wise) under
  // the first destination of `componentType` on mixer device 0; its changes are posted to
  // `callback` (MM_MIXM_CONTROL_CHANGE). Silent on failure.
  BOOL Init(DWORD componentType, const char* sourceName, DWORD controlType, HWND callback);
  // Read or write the bound control's values.
  BOOL GetValue();
  BOOL SetValue();
  // Closes the mixer and frees the values.
  void Close();

 protected:
  std::string m_strSourceName;
  std::string m_strDestinationName;
  std::string m_strSourceShortName;
  HMIXER m_hMixer = nullptr;
  MIXERCONTROL m_Control{};
  DWORD m_nChannels = 0;
  MIXERCONTROLDETAILS m_Details{};
  std::vector<LONG> m_Values;  // (items or 1) x channels, item after item
};
