/*
 * Finds a mixer control by walking from device to destination, source line and control, then keeps
 * a value buffer that the driver reads and writes. Init does the walk and fills m_Details, whose
 * paDetails points into m_Values. GetValue and SetValue pass that structure to the mixer, and
 * return FALSE while no mixer is open. Close drops handle, buffer and pointer together, so it can
 * be called repeatedly.
 */
#include "app/common/mixer/mixer_base.h"

#include <cstring>

CMixerBase::~CMixerBase() { Close(); }

void CMixerBase::Close() {
  if (m_hMixer) mixerClose(m_hMixer);
  m_hMixer = nullptr;
  m_Values.clear();
  m_Details.paDetails = nullptr;
}

BOOL CMixerBase::Init(DWORD componentType, const char* sourceName, DWORD controlType, HWND callback) {
  if (!sourceName || mixerGetNumDevs() == 0) return FALSE;
  // A second Init drops the earlier binding here, even if the new one then fails; the two checks
  // above return with the old binding intact.
  Close();
  if (mixerOpen(&m_hMixer, 0, reinterpret_cast<DWORD_PTR>(callback), 0, callback ? CALLBACK_WINDOW : CALLBACK_NULL) !=
      MMSYSERR_NOERROR) {
    m_hMixer = nullptr;
    return FALSE;
  }
  // Every failure after the open goes through here, so a half-finished binding never keeps an open
  // handle.
  auto fail = [this] {
    Close();
    return FALSE;
  };

  MIXERCAPS caps{};
  if (mixerGetDevCaps(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return fail();
  MIXERLINE dst{};
  bool found = false;
  for (DWORD i = 0; i < caps.cDestinations && !found; ++i) {
    dst = {};
    dst.cbStruct = sizeof dst;
    dst.dwDestination = i;
    if (mixerGetLineInfo(m_hMixer, &dst, MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR) return fail();
    found = dst.dwComponentType == componentType;
  }
  if (!found) return fail();

  MIXERLINE src{};
  found = false;
  for (DWORD i = 0; i < dst.cConnections && !found; ++i) {
    src = {};
    src.cbStruct = sizeof src;
    src.dwDestination = dst.dwDestination;
    src.dwSource = i;
    if (mixerGetLineInfo(m_hMixer, &src, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR) return fail();
    found = std::strcmp(src.szName, sourceName) == 0;
  }
  if (!found) return fail();
  m_nChannels = src.cChannels;
  m_strSourceName = src.szName;
  m_strSourceShortName = src.szShortName;
  m_strDestinationName = dst.szName;
  if (src.cControls == 0) return fail();

  MIXERLINECONTROLS lc{};
  lc.cbStruct = sizeof lc;
  lc.dwLineID = src.dwLineID;
  lc.dwControlType = controlType;
  lc.cControls = 1;
  lc.cbmxctrl = sizeof m_Control;
  lc.pamxctrl = &m_Control;
  if (mixerGetLineControls(m_hMixer, &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR) return fail();

  // One value stands for the whole line: a stereo line with m_nChannels 2 still gives 1. Only a
  // non-uniform control on a line without channels gives 0.
  DWORD channels = (m_Control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) || m_nChannels ? 1 : 0;
  DWORD units = m_Control.dwControlType & MIXERCONTROL_CT_UNITS_MASK;
  // The units from boolean to percent all use four-byte values, which fit the LONG buffer; custom
  // units lie below the range and are refused.
  if (units < MIXERCONTROL_CT_UNITS_BOOLEAN || units > MIXERCONTROL_CT_UNITS_PERCENT) return fail();
  bool multiple = m_Control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE;
  // A line without channels has no value to hold: nothing may point into an empty buffer.
  if (channels == 0 || (multiple && m_Control.cMultipleItems == 0)) return fail();
  m_Values.assign((multiple ? m_Control.cMultipleItems : 1) * channels, 0);
  m_Details = {};
  m_Details.cbStruct = sizeof m_Details;
  m_Details.dwControlID = m_Control.dwControlID;
  m_Details.cChannels = channels;
  m_Details.cMultipleItems = m_Control.cMultipleItems;
  m_Details.cbDetails = sizeof(LONG);
  // Resizing m_Values after this would leave the pointer dangling.
  m_Details.paDetails = m_Values.data();
  return TRUE;
}

BOOL CMixerBase::GetValue() {
  return m_hMixer && mixerGetControlDetails(m_hMixer, &m_Details, MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

BOOL CMixerBase::SetValue() {
  return m_hMixer && mixerSetControlDetails(m_hMixer, &m_Details, MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}
