// Shared libraries, loaded by name or path. Settings and code name libraries as the other
// platform does ("TarvoRes00.DLL", "TVVelsip.dll", "RICHED32.DLL"): such a name is found
// as the same stem with ".so", with or without "lib" before it, matched without case, in
// the program folder and then the library folder (<program folder>/../lib). Loading the
// same file again, by any of its names, gives the same handle and counts one more use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

using HMODULE = void*;
using FARPROC = void (*)();

namespace plat {

// A bare name as above, or a path (with '/' or '\\'; its file name matched without case
// when the exact one is missing). Null with the last error set when nothing is found
// (ERROR_MOD_NOT_FOUND) or the file cannot be loaded.
HMODULE LoadLibrary(std::string_view nameOrPath);

// The export of that C name, or null (ERROR_PROC_NOT_FOUND). Cast to the function's type.
FARPROC GetProcAddress(HMODULE module, const char* name);

// One use less; the library is unloaded after its last. FALSE with ERROR_INVALID_HANDLE
// for a handle that is not loaded.
BOOL FreeLibrary(HMODULE module);

// The file of the loaded program or library that holds `address`, as the loader was given
// it; "" when no loaded file holds it.
std::string ModuleFileOf(const void* address);
// The file of a module named by its handle (from LoadLibrary or the loader) or by an address
// inside it, when the loader was given a full path; "". The handle is only compared with
// the loaded modules, never followed.
std::string GetModuleFileName(HMODULE module);

// The host path LoadLibrary would load for a name, or "".
std::string FindLibraryFile(std::string_view nameOrPath);

// The library files matching a pattern of the other platform's form ("TarvoRes??.dll":
// '?' one character, '*' any run), found as above; host paths sorted by file name, a name
// in the program folder hiding the same in the library folder.
std::vector<std::string> FindLibraries(std::string_view pattern);

}  // namespace plat
