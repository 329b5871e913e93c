// Reading a file by its host path as it stands: no drive mapping and no matching of names
// without case, for a caller that reads many files of a folder whose host path and entry
// names it already has (the EPG data folder's listing).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace plat::fs {

// Reads at most `capacity` bytes of the file at `hostPath` into `buffer`; the number read,
// or nothing when the file cannot be opened or read (a folder, a missing name).
std::optional<std::size_t> ReadHostFile(const std::string& hostPath, char* buffer, std::size_t capacity);

}  // namespace plat::fs
