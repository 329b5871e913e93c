/*
 * Decides whether a local caller may use the file service, from the caller's ids and two word
 * lists in the service's registry key. The ids are tried first, then users, then groups, and the
 * first match allows the call. The lists are read again on each call, so an edit works without a
 * restart.
 */
#include "epg/fileservice/caller_policy.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/accounts.h"
#include "platform/registry/registry.h"

namespace epg {

namespace {

constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\MTEPGRD";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of separators are skipped here, so ", someone,, nobody" gives two words and an empty
    // text gives none.
    std::size_t start = text.find_first_not_of(",; \t", i);
    if (start == std::string::npos) break;
    std::size_t end = text.find_first_of(",; \t", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    i = end;
  }
  return out;
}

bool IsNumber(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool UserMatches(const std::string& word, uid_t uid) {
  // A word made only of digits is compared as an id and not looked up as an account name.
  if (IsNumber(word)) return std::strtoul(word.c_str(), nullptr, 10) == uid;
  std::optional<uid_t> named = plat::UserIdOfName(word);  // up to ten callers are checked at once
  return named && *named == uid;
}

bool GroupMatches(const std::string& word, const plat::RpcCaller& caller) {
  gid_t gid;
  if (IsNumber(word)) {
    gid = static_cast<gid_t>(std::strtoul(word.c_str(), nullptr, 10));
  } else {
    std::optional<gid_t> named = plat::GroupIdOfName(word);
    if (!named) return false;
    gid = *named;
  }
  return caller.gid == gid || std::find(caller.groups.begin(), caller.groups.end(), gid) != caller.groups.end();
}

}  // namespace

bool IsCallerAllowed(const plat::RpcCaller& caller) {
  // Tested before the registry, so these two callers get in even when the service's key is absent.
  if (caller.uid == 0 || caller.uid == plat::EffectiveUserId()) return true;
  plat::RegKey key;
  if (key.open(HKEY_LOCAL_MACHINE, kServiceKey) != ERROR_SUCCESS) return false;
  std::string users, groups;
  if (key.ReadString("AllowedUsers", &users))
    for (const std::string& w : Words(users))
      if (UserMatches(w, caller.uid)) return true;
  if (key.ReadString("AllowedGroups", &groups))
    for (const std::string& w : Words(groups))
      if (GroupMatches(w, caller)) return true;
  return false;
}

}  // namespace epg
