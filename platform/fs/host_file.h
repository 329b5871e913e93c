// Reading the files of a folder by its host path as it stands: no drive mapping and no
// matching of names without case, for a caller that reads many files of a folder whose host
// path and entry names it already has (the EPG data folder's listing).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plat::fs {

// The folder is held open while the object lives: the listing and every read go by its
// descriptor, with no path walk per file and no allocation for the listing's buffer.
class HostFolder {
 public:
  explicit HostFolder(const std::string& hostPath);
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The names of the files (not folders) in the folder, in no order; nothing when it cannot
  // be read. Links count as what they lead to.
  std::optional<std::vector<std::string>> ListFiles() const;
  // Reads at most `capacity` bytes of the entry `name` into `buffer`; the number read, or
  // nothing when it cannot be opened or read (a folder, a missing name, a name with a
  // separator).
  std::optional<std::size_t> ReadFile(const std::string& name, char* buffer, std::size_t capacity) const;

 private:
  int fd_ = -1;
};

}  // namespace plat::fs
