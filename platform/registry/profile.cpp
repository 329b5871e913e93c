/*
 * Reads and writes an application's per-user settings by turning a section into a key path under
 * HKEY_CURRENT_USER and passing the work to the registry helpers. No key or value is kept between
 * calls. Reads fall back to the caller's default on any failure, while writes create missing keys
 * and report only success or failure.
 */
#include "platform/registry/profile.h"

#include "platform/registry/registry.h"

namespace plat {

Profile::Profile(std::string registryKey, std::string appName)
    : registryKey_(std::move(registryKey)), appName_(std::move(appName)) {}

std::string Profile::KeyPath() const { return "Software\\" + registryKey_ + "\\" + appName_; }

namespace {
std::string SectionPath(const Profile& profile, std::string_view section) {
  std::string path = profile.KeyPath();
  // An empty section adds no trailing backslash, so its entries lie directly in the application's
  // own key.
  if (!section.empty()) path.append("\\").append(section);
  return path;
}
}  // namespace

UINT Profile::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const {
  DWORD value = 0;
  if (RegReadDword(HKEY_CURRENT_USER, SectionPath(*this, section), entry, &value)) return value;
  return static_cast<UINT>(defaultValue);
}

std::string Profile::GetProfileString(std::string_view section, std::string_view entry,
                                      std::string_view defaultValue) const {
  std::string value;
  if (RegReadString(HKEY_CURRENT_USER, SectionPath(*this, section), entry, &value)) return value;
  return std::string(defaultValue);
}

bool Profile::WriteProfileInt(std::string_view section, std::string_view entry, int value) const {
  // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF, and GetProfileInt returns it as
  // 4294967295.
  return RegWriteDword(HKEY_CURRENT_USER, SectionPath(*this, section), entry, static_cast<DWORD>(value)) ==
         ERROR_SUCCESS;
}

bool Profile::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) const {
  return RegWriteString(HKEY_CURRENT_USER, SectionPath(*this, section), entry, value) == ERROR_SUCCESS;
}

}  // namespace plat
