// The skin library: which design library to load for the time of day, its version test,
// and the eleven exports every window draws its skin through.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/app/design_times.h"
#include "include/tarvores.h"
#include "platform/process/library.h"

namespace settings {
struct CSettingsMirror;
}

namespace shell {

inline constexpr const char* kDefaultSkinName = "TarvoRes00.DLL";
inline constexpr const char* kSkinPattern = "TarvoRes??.dll";

// A skin name from the settings must be a bare file name "TarvoRes??.dll" (any case): the
// library's code runs in this program, so no other file may be named.
bool IsSkinLibraryName(std::string_view name);

struct SkinFunctions {
  PFN_LoadTarvoResource pfnLoadTarvoResource = nullptr;
  PFN_GetTarvoColorForBackground pfnGetTarvoColorForBackground = nullptr;
  PFN_GetTarvoColorForVideo pfnGetTarvoColorForVideo = nullptr;
  PFN_GetTarvoColorForList pfnGetTarvoColorForList = nullptr;
  PFN_GetTarvoColorForContent pfnGetTarvoColorForContent = nullptr;
  PFN_GetTarvoColorForSubContent pfnGetTarvoColorForSubContent = nullptr;
  PFN_GetTarvoColorForEPG pfnGetTarvoColorForEPG = nullptr;
  PFN_IsFlatScroll pfnIsFlatScroll = nullptr;
  PFN_GetTarvoMiniTVColor pfnGetTarvoMiniTVColor = nullptr;
  PFN_IsFlatScroll_EPG pfnIsFlatScroll_EPG = nullptr;
  PFN_GetTarvoColorForFenViewText pfnGetTarvoColorForFenViewText = nullptr;
};

// The functions of the program's binding (all null while nothing is bound): the kit windows
// load their bitmaps and read their colours through them. A binding becomes the program's
// when it binds a library; tests and tools may name other functions.
const SkinFunctions& BoundSkin();
void SetBoundSkin(const SkinFunctions* functions);

class CSkinBinding : public SkinFunctions {
 public:
  CSkinBinding() = default;
  CSkinBinding(const CSkinBinding&) = delete;
  CSkinBinding& operator=(const CSkinBinding&) = delete;
  ~CSkinBinding();

  // Shows a failure text (a message box with OK in the program).
  std::function<void(const std::string&)> showMessage;
  // Re-lays the main view for a layout after a switch; empty while there is no main view.
  std::function<void(int layout)> applyLayout;
  // The program folder (no trailing separator; a host path is shown in its system form);
  // set before the first load.
  std::string folder;
  // Where libraries are found: the host file of a bare name ("" when missing), and every
  // "TarvoRes??.dll" in name order. By default the program folder, then the library folder.
  std::function<std::string(std::string_view name)> findLibrary;
  std::function<std::vector<std::string>()> listLibraries;

  // Chooses the design for `minuteOfDay` from the record, loads it when it is not the one
  // loaded, stores the choice. FALSE when nothing could be loaded (message shown).
  bool SelectDesign(const settings::CSettingsMirror& record, int minuteOfDay);
  // The idle-time check: loads the design of the current period when it changed.
  void CheckDesign(int minuteOfDay);
  // Whether CheckDesign would load a design now (a cheap test, made before the caller's own
  // checks on every idle period).
  bool DesignChangeDue(int minuteOfDay) const;

  // Loads and binds the library at `path` (the folder joined with a bare name), falling back to
  // "TarvoRes00.DLL" and then every "TarvoRes??.dll" in name order.
  bool LoadResourceLibrary(const std::string& path);
  static bool CheckResourceVersion(HMODULE module);
  void Free();

  HMODULE Module() const { return module_; }
  const std::string& LoadedPath() const { return loadedPath_; }
  int Layout() const { return layout_; }
  const std::string& DesignPath(int i) const { return designPaths_[i - 1]; }
  int DesignByTime() const { return designByTime_; }
  DesignTimes Times() const { return times_; }

 private:
  // The design of the period `minuteOfDay` falls in ("" for none).
  const std::string& WantedDesign(int minuteOfDay) const;
  std::string PathOf(const std::string& name) const;
  bool Bind(HMODULE module, const std::string& requested);
  HMODULE LoadChecked(const std::string& hostPath);
  void Show(const std::string& text);

  HMODULE module_ = nullptr;
  std::string loadedPath_;
  int layout_ = 0;
  std::string designPaths_[3];
  int designByTime_ = 0;
  DesignTimes times_{-1, -1, -1};
  std::set<std::string> failedPaths_;  // paths the idle check tried in vain (not retried)
};

}  // namespace shell
