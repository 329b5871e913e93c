// The folder that holds the current user's hive and secret key. Internal to
// platform/registry.
#pragma once

#include <optional>
#include <string>

namespace plat::hive {

// <machine root>/hives/users/<login>, made (mode 0700) on first use. hives/users is shared
// by every user, so the folder is used only while it is a real folder of this user that
// no one else can write: anything else (another user's folder or link put there first) is
// refused with nullopt, after a message on stderr that says what is wrong. Without
// `create`, a missing folder is answered as the place where nothing is stored yet. The
// user's hive and key from before the folder existed (beside it in hives/users, this
// user's own files only) move into it when it is made.
std::optional<std::string> UserFolder(bool create);

}  // namespace plat::hive
