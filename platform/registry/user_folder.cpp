/*
 * Finds the current user's private folder under the machine root, making it when asked or when the
 * user still has files in the older place beside it. A missing folder is made, the old files are
 * moved in, and the result is then checked like a folder that was there all along. Refusals go
 * through one function that reports on stderr and yields nullopt.
 */
#include "platform/registry/user_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/base/machine_root.h"

namespace plat::hive {

namespace {

// A slash in the name would add a level to the path, so it becomes an underscore.
std::string Login() {
  std::string user = CurrentUserName();
  for (char& c : user)
    if (c == '/') c = '_';
  return user;
}

// Said once per folder and process: every registry call of the user would repeat it.
std::optional<std::string> Refuse(const std::string& folder, const std::string& why) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard<std::mutex> lock(mutex);
  if (said.insert(folder).second)
    std::fprintf(stderr,
                 "tarvo: %s %s; the user's registry and secrets are not used until the administrator "
                 "removes it\n",
                 folder.c_str(), why.c_str());
  return std::nullopt;
}

// A file of this user directly in hives/users, as the former layout kept it.
bool IsOwnFormerFile(int users, const std::string& name) {
  // A link is examined itself and not followed, and a file with a second hard link is left where
  // it is.
  struct stat st;
  return ::fstatat(users, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// The hive's -wal and -shm companions are listed with it because the log may hold changes not yet
// in the main file.
std::vector<std::string> FormerFiles(const std::string& login) {
  const std::string db = "user-" + login + ".db";
  return {db, db + "-wal", db + "-shm", login + ".key"};
}

}  // namespace

std::optional<std::string> UserFolder(bool create) {
  // The machine root's layout has the shared folder; a write makes it again if it went.
  const std::string users = create ? MachineFolder("hives/users") : MachineRoot() + "/hives/users";
  const std::string login = Login();
  const std::string folder = users + "/" + login;
  struct stat st;
  // lstat sees a link as a link, so one placed here fails the directory check below.
  if (::lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) return Refuse(folder, std::string("cannot be read (") + std::strerror(errno) + ")");
    int dir = ::open(users.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool former = false;
    for (const std::string& name : FormerFiles(login)) former = former || (dir >= 0 && IsOwnFormerFile(dir, name));
    if (!create && !former) {
      if (dir >= 0) ::close(dir);
      return folder;
    }
    // If another process makes the folder first, mkdir fails and the moving is left to that
    // process; the lstat below then judges the folder.
    bool made = ::mkdir(folder.c_str(), 0700) == 0;
    if (made && dir >= 0) {
      for (const std::string& name : FormerFiles(login))
        if (IsOwnFormerFile(dir, name)) ::renameat(dir, name.c_str(), dir, (login + "/" + name).c_str());
    }
    if (dir >= 0) ::close(dir);
    if (::lstat(folder.c_str(), &st) != 0)
      return Refuse(folder, std::string("cannot be made (") + std::strerror(errno) + ")");
  }
  // Mask 022 covers writing by group and others: 0755 passes, 0775 is refused.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022)) {
    char what[320];
    std::snprintf(what, sizeof what, "is not a private folder of user %s (owner uid %u, mode %04o)", login.c_str(),
                  static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_mode & 07777));
    return Refuse(folder, what);
  }
  return folder;
}

}  // namespace plat::hive
