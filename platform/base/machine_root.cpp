#include "platform/base/machine_root.h"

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
  std::error_code ec;
  for (const char* sub : {"hives", "hives/users", "run", "run/locks", "run/windows", "drives/c"})
    std::filesystem::create_directories(root + "/" + sub, ec);
  // Locks and endpoints are shared by every user of the machine.
  // Each user keeps a private hive and key in hives/users; the machine hive beside it is
  // only the administrator's to create.
  ::chmod((root + "/hives/users").c_str(), 01777);
  ::chmod((root + "/run").c_str(), 01777);
  ::chmod((root + "/run/locks").c_str(), 01777);
  ::chmod((root + "/run/windows").c_str(), 01777);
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
  std::optional<std::string> name = UserNameOfId(::geteuid());
  return name && !name->empty() ? *name : "uid" + std::to_string(::geteuid());
}

int CurrentSessionId() {
  const char* env = std::getenv("TARVO_SESSION");
  if (env && *env) return std::atoi(env);
  return 1;
}

}  // namespace plat
