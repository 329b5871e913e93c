// Look-ups in the user and group databases that any thread may make at once (the
// reentrant forms; the plain ones share one result buffer per process).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace plat {

std::optional<uid_t> UserIdOfName(const std::string& name);
std::optional<gid_t> GroupIdOfName(const std::string& name);
std::optional<std::string> UserNameOfId(uid_t uid);
// The user this process acts as (its effective user).
uid_t EffectiveUserId();

}  // namespace plat
