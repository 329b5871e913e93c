/*
 * Keeps the level as a registry number under the current user and the password through the secret
 * store. Both are read afresh on each call, so separate ParentalStore objects agree without
 * sharing any state.
 */
#include "support/dvdpilot/parental_store.h"

#include "platform/registry/registry.h"
#include "platform/registry/secrets.h"

namespace dvd {

namespace {
constexpr const char* kKey = "Software\\MORVANE\\DvdPilot";
constexpr const char* kLevel = "ParentalLevel";
constexpr const char* kPassword = "ParentalPassword";

std::string Stored() {
  std::string password;
  return plat::ReadSecret(kKey, kPassword, &password) ? password : std::string();
}

// Every byte is looked at, whatever the first difference.
bool SameText(std::string_view a, std::string_view b) {
  // Unequal lengths set diff at once, yet the loop still runs over all of a, taking 0 for bytes b
  // lacks: "4321" against "43" ends at 0x33.
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= unsigned(char(a[i]) ^ (i < b.size() ? b[i] : 0));
  return diff == 0;
}
}  // namespace

DWORD ParentalStore::Level() const {
  DWORD level = 8;
  return plat::RegReadDword(HKEY_CURRENT_USER, kKey, kLevel, &level) ? level : 8;
}

bool ParentalStore::SetLevel(DWORD level) {
  return plat::RegWriteDword(HKEY_CURRENT_USER, kKey, kLevel, level) == ERROR_SUCCESS;
}

bool ParentalStore::HasPassword() const { return !Stored().empty(); }

bool ParentalStore::Matches(std::string_view password) const { return SameText(Stored(), password); }

bool ParentalStore::SetPassword(std::string_view password) { return plat::WriteSecret(kKey, kPassword, password); }

}  // namespace dvd
