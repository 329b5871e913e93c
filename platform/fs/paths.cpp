// From system paths to host paths: the drive table, the current directory and the
// lookup of names that do not exist as spelt (without case, then by CP932 form).
#include "platform/fs/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "platform/base/text.h"
#include "platform/base/win_error.h"
#include "platform/fs/drives.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/known_folders.h"

namespace plat::fs {

using detail::HasDriveLetter;
using detail::IsSeparator;

namespace {

std::mutex g_currentMutex;
std::string g_current;  // empty until first asked: the program folder

std::string HostJoin(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether CP932 holds every character of a name: its CP932 form has no '?' that the name
// has not.
bool KeepsEveryCharacter(std::string_view name, std::string_view form) {
  return std::count(form.begin(), form.end(), '?') == std::count(name.begin(), name.end(), '?');
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What a folder holds for a name that does not exist as spelt.
struct Lookup {
  std::string found;     // the entry it stands for, or ""
  bool unknown = false;  // the folder cannot be read, or holds an entry that may be it
};

// The entry of `folder` equal to `name` without case, else one with the same CP932 form
// (a name that went through CP932: "～" U+FF5E for "〜" U+301C); the first in name order
// when several are. An entry whose characters CP932 cannot hold is never taken, but when
// its CP932 form is the name's, the name may stand for it: unknown.
Lookup FindEntry(const std::string& folder, const std::string& name) {
  Lookup out;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    out.unknown = errno != ENOENT && errno != ENOTDIR;
    return out;
  }
  // An ASCII name has no other CP932 spelling than its case-blind ones, but a "?" in it may
  // stand for a character that CP932 lacks.
  bool byForm = !IsAscii(name) || name.find('?') != std::string::npos;
  std::string form = byForm ? plat::Utf8ToCp932(name) : std::string();
  bool nameExact = byForm && KeepsEveryCharacter(name, form);
  std::string sameCase, sameForm;
  while (dirent* e = ::readdir(dir)) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (plat::CompareNoCase(entry, name) == 0) {
      if (sameCase.empty() || entry < sameCase) sameCase = entry;
    } else if (byForm && sameCase.empty() && !IsAscii(entry)) {
      std::string entryForm = plat::Utf8ToCp932(entry);
      if (plat::CompareCp932NoCase(entryForm, form) != 0) continue;
      if (!KeepsEveryCharacter(entry, entryForm)) out.unknown = true;
      else if (nameExact && (sameForm.empty() || entry < sameForm)) sameForm = entry;
    }
  }
  ::closedir(dir);
  out.found = !sameCase.empty() ? sameCase : sameForm;
  if (!out.found.empty()) out.unknown = false;
  return out;
}

// `parts` below `base`, each matched by FindEntry while the folders exist. `presence`, when
// asked for, tells whether the whole path exists.
std::string WalkNoCase(std::string base, const std::vector<std::string>& parts, PathPresence* presence = nullptr) {
  if (presence != nullptr) *presence = PathPresence::kPresent;
  // A path that exists as spelt (nearly every one) is found with one look: then every
  // folder on the way exists as spelt too, which is what the walk would take.
  if (!parts.empty()) {
    std::string exact = base;
    for (const std::string& part : parts) exact = HostJoin(exact, part);
    if (EntryExists(exact)) return exact;
  }
  bool matching = true;
  for (const std::string& part : parts) {
    std::string exact = HostJoin(base, part);
    if (matching && !EntryExists(exact)) {
      Lookup lookup = FindEntry(base, part);
      if (!lookup.found.empty()) {
        base = HostJoin(base, lookup.found);
        continue;
      }
      matching = false;  // below a missing name nothing can exist
      if (presence != nullptr) *presence = lookup.unknown ? PathPresence::kUnknown : PathPresence::kMissing;
    }
    base = std::move(exact);
  }
  return base;
}

// Text of an absolute path from its root ("C:" or "/") and components.
std::string Compose(const std::string& root, const std::vector<std::string>& parts) {
  if (root == "/") {
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
  }
  std::string out = root;
  for (const auto& p : parts) out += "\\" + p;
  return parts.empty() ? out + "\\" : out;
}

}  // namespace

namespace detail {

LONG FsError(int err) {
  switch (err) {
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EFBIG:
    case EDQUOT: return ERROR_DISK_FULL;
    case ELOOP: return ERROR_INVALID_NAME;
    default: return plat::ErrorFromErrno(err);
  }
}

bool Fail(LONG code) {
  plat::SetLastError(static_cast<DWORD>(code));
  return false;
}

std::string AbsolutePath(std::string_view path) {
  if (path.empty()) return {};
  if (path[0] == '/') return Compose("/", SplitComponents(path.substr(1)));
  if (HasDriveLetter(path)) {
    std::string root{static_cast<char>(path[0] & ~0x20), ':'};
    return Compose(root, SplitComponents(path.substr(2)));
  }
  std::string current = GetCurrentDirectory();
  if (IsSeparator(path[0])) {  // the root of the current drive
    std::string root = HasDriveLetter(current) ? current.substr(0, 2) : "/";
    return Compose(root, SplitComponents(path));
  }
  if (!IsAbsoluteSystemPath(current)) return {};
  return AbsolutePath(JoinPath(current, path));
}

std::string ResolveHostPath(std::string_view path, LONG* error, PathPresence* presence) {
  if (presence != nullptr) *presence = PathPresence::kUnknown;
  std::string abs = AbsolutePath(path);
  if (abs.empty()) {
    *error = ERROR_PATH_NOT_FOUND;
    return {};
  }
  if (abs[0] == '/') return WalkNoCase("/", SplitComponents(abs), presence);
  std::optional<DriveInfo> drive = GetDrive(abs[0]);
  if (!drive || drive->hostFolder.empty()) {
    *error = ERROR_PATH_NOT_FOUND;
    return {};
  }
  if (!drive->mediaPresent) {
    *error = ERROR_NOT_READY;
    return {};
  }
  std::string base = drive->hostFolder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return WalkNoCase(base, SplitComponents(std::string_view(abs).substr(2)), presence);
}

}  // namespace detail

std::string ToHostPath(std::string_view path) {
  LONG error = 0;
  return detail::ResolveHostPath(path, &error);
}

PathPresence ProbePath(std::string_view path) {
  LONG error = 0;
  PathPresence presence = PathPresence::kUnknown;
  detail::ResolveHostPath(path, &error, &presence);
  return presence;
}

std::string ToSystemPath(std::string_view hostPath) {
  std::string host = detail::AbsolutePath(hostPath);
  if (host.empty() || host[0] != '/') return std::string(hostPath);
  std::string bestRoot;
  char bestLetter = 0;
  DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    std::optional<DriveInfo> d = GetDrive(static_cast<char>('A' + i));
    if (!d || d->hostFolder.empty()) continue;
    std::string root = detail::AbsolutePath(d->hostFolder);
    bool holds = host == root || (host.compare(0, root.size(), root) == 0 && (root == "/" || host[root.size()] == '/'));
    if (holds && root.size() > bestRoot.size()) {
      bestRoot = root;
      bestLetter = d->letter;
    }
  }
  if (!bestLetter) return host;
  std::string rest = host.substr(bestRoot.size());
  std::replace(rest.begin(), rest.end(), '/', '\\');
  if (rest.empty() || rest[0] != '\\') rest.insert(rest.begin(), '\\');
  return std::string{bestLetter, ':'} + rest;
}

std::string GetCurrentDirectory() {
  std::lock_guard<std::mutex> lock(g_currentMutex);
  if (g_current.empty()) g_current = GetProgramFolder();
  return g_current;
}

bool SetCurrentDirectory(std::string_view path) {
  std::string abs = detail::AbsolutePath(path);
  LONG error = ERROR_PATH_NOT_FOUND;
  std::string host = abs.empty() ? std::string() : detail::ResolveHostPath(abs, &error);
  if (host.empty()) return detail::Fail(error);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
  if (!S_ISDIR(st.st_mode)) return detail::Fail(ERROR_PATH_NOT_FOUND);
  std::lock_guard<std::mutex> lock(g_currentMutex);
  g_current = abs;
  return true;
}

namespace {

// The host path with every link resolved: the longest existing prefix through realpath,
// the missing rest appended as text. Nothing when an entry on the way exists but cannot be
// resolved (a dangling or looping link): where a write through it would land is not known.
std::optional<std::string> RealPathOf(const std::string& host) {
  std::string existing = host;
  std::string rest;
  for (;;) {
    char buf[PATH_MAX];
    if (::realpath(existing.c_str(), buf)) {
      std::string out = buf;
      if (!rest.empty()) out = (out == "/" ? "" : out) + rest;
      return out;
    }
    struct stat st;
    if (::lstat(existing.c_str(), &st) == 0) return std::nullopt;
    std::size_t slash = existing.find_last_of('/');
    if (slash == std::string::npos || existing == "/") return host;
    rest = existing.substr(slash) + rest;
    existing = slash == 0 ? "/" : existing.substr(0, slash);
  }
}

bool IsUnsafeName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos) return true;
  if (!name.empty() && IsSeparator(name[0])) return true;
  std::size_t i = 0;
  while (i <= name.size()) {
    std::size_t end = name.find_first_of("\\/", i);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(i, end - i) == "..") return true;
    i = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::string> ConfineToFolder(std::string_view folder, std::string_view name) {
  if (IsUnsafeName(name)) return std::nullopt;
  std::string folderHost = ToHostPath(folder);
  if (folderHost.empty()) return std::nullopt;
  std::string host = ToHostPath(JoinPath(folder, name));
  if (host.empty()) return std::nullopt;
  std::optional<std::string> realFolderOr = RealPathOf(folderHost);
  std::optional<std::string> realTargetOr = RealPathOf(host);
  if (!realFolderOr || !realTargetOr) return std::nullopt;
  const std::string& realFolder = *realFolderOr;
  const std::string& realTarget = *realTargetOr;
  bool inside = realTarget == realFolder || (realTarget.compare(0, realFolder.size(), realFolder) == 0 &&
                                             (realFolder == "/" || realTarget[realFolder.size()] == '/'));
  if (!inside) return std::nullopt;
  return host;
}

}  // namespace plat::fs
