// Reading a file by its host path as it stands: no drive mapping and no matching of names
// without case, for a caller that reads many files of a folder whose host path and entry
// names it already has (the EPG data folder's listing).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plat::fs {

// Reads at most `capacity` bytes of the file at `hostPath` into `buffer`; the number read,
// or nothing when the file cannot be opened or read (a folder, a missing name).
std::optional<std::size_t> ReadHostFile(const std::string& hostPath, char* buffer, std::size_t capacity);

// The names of the files (not folders) in the folder at `hostPath`, in no order; nothing
// when it cannot be read. Links count as what they lead to.
std::optional<std::vector<std::string>> ListHostFiles(const std::string& hostPath);

}  // namespace plat::fs
