/*
 * Turns a library name or path into a host file and loads it with dlopen, counting the loads of
 * each handle. LoadLibrary gets its file from FindLibraryFile and enters the handle in g_uses;
 * GetProcAddress and FreeLibrary look there before they pass a handle to the loader. g_lock guards
 * that table. Failures leave their reason in the last error, while the file searches just return
 * an empty result.
 */
#include "platform/process/library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

#include "platform/base/win_error.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "platform/process/folder_names.h"

namespace plat {

namespace {

std::mutex g_lock;
// dlopen gives the same handle for a file already loaded, so two loads make one entry with count
// 2, and the first FreeLibrary leaves 1.
std::map<void*, int> g_uses;  // loaded handles and how often each was loaded

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The stem a name stands for: "TarvoRes00.DLL" -> "TarvoRes00", "libfoo.so" -> "libfoo".
std::string_view StemOf(std::string_view name) {
  for (std::string_view ext : {".dll", ".so"})
    if (detail::EndsWithNoCase(name, ext)) return name.substr(0, name.size() - ext.size());
  return name;
}

// Whether a file name in a folder is the library `stem` stands for (stem may be a pattern).
bool IsLibraryFor(std::string_view file, std::string_view stem) {
  if (!detail::EndsWithNoCase(file, ".so")) return false;
  std::string_view fileStem = file.substr(0, file.size() - 3);
  if (fs::MatchesPattern(fileStem, stem)) return true;
  // "libTarvoRes00" fits the stem "TarvoRes00" here, after its "lib" is cut. A stem shorter than
  // three characters cannot equal "lib", so substr(3) is not reached with it.
  return detail::EqualsNoCase(fileStem.substr(0, 3), "lib") && fs::MatchesPattern(fileStem.substr(3), stem);
}

// The first file in `folder` for a stem: "<stem>.so", then "lib<stem>.so".
std::string FindIn(const std::string& folder, std::string_view stem) {
  const std::string plain = std::string(stem) + ".so";
  return detail::FindEntry(folder, {plain, "lib" + plain}, IsFile);
}

// Files sort by their stem without "lib" and without case, as their other names would.
std::string SortKey(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "libTarvoRes01.so" thus sorts as "tarvores01.so", between TarvoRes00.so and TarvoRes02.so.
  return name.starts_with("lib") ? name.substr(3) : name;
}

}  // namespace

std::string FindLibraryFile(std::string_view nameOrPath) {
  std::string name(nameOrPath);
  for (char& c : name)
    if (c == '\\') c = '/';
  std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    // A path is tried as given, then with its file name in another case, then by stem:
    // "/opt/Foo.DLL" may end at /opt/Foo.so or /opt/libFoo.so. The folder part must be spelled
    // exactly, and the program and library folders are not searched.
    if (IsFile(name)) return name;
    // For "/foo.so" the slash is at 0 and the cut would leave an empty folder name, which cannot
    // be opened.
    std::string folder = slash == 0 ? "/" : name.substr(0, slash);
    std::string_view file = std::string_view(name).substr(slash + 1);
    for (const std::string& entry : detail::FolderEntries(folder))
      if (detail::EqualsNoCase(entry, file) && IsFile(folder + "/" + entry)) return folder + "/" + entry;
    return FindIn(folder, StemOf(file));
  }
  std::string_view stem = StemOf(name);
  // Patterns are for FindLibraries. A bare ".dll" has an empty stem and would otherwise look for
  // ".so" and "lib.so".
  if (stem.empty() || stem.find_first_of("*?") != std::string_view::npos) return "";
  for (const std::string& folder : {fs::GetProgramFolder(), fs::GetLibraryFolder()}) {
    std::string found = FindIn(folder, stem);
    if (!found.empty()) return found;
  }
  return "";
}

HMODULE LoadLibrary(std::string_view nameOrPath) {
  std::string path = FindLibraryFile(nameOrPath);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // Held over both dlopen and the count, so that no other thread can free the handle between the
  // two.
  std::lock_guard<std::mutex> lock(g_lock);
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  ++g_uses[handle];
  SetLastError(ERROR_SUCCESS);
  return handle;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_uses.count(module)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  void* symbol = name ? ::dlsym(module, name) : nullptr;
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_uses.find(module);
  if (it == g_uses.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Every call gives back one dlopen. The entry goes with the last one, so a further call with the
  // old handle stops at the check above.
  if (--it->second == 0) g_uses.erase(it);
  ::dlclose(module);
  return TRUE;
}

std::vector<std::string> FindLibraries(std::string_view pattern) {
  std::string_view stem = StemOf(pattern);
  std::vector<std::string> found;
  std::set<std::string> names;
  for (const std::string& folder : {fs::GetProgramFolder(), fs::GetLibraryFolder()}) {
    for (const std::string& entry : detail::FolderEntries(folder)) {
      // The name is recorded last, once the entry has proved to be a regular file; a folder of
      // that name does not hide a library in the next folder.
      if (IsLibraryFor(entry, stem) && IsFile(folder + "/" + entry) && names.insert(entry).second)
        found.push_back(folder + "/" + entry);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const std::string& a, const std::string& b) { return SortKey(a) < SortKey(b); });
  return found;
}

std::string ModuleFileOf(const void* address) {
  Dl_info info{};
  return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

std::string GetModuleFileName(HMODULE module) {
  std::string byAddress = ModuleFileOf(module);
  if (!byAddress.empty() && byAddress[0] == '/') return byAddress;
  // A handle is the module's entry in the loader's list.
  void* self = ::dlopen(nullptr, RTLD_NOW);
  link_map* map = nullptr;
  if (self && ::dlinfo(self, RTLD_DI_LINKMAP, &map) != 0) map = nullptr;
  std::string found;
  // The list begins with the main program, whose name is empty and so is passed over.
  for (; map; map = map->l_next) {
    if (static_cast<void*>(map) == module && map->l_name && map->l_name[0] == '/') {
      found = map->l_name;
      break;
    }
  }
  if (self) ::dlclose(self);
  return found;
}

}  // namespace plat
