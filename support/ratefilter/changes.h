// changes: the in-process server of the "Sorvex Sound Rate Change" filter. It plays PCM
// sound at the upstream segment's rate, can put one channel of a stereo pair on both, and
// trims sound that lags behind the timing source. Merit 0x200000 keeps it out of automatic
// graph building: a graph adds it by its class id.
#pragma once

#include "support/ratefilter/filter_layer.h"

inline constexpr CLSID CLSID_SoundRateChange{
    0xBAC6F1D5, 0x6BA0, 0x4109, {0x9F, 0x23, 0x5D, 0x07, 0x55, 0xCD, 0xA3, 0x04}};
inline constexpr GUID PROPSETID_SoundRateChange{
    0x84105C31, 0x1B6C, 0x44B3, {0x84, 0x4D, 0xA7, 0x80, 0xCC, 0x27, 0x93, 0x46}};
inline constexpr DWORD kSoundRateChannelModeProperty = 0x1000;  // int32: 1 both, 2 left, 3 right
inline constexpr DWORD kSoundRateMerit = 0x200000;
inline constexpr long kEventCatchUpBegins = 35771;
inline constexpr long kEventCatchUpEnds = 35772;

// The timing source the filter recognises upstream, and its interfaces.
inline constexpr CLSID CLSID_RateTimingSource{
    0xEC82C1E1, 0x6183, 0x11D5, {0x8E, 0x81, 0x00, 0x40, 0x26, 0x7E, 0xE4, 0xAF}};
inline constexpr IID IID_IRateSourceInfo{0xBC956160, 0x341D, 0x11D5, {0x8E, 0x81, 0x00, 0x40, 0x26, 0x7E, 0xE4, 0xAF}};
inline constexpr IID IID_IRateSourcePin{0x541E9044, 0xE0AC, 0x48AE, {0xA5, 0x9B, 0x3C, 0xF7, 0x99, 0x04, 0x2D, 0x95}};
inline constexpr CLSID CLSID_KsProxy{0x17CCA71B, 0xECD7, 0x11D0, {0xB9, 0x08, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

// The source's stream record; the bit rate in bit/s is the 32-bit word at byte 16.
struct RateSourceRecord {
  BYTE bytes[64];
};

class IRateSourceInfo : public filters::Unknown {
 public:
  virtual HRESULT GetStreamRecord(RateSourceRecord* record) = 0;
  virtual HRESULT GetDelayTicks(std::int64_t* ticks90kHz) = 0;
};

class IRateSourcePin : public filters::Unknown {
 public:
  virtual HRESULT GetCurrentTime(std::int64_t* time100ns) = 0;
};

// IKsPropertySet, as the filter answers it.
class IKsPropertySet {
 public:
  virtual ~IKsPropertySet() = default;
  virtual HRESULT Set(const GUID& set, DWORD id, void* instance, DWORD instanceLength, void* data, DWORD length) = 0;
  virtual HRESULT Get(const GUID& set, DWORD id, void* instance, DWORD instanceLength, void* data, DWORD length,
                      DWORD* returned) = 0;
  virtual HRESULT QuerySupported(const GUID& set, DWORD id, DWORD* support) = 0;
};

class IClassFactory : public filters::Unknown {
 public:
  virtual HRESULT CreateInstance(filters::Unknown* outer, const IID& iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

extern "C" {
__attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out);
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow();
// The server's class key and the filter's entry in the machine hive.
__attribute__((visibility("default"))) HRESULT DllRegisterServer();
__attribute__((visibility("default"))) HRESULT DllUnregisterServer();
}
