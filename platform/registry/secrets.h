// Secrets (passwords, codes) kept in the per-user hive, sealed with a key that only the
// user can read: <machine root>/hives/<user>.key, made on first use. The hive holds only
// the sealed bytes (REG_BINARY); nothing here ever writes a secret to a log.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Seals `secret` and stores it as value `name` of HKEY_CURRENT_USER\<subKey>.
bool WriteSecret(std::string_view subKey, std::string_view name, std::string_view secret);
// Opens a value written by WriteSecret; false when it is missing, was not written by it,
// has been altered, or the user's key is missing.
bool ReadSecret(std::string_view subKey, std::string_view name, std::string* secret);

}  // namespace plat
