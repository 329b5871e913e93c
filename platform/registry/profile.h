// The framework's profile settings: per-user values under
// HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace plat {

class Profile {
 public:
  // `registryKey` as the application sets it ("MORVANE"), `appName` the program's name
  // ("TarvoFenView").
  Profile(std::string registryKey, std::string appName);

  UINT GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const;
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view defaultValue = {}) const;
  bool WriteProfileInt(std::string_view section, std::string_view entry, int value) const;
  bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const;

  // "Software\<registryKey>\<appName>"
  std::string KeyPath() const;

 private:
  std::string registryKey_;
  std::string appName_;
};

}  // namespace plat
