#include "platform/base/machine_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <vector>

#include "platform/base/accounts.h"

namespace plat {

namespace {
std::mutex g_mutex;
std::set<std::string> g_prepared;

void PrepareLayout(const std::string& root) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_prepared.count(root)) return;
  // Made by the administrator (the first process to use the root, at install). What
  // privileged programs trust lies in folders only the administrator writes: the machine
  // hive, the services' status reports and RPC sockets. The folders every user makes files
  // in are sticky, so that no one removes or replaces another's: each user's private folder
  // in hives/users, lock files, window endpoints, the display's state.
  struct Folder {
    const char* sub;
    mode_t mode;
  } const layout[] = {
      {"hives", 0755},      {"hives/users", 01777}, {"run", 0755},      {"run/rpc", 0755}, {"run/services", 0755},
      {"run/locks", 01777}, {"run/windows", 01777}, {"run/lcd", 01777}, {"drives/c", 0},
  };
  for (const Folder& f : layout) {
    const std::string path = root + "/" + f.sub;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!f.mode) continue;
    // Only the folder's owner sets its mode, and never through a link put in its place.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != f.mode)
      ::fchmod(fd, f.mode);
    if (fd >= 0) ::close(fd);
  }
  g_prepared.insert(root);
}
}  // namespace

std::string MachineRoot() {
  const char* env = std::getenv("TARVO_MACHINE_ROOT");
  std::string root = (env && *env) ? env : kDefaultMachineRoot;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  PrepareLayout(root);
  return root;
}

std::string MachineFolder(const std::string& relative) {
  std::string path = MachineRoot() + "/" + relative;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return path;
}

bool IsTrustedFolder(const std::string& folder) {
  struct stat st;
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_uid == 0 || st.st_uid == ::geteuid()) &&
         (st.st_mode & 022) == 0;
}

bool IsAdministrator() {
  const char* asUser = std::getenv("TARVO_AS_USER");
  if (asUser && std::string(asUser) == "1") return false;
  if (::geteuid() == 0) return true;
  std::ifstream in(MachineRoot() + "/admin-group");
  std::string group;
  if (!(in >> group)) return false;
  std::optional<gid_t> gid = GroupIdOfName(group);
  if (!gid) return false;
  if (::getegid() == *gid) return true;
  int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  n = ::getgroups(n, groups.data());
  for (int i = 0; i < n; ++i)
    if (groups[static_cast<std::size_t>(i)] == *gid) return true;
  return false;
}

std::string CurrentUserName() {
  // Looked up once per user id: every registry call of the user asks, and the account
  // database is read from disk each time.
  static std::mutex mutex;
  static uid_t known = uid_t(-1);
  static std::string name;
  const uid_t uid = ::geteuid();
  std::lock_guard lock(mutex);
  if (uid != known) {
    std::optional<std::string> found = UserNameOfId(uid);
    name = found && !found->empty() ? *found : "uid" + std::to_string(uid);
    known = uid;
  }
  return name;
}

int CurrentSessionId() {
  const char* env = std::getenv("TARVO_SESSION");
  if (env && *env) return std::atoi(env);
  return 1;
}

}  // namespace plat
