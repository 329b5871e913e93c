/*
 * Finds, checks and binds a design library, and decides when another one is due. SelectDesign
 * takes the choice from the settings record and keeps the paths, times and layout, which
 * CheckDesign later uses to follow the time of day without the record. Both go through
 * LoadResourceLibrary, which tries candidates until one passes the version test and gives it to
 * Bind. Bind swaps the function table and makes it the one BoundSkin returns to the drawing code.
 * The folder and any callbacks have to be set before the first load.
 */
#include "app/common/app/skin_binding.h"

#include <strings.h>

#include <algorithm>

#include "app/common/settings/settings_mirror.h"
#include "platform/fs/paths.h"

namespace shell {

namespace {

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool SamePath(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The eleven exports in binding order, with their members.
template <typename F>
void ForEachExport(SkinFunctions& f, F&& fn) {
  fn("LoadTarvoResource", reinterpret_cast<FARPROC*>(&f.pfnLoadTarvoResource));
  fn("GetTarvoColorForBackground", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoColorForBackground));
  fn("GetTarvoColorForVideo", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoColorForVideo));
  fn("GetTarvoColorForList", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoColorForList));
  fn("GetTarvoColorForContent", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoColorForContent));
  fn("GetTarvoColorForEPG", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoColorForEPG));
  fn("GetTarvoColorForSubContent", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoColorForSubContent));
  fn("IsFlatScroll", reinterpret_cast<FARPROC*>(&f.pfnIsFlatScroll));
  fn("GetTarvoColorForFenViewText", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoColorForFenViewText));
  fn("GetTarvoMiniTVColor", reinterpret_cast<FARPROC*>(&f.pfnGetTarvoMiniTVColor));
  fn("IsFlatScroll_EPG", reinterpret_cast<FARPROC*>(&f.pfnIsFlatScroll_EPG));
}

// Not owned. It points into a binding or at a table set by another caller, which must outlive its
// use here.
const SkinFunctions* gBound = nullptr;

}  // namespace

const SkinFunctions& BoundSkin() {
  // An all-null table lets callers test one function pointer without first asking whether anything
  // is bound.
  static const SkinFunctions kNone;
  return gBound ? *gBound : kNone;
}

void SetBoundSkin(const SkinFunctions* functions) { gBound = functions; }

CSkinBinding::~CSkinBinding() {
  Free();
  // Cleared only if still this object's, so a binding made later keeps its place.
  if (gBound == this) gBound = nullptr;
}

bool IsSkinLibraryName(std::string_view name) {
  static constexpr std::string_view kStem = "TarvoRes";
  static constexpr std::string_view kExt = ".dll";
  // The length test comes first because the comparisons below read at fixed offsets: 8 + 2 + 4 =
  // 14 characters. "tarvores07.DLL" passes, "TarvoRes7.dll" does not.
  if (name.size() != kStem.size() + 2 + kExt.size()) return false;
  if (strncasecmp(name.data(), kStem.data(), kStem.size()) != 0) return false;
  if (strncasecmp(name.data() + kStem.size() + 2, kExt.data(), kExt.size()) != 0) return false;
  // The two free characters may not be separators, dots or a zero, which would end the name early
  // as a C string.
  for (char c : name.substr(kStem.size(), 2))
    if (c == '/' || c == '\\' || c == '.' || c == '\0') return false;
  return true;
}

std::string CSkinBinding::PathOf(const std::string& name) const {
  // In the system's form: the paths are shown in messages.
  const std::string systemFolder = folder.starts_with('/') ? plat::fs::ToSystemPath(folder) : folder;
  return plat::fs::JoinPath(systemFolder, name);
}

void CSkinBinding::Show(const std::string& text) {
  if (showMessage) showMessage(text);
}

// A library without the version export is refused, as is version 1.0; 1.1 and 2.0 pass.
bool CSkinBinding::CheckResourceVersion(HMODULE module) {
  auto version = reinterpret_cast<PFN_GetTarvoResourceVersion>(plat::GetProcAddress(module, "GetTarvoResourceVersion"));
  if (!version) return false;
  int major = 0, minor = 0;
  version(&major, &minor);
  return static_cast<unsigned>(major) > 1 || (major == 1 && minor != 0);
}

// The caller receives one use of the module and must free it or pass it on. An empty path, the
// finder's sign for a missing file, gives null.
HMODULE CSkinBinding::LoadChecked(const std::string& hostPath) {
  if (hostPath.empty()) return nullptr;
  HMODULE m = plat::LoadLibrary(hostPath);
  if (!m) return nullptr;
  if (CheckResourceVersion(m)) return m;
  plat::FreeLibrary(m);
  return nullptr;
}

bool CSkinBinding::LoadResourceLibrary(const std::string& path) {
  const auto find = findLibrary ? findLibrary : [](std::string_view name) { return plat::FindLibraryFile(name); };
  const auto list = listLibraries ? listLibraries : [] { return plat::FindLibraries(kSkinPattern); };
  const std::string name = FileNameOf(path);
  // Only the file name part of the path is looked up; the folder part serves messages and
  // comparison.
  HMODULE m = IsSkinLibraryName(name) ? LoadChecked(find(name)) : nullptr;
  if (!m) m = LoadChecked(find(kDefaultSkinName));
  if (!m) {
    for (const std::string& candidate : list()) {
      if ((m = LoadChecked(candidate))) break;
    }
  }
  if (!m) {
    Show(path + "がロードできません.");
    return false;
  }
  // The requested path is recorded, not the one found. If TarvoRes05.dll is missing and the
  // default stands in, the idle check still sees its wanted path as loaded and does not reload
  // each time. A failure in Bind ends the load without trying further candidates.
  return Bind(m, path);
}

// Takes over the caller's use of the module and frees it on failure. The exports are gathered in a
// local table, so a missing one leaves the previous binding working.
bool CSkinBinding::Bind(HMODULE module, const std::string& requested) {
  SkinFunctions bound;
  std::string missing;
  ForEachExport(bound, [&](const char* exportName, FARPROC* slot) {
    if (!missing.empty()) return;
    *slot = plat::GetProcAddress(module, exportName);
    if (!*slot) missing = exportName;
  });
  if (!missing.empty()) {
    Show(missing + "関数のアドレス取得に失敗しました.");
    plat::FreeLibrary(module);
    return false;
  }
  // The pointers are replaced before the old library is freed, so the table never points into
  // unloaded code.
  static_cast<SkinFunctions&>(*this) = bound;
  if (module_ && module_ != module) plat::FreeLibrary(module_);
  else if (module_ == module) plat::FreeLibrary(module);  // the same file again: one use is enough
  module_ = module;
  loadedPath_ = requested;
  SetBoundSkin(this);
  return true;
}

// The program's binding may still point here; it then reads null functions. The cleared path makes
// the next selection load again.
void CSkinBinding::Free() {
  if (module_) plat::FreeLibrary(module_);
  module_ = nullptr;
  static_cast<SkinFunctions&>(*this) = SkinFunctions{};
  loadedPath_.clear();
}

bool CSkinBinding::SelectDesign(const settings::CSettingsMirror& r, int minuteOfDay) {
  const DesignTimes t = NormaliseDesignTimes(r.m_DesignChangeTime1, r.m_DesignChangeTime2, r.m_DesignChangeTime3);
  std::string name = r.m_ResDLLName;
  if (r.m_Res2UsedRes2) {
    const int period = DesignPeriod(t, minuteOfDay);
    name = period == 1 ? r.m_Res2DLLName : period == 2 ? r.m_NightResDLLName : r.m_MidnightResDLLName;
  }
  const std::string path = PathOf(name);
  if (!SamePath(path, loadedPath_)) {
    // Returning here leaves the earlier choice, times and layout as they were.
    if (!LoadResourceLibrary(path)) return false;
    // A newly loaded design is laid out even when the layout number is unchanged; without a load
    // only a changed number calls for it.
    if (applyLayout) applyLayout(r.m_MultLayout);
  } else if (applyLayout && layout_ != r.m_MultLayout) {
    applyLayout(r.m_MultLayout);
  }
  layout_ = r.m_MultLayout;
  designByTime_ = r.m_Res2UsedRes2;
  if (designByTime_) {
    designPaths_[0] = PathOf(r.m_Res2DLLName);
    designPaths_[1] = PathOf(r.m_NightResDLLName);
    designPaths_[2] = PathOf(r.m_MidnightResDLLName);
    times_ = t;
  } else {
    designPaths_[0] = PathOf(r.m_ResDLLName);
    designPaths_[1].clear();
    designPaths_[2].clear();
    // Placeholders: with one fixed design the times are not consulted.
    times_ = {-1, -1, -1};
  }
  // A new selection gives paths that failed before another chance.
  failedPaths_.clear();
  return true;
}

const std::string& CSkinBinding::WantedDesign(int minuteOfDay) const {
  // Periods 1 to 3 map to indexes 0 to 2.
  return designByTime_ ? designPaths_[DesignPeriod(times_, minuteOfDay) - 1] : designPaths_[0];
}

bool CSkinBinding::DesignChangeDue(int minuteOfDay) const {
  const std::string& wanted = WantedDesign(minuteOfDay);
  return !wanted.empty() && !SamePath(wanted, loadedPath_) && !failedPaths_.count(wanted);
}

void CSkinBinding::CheckDesign(int minuteOfDay) {
  if (!DesignChangeDue(minuteOfDay)) return;
  const std::string& wanted = WantedDesign(minuteOfDay);
  if (!LoadResourceLibrary(wanted)) {
    // Remembered so that a broken design does not bring up its message again on each idle check.
    failedPaths_.insert(wanted);
    return;
  }
  if (applyLayout) applyLayout(layout_);
}

}  // namespace shell
