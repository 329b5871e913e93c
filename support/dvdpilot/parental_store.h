// The DVD stack's parental control as the engine keeps it for the user: the level (the
// engine's 1, 3, 4, 6, 7 or 8) and the password, held across discs and when no disc plays.
// The password is sealed in the user's hive and only ever compared here: nothing hands it out.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace dvd {

class ParentalStore {
 public:
  DWORD Level() const;  // 8 (no limit) until a level is stored
  bool SetLevel(DWORD level);
  bool HasPassword() const;
  bool Matches(std::string_view password) const;
  bool SetPassword(std::string_view password);
};

}  // namespace dvd
