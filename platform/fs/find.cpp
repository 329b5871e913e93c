// Listing folders: wildcard search, recursive listing and deleting by pattern, always in
// name order so that every run sees the same sequence.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "platform/base/win_error.h"
#include "platform/fs/files.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/paths.h"

namespace plat::fs {

namespace {

// Names in a host folder, without "." and "..", in name order.
bool ReadFolder(const std::string& folder, std::vector<std::string>* names) {
  DIR* dir = ::opendir(folder.c_str());
  // A missing folder is passed on as ENOTDIR, so FsError sees the same errno for it as for a path
  // that names a file.
  if (!dir) return detail::FailErrno(errno == ENOENT ? ENOTDIR : errno);
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name != "." && name != "..") names->emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names->begin(), names->end(), detail::NameLess);
  return true;
}

// The root is a special case: joining "etc" to "/" gives "/etc", not "//etc".
std::string HostJoin(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Adds what lies below `host` to `out`, depth first, while `relative` grows from "" to "A" to
// "A\b.txt". A subfolder that cannot be read adds nothing and the walk goes on.
void ListBelow(const std::string& host, const std::string& relative, std::vector<std::string>* out) {
  std::vector<std::string> names;
  if (!ReadFolder(host, &names)) return;
  for (const std::string& name : names) {
    std::string child = HostJoin(host, name);
    std::string rel = relative.empty() ? name : relative + "\\" + name;
    struct stat st;
    if (::lstat(child.c_str(), &st) != 0) continue;
    // A link to a folder is listed as an entry, never followed (no loops, no escape).
    if (S_ISDIR(st.st_mode)) ListBelow(child, rel, out);
    else out->push_back(rel);
  }
}

}  // namespace

std::vector<FindEntry> FindFiles(std::string_view pattern) {
  std::vector<FindEntry> found;
  std::string folder = FolderOf(pattern);
  std::string mask = FileNameOf(pattern);
  LONG error = 0;
  std::string host = detail::ResolveHostPath(folder.empty() ? GetCurrentDirectory() : folder, &error);
  if (host.empty()) {
    detail::Fail(error);
    return found;
  }
  std::vector<std::string> names;
  if (!ReadFolder(host, &names)) return found;
  for (const std::string& name : names) {
    if (!MatchesPattern(name, mask)) continue;
    std::string child = HostJoin(host, name);
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder and a link to a file shows that
    // file's size and time. For a dangling link lstat describes the link itself.
    if (::stat(child.c_str(), &st) != 0 && ::lstat(child.c_str(), &st) != 0) continue;
    FindEntry e;
    e.name = name;
    e.isDirectory = S_ISDIR(st.st_mode);
    e.size = e.isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
    e.writeTime = st.st_mtim.tv_sec;
    found.push_back(std::move(e));
  }
  // An empty answer always leaves a last error, here for a folder without a match.
  if (found.empty()) detail::Fail(ERROR_FILE_NOT_FOUND);
  return found;
}

std::vector<std::string> ListFilesRecursive(std::string_view folder) {
  std::vector<std::string> out;
  LONG error = 0;
  std::string host = detail::ResolveHostPath(folder, &error);
  if (host.empty()) {
    detail::Fail(error);
    return out;
  }
  ListBelow(host, "", &out);
  // The walk sorts each folder by itself, which is not the order of whole paths: it gives "a\x"
  // before "a.txt", but '.' sorts before '\'.
  std::sort(out.begin(), out.end(), detail::NameLess);
  return out;
}

int DeleteFiles(std::string_view pattern) {
  std::string folder = FolderOf(pattern);
  int deleted = 0;
  // The listing is complete before the first delete. A link to a folder counts as a folder and
  // stays; a failed delete is not counted and the rest go on.
  for (const FindEntry& e : FindFiles(pattern)) {
    if (!e.isDirectory && DeleteFile(JoinPath(folder.empty() ? GetCurrentDirectory() : folder, e.name))) ++deleted;
  }
  return deleted;
}

}  // namespace plat::fs
