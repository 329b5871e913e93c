// The model feature answers: machine values only, read on every call, so a changed model
// key takes effect without a restart.
#include "app/common/settings/settings_readers.h"

#include <algorithm>

namespace settings {
namespace {

DWORD Machine(const char* name, DWORD defaultValue) { return GetRegDword(kMachineKey, nullptr, name, defaultValue); }

}  // namespace

// The stored number is returned as it is, so a stored 2 answers 2: test these for non-zero, not
// for equality with TRUE.
BOOL IsRingSupported() { return Machine("m_RingSupport", 0); }
BOOL IsTvSupported() { return Machine("m_TvSupport", 1); }
BOOL IsFenTvSupported() { return Machine("m_FenTvSupport", 1); }
BOOL IsFenSupported() { return Machine("m_FenSupport", 0); }
BOOL IsFenFullSupported() { return Machine("m_FenFullSupport", 0); }
// The stored value is a negative one, so it is inverted: 0, also the default, means supported.
BOOL IsFenMailSupported() { return Machine("m_FenMailNoSupport", 0) == 0; }
BOOL IsLinkSupported() { return Machine("m_LinkSupport", 0); }
BOOL IsDvdRamSupported() { return Machine("m_DVDRAMSupport", 1); }
BOOL IsVrSupported() { return Machine("m_VRSupport", 0); }
BOOL IsVrFileSupported() { return Machine("m_VRFileSupport", 0); }
// Not inverted: here a non-zero answer means that the feature is missing.
BOOL IsSVideoUnsupported() { return Machine("m_SVideoNoSupport", 0); }
DWORD IsAutoReserveDelete() { return Machine("m_AutoReserveDelete", 0); }
// Without background recording this is FALSE whatever its own value says.
BOOL IsDoubleDisplaySupported() { return IsBackgroundRecSupported() && Machine("m_DoubleDispNoSupport", 0) == 0; }
BOOL IsPrintSupported() { return Machine("m_PrintNoSupport", 0) == 0; }
BOOL IsRecNoTsSupported() { return Machine("m_RecNoTsNoSupport", 0) == 0; }
BOOL IsBackgroundRecSupported() { return Machine("m_BKRecNoSupport", 0) == 0; }
DWORD GetMaxBitrate() { return Machine("m_MaxBitrate", 8); }

int GetLibAutoDelete() { return static_cast<int>(GetRegDword(nullptr, kSection, "m_Lib_AutoDelete", 0)); }

int GetColumnWidth(const std::string& name, int fallback) {
  // A negative fallback survives the unsigned trip: -1 becomes 0xFFFFFFFF, which the next test
  // catches and answers with the fallback itself.
  const DWORD stored = GetRegDword(nullptr, kSection, name.c_str(), static_cast<DWORD>(fallback));
  if (stored > 0x7FFFFFFFu) return fallback;
  // The cap also applies to a fallback that came back as the stored value.
  return static_cast<int>(std::min<DWORD>(stored, kMaxColumnWidth));
}

}  // namespace settings
