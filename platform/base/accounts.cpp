#include "platform/base/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace plat {

namespace {

// Calls a getxxx_r function with a buffer that grows while it is too small.
template <typename Entry, typename Call>
bool LookUp(Entry* entry, Call call) {
  std::vector<char> buffer(1024);
  for (;;) {
    Entry* found = nullptr;
    int rc = call(entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 4);
      continue;
    }
    return rc == 0 && found;
  }
}

}  // namespace

std::optional<uid_t> UserIdOfName(const std::string& name) {
  passwd pw{};
  auto call = [&](passwd* e, char* b, std::size_t n, passwd** r) { return ::getpwnam_r(name.c_str(), e, b, n, r); };
  if (!LookUp(&pw, call)) return std::nullopt;
  return pw.pw_uid;
}

std::optional<gid_t> GroupIdOfName(const std::string& name) {
  group g{};
  auto call = [&](group* e, char* b, std::size_t n, group** r) { return ::getgrnam_r(name.c_str(), e, b, n, r); };
  if (!LookUp(&g, call)) return std::nullopt;
  return g.gr_gid;
}

std::optional<std::string> UserNameOfId(uid_t uid) {
  passwd pw{};
  std::string name;
  // The name lives in the buffer, so it is copied out inside the call.
  if (!LookUp(&pw, [&](passwd* e, char* b, std::size_t n, passwd** r) {
        int rc = ::getpwuid_r(uid, e, b, n, r);
        if (rc == 0 && *r && e->pw_name) name = e->pw_name;
        return rc;
      }))
    return std::nullopt;
  return name;
}

uid_t EffectiveUserId() { return ::geteuid(); }

}  // namespace plat
