// Where the guide finds its data: the EPG data folder named by the machine's settings (the
// user's channel table: outside/chtable).
#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace guide {

inline constexpr const char* kEpgKey = "Software\\MORVANE\\Vistrum\\EPG";

// A string value, or "" when the key or value cannot be read or does not fit 260 bytes.
std::string ReadRegistryString(HKEY root, std::string_view key, std::string_view value);
// Appends a separator when the path ends in a name ('/' for host paths, else '\').
void AppendBackslash(std::string& path);
// "EPG data" of the EPG key, with a separator; "" when missing.
std::string GetEpgDataFolder();

}  // namespace guide
