// The in-process server: class factory, unload check, and registration of the server and
// the filter in the machine hive ("Software\Classes\CLSID\...").

#include <new>
#include <string>

#include "platform/process/library.h"
#include "platform/registry/registry.h"
#include "support/ratefilter/changes.h"
#include "support/ratefilter/sound_rate_filter.h"

using namespace filters;

namespace {

constexpr const char* kName = "Sorvex Sound Rate Change";
// The category the filters of this kind are listed under.
constexpr GUID kLegacyFilterCategory{0x083863F1, 0x70DE, 0x11D0, {0xBD, 0x40, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
// Counts live factories and LockServer locks together; DllCanUnloadNow refuses while it is not
// zero.
std::atomic<long> g_locks{0};

class ClassFactory : public IClassFactory {
 public:
  ClassFactory() { ++g_locks; }
  ~ClassFactory() override { --g_locks; }
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      AddRef();
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT CreateInstance(Unknown* outer, const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* f = new (std::nothrow) CSoundRateChangeFilter;
    if (!f) return E_OUTOFMEMORY;
    // The new filter has one count. A successful query adds the caller's, and the Release below
    // leaves that one; after a failed query the Release drops the count to 0 and deletes the
    // filter.
    const HRESULT hr = f->QueryInterface(iid, out);
    f->Release();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    // Each TRUE needs its own FALSE later, or the library stays loaded.
    lock ? ++g_locks : --g_locks;
    return S_OK;
  }
};

std::string ClassKey() { return "Software\\Classes\\CLSID\\" + GuidText(CLSID_SoundRateChange); }
std::string FilterKey() {
  return "Software\\Classes\\CLSID\\" + GuidText(kLegacyFilterCategory) + "\\Instance\\" +
         GuidText(CLSID_SoundRateChange);
}

// The filter data: version 2, merit, pin count; per pin its flags (8 = output), one media
// type, its name and the pin it connects to (zero-terminated), then the type's major and
// minor identifiers.
std::string FilterData() {
  std::string d;
  // Numbers go in as they lie in memory, so the byte order is the machine's own.
  auto put32 = [&](DWORD v) { d.append(reinterpret_cast<const char*>(&v), 4); };
  auto putGuid = [&](const GUID& g) { d.append(reinterpret_cast<const char*>(&g), sizeof g); };
  put32(2);
  put32(kSoundRateMerit);
  put32(2);
  const struct {
    DWORD flags;
    const char* name;
    const char* connectsTo;
  } pins[] = {{0, "Input", "Output"}, {8, "Output", "Input"}};
  // Each pin takes 4 + 4 + 6 + 7 + 32 = 53 bytes ("Input" and "Output" with their zeros, then two
  // identifiers); with the 12 bytes before them the block is 118 bytes long.
  for (const auto& p : pins) {
    put32(p.flags);
    put32(1);
    d += p.name;
    d += '\0';
    d += p.connectsTo;
    d += '\0';
    putGuid(MEDIATYPE_Audio);
    // The null minor identifier names no particular subtype, just as PcmType leaves its subtype
    // null.
    putGuid(GUID_NULL);
  }
  return d;
}

// The address of a function in this library finds the library's own file rather than the host
// program's.
std::string LibraryPath() { return plat::ModuleFileOf(reinterpret_cast<const void*>(&DllRegisterServer)); }

}  // namespace

extern "C" {

HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(clsid == CLSID_SoundRateChange)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) ClassFactory;
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

// S_FALSE also passes SUCCEEDED, so a caller must compare the answer with S_OK before unloading.
HRESULT DllCanUnloadNow() { return g_locks == 0 && CSoundRateChangeFilter::objects == 0 ? S_OK : S_FALSE; }

HRESULT DllRegisterServer() {
  const std::string data = FilterData();
  HKEY key = nullptr;
  // The chain stops at the first failed write and leaves the earlier values in place;
  // DllUnregisterServer can clear such a partial entry, as it accepts missing keys. The key opened
  // last is the one FilterData needs.
  if (plat::RegWriteString(HKEY_LOCAL_MACHINE, ClassKey(), "", kName) != 0 ||
      plat::RegWriteString(HKEY_LOCAL_MACHINE, ClassKey() + "\\InprocServer32", "", LibraryPath()) != 0 ||
      plat::RegWriteString(HKEY_LOCAL_MACHINE, ClassKey() + "\\InprocServer32", "ThreadingModel", "Both") != 0 ||
      plat::RegWriteString(HKEY_LOCAL_MACHINE, FilterKey(), "FriendlyName", kName) != 0 ||
      plat::RegWriteString(HKEY_LOCAL_MACHINE, FilterKey(), "CLSID", GuidText(CLSID_SoundRateChange)) != 0 ||
      plat::RegCreateKeyEx(HKEY_LOCAL_MACHINE, FilterKey(), KEY_WRITE, &key) != 0)
    return E_FAIL;
  // Written as binary with an explicit size, because the data holds zero bytes that would end a
  // string early.
  const LONG r = plat::RegSetValueEx(key, "FilterData", REG_BINARY, data.data(), DWORD(data.size()));
  plat::RegCloseKey(key);
  return r == 0 ? S_OK : E_FAIL;
}

HRESULT DllUnregisterServer() {
  // Removes only this filter's entry under the category, not the category itself. Both deletions
  // run before either result is judged, so one failure does not keep the other key alive.
  const LONG a = plat::RegDeleteTree(HKEY_LOCAL_MACHINE, FilterKey());
  const LONG b = plat::RegDeleteTree(HKEY_LOCAL_MACHINE, ClassKey());
  return (a == 0 || a == 2) && (b == 0 || b == 2) ? S_OK : E_FAIL;  // 2: already gone
}

}  // extern "C"
