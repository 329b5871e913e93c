// Private profile (INI) files: "[section]" headers and "key=value" lines, names compared
// without case. Files are read and written as bytes (CP932 in this system's files).
#pragma once

#include <string>
#include <string_view>

namespace plat::fs {

// The value, at most maxLength-1 bytes (cut on a CP932 character boundary), or the default.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    std::string_view file, std::size_t maxLength = 4096);
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, std::string_view file);
// Writes (or replaces) the value, atomically; the file is created when missing.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view file);

}  // namespace plat::fs
