// The program folder lookup, the process list and this program's command line.
#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/win_error.h"
#include "platform/fs/known_folders.h"
#include "platform/process/folder_names.h"
#include "platform/process/process.h"

namespace plat {

namespace {

// Reads to the end of the stream rather than by size, because files under /proc report a size of
// zero. A file that can't be opened gives "", which ListProcesses takes as having no name.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A NUL ends a part instead of separating two, so "a\0\0b\0" gives "a", "" and "b": empty
// arguments are kept and the last NUL adds none. Text after the last NUL still counts as a part.
std::vector<std::string> SplitNul(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Folders usually carry the x bit too, so the regular file test is what keeps them out.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgram(std::string_view bareName) {
  if (bareName.empty() || bareName.find_first_of("/\\") != std::string_view::npos ||
      bareName.find("..") != std::string_view::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return "";
  }
  std::string_view stem = bareName;
  // "MTWakeup.exe" gives the stem "MTWakeup"; without the ending both candidates are the same
  // name.
  if (detail::EndsWithNoCase(stem, ".exe")) stem.remove_suffix(4);
  // The name as given wins over the bare stem.
  std::string found = detail::FindEntry(fs::GetProgramFolder(), {bareName, stem}, IsExecutableFile);
  if (!found.empty()) return found;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return "";
}

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> list;
  for (const std::string& entry : detail::FolderEntries("/proc")) {
    if (entry.empty() || !std::isdigit(static_cast<unsigned char>(entry[0]))) continue;
    char* end = nullptr;
    unsigned long pid = std::strtoul(entry.c_str(), &end, 10);
    // The whole entry name must be a number; one such as "12ab" is passed over.
    if (*end != '\0') continue;
    ProcessEntry process;
    process.pid = DWORD(pid);
    char buffer[PATH_MAX];
    // readlink writes no ending NUL, so the path is built from the returned length.
    ssize_t n = ::readlink(("/proc/" + entry + "/exe").c_str(), buffer, sizeof buffer - 1);
    if (n > 0) process.path.assign(buffer, static_cast<std::size_t>(n));
    if (!process.path.empty()) {
      process.name = process.path.substr(process.path.rfind('/') + 1);
    } else {
      // Another user's process or a kernel thread: the short name is all there is.
      process.name = ReadWhole("/proc/" + entry + "/comm");
      if (!process.name.empty() && process.name.back() == '\n') process.name.pop_back();
    }
    // A process that ends after the folder was listed may leave neither a path nor a short name,
    // and is then left out.
    if (!process.name.empty()) list.push_back(std::move(process));
  }
  std::sort(list.begin(), list.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  return list;
}

std::vector<std::string> GetCommandLineArgs() { return SplitNul(ReadWhole("/proc/self/cmdline")); }

}  // namespace plat
