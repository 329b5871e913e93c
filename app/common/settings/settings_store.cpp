// Single setting values: the machine key with the per-user override, the machine writers
// and the write test.
#include "app/common/settings/settings_readers.h"

#include "platform/registry/profile.h"
#include "platform/registry/registry.h"

namespace settings {
namespace {

// The reader's buffer: a string value with its zero must fit.
constexpr DWORD kStringBufferBytes = 4096;

const plat::Profile& UserProfile() {
  static const plat::Profile profile(kProfileRegistryKey, kProfileAppName);
  return profile;
}

}  // namespace

DWORD GetRegDword(const char* subKey, const char* section, const char* name, DWORD defaultValue) {
  if (name == nullptr) return defaultValue;
  DWORD result = defaultValue;
  if (subKey != nullptr) {
    // Opened for reading only: a read never creates a machine key.
    HKEY key = nullptr;
    if (plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      DWORD type = REG_NONE;
      DWORD value = 0;
      DWORD size = sizeof(value);
      if (plat::RegQueryValueEx(key, name, &type, &value, &size) == ERROR_SUCCESS && size == sizeof(value))
        result = value;
      plat::RegCloseKey(key);
    }
  }
  if (section != nullptr) result = UserProfile().GetProfileInt(section, name, static_cast<int>(result));
  return result;
}

std::string GetRegString(const char* subKey, const char* section, const char* name, std::string_view defaultValue) {
  if (name == nullptr) return std::string(defaultValue);
  std::string result(defaultValue);
  if (subKey != nullptr) {
    HKEY key = nullptr;
    if (plat::RegOpenKeyEx(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      std::string buffer(kStringBufferBytes, '\0');
      DWORD type = REG_NONE;
      DWORD size = kStringBufferBytes;
      if (plat::RegQueryValueEx(key, name, &type, buffer.data(), &size) == ERROR_SUCCESS &&
          (type == REG_SZ || type == REG_EXPAND_SZ)) {
        buffer.resize(size);
        // The value holds its zero (and a value written without one ends at its size).
        result.assign(buffer.c_str());
      }
      plat::RegCloseKey(key);
    }
  }
  if (section != nullptr) result = UserProfile().GetProfileString(section, name, result);
  return result;
}

BOOL SetRegDword(const char* subKey, const char* name, DWORD value) {
  if (subKey == nullptr || name == nullptr) return FALSE;
  return plat::RegWriteDword(HKEY_LOCAL_MACHINE, subKey, name, value) == ERROR_SUCCESS;
}

BOOL SetRegString(const char* subKey, const char* name, std::string_view text) {
  if (subKey == nullptr || name == nullptr) return FALSE;
  return plat::RegWriteString(HKEY_LOCAL_MACHINE, subKey, name, text) == ERROR_SUCCESS;
}

BOOL WriteUserDword(const char* section, const char* name, DWORD value) {
  if (section == nullptr || name == nullptr) return FALSE;
  return UserProfile().WriteProfileInt(section, name, static_cast<int>(value));
}

BOOL WriteUserString(const char* section, const char* name, std::string_view text) {
  if (section == nullptr || name == nullptr) return FALSE;
  return UserProfile().WriteProfileString(section, name, text);
}

BOOL IsSettingsKeyWritable() {
  plat::RegKey key;
  if (key.create(HKEY_LOCAL_MACHINE, kMachineKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) return FALSE;
  // The write is tried and rolled back, so a start leaves the machine hive as it was; one
  // left by an earlier test still goes.
  const DWORD zero = 0;
  LONG written = plat::RegTrySetValue(key.get(), "_Dummy", REG_DWORD, &zero, sizeof(zero));
  plat::RegDeleteValue(key.get(), "_Dummy");
  return written == ERROR_SUCCESS;
}

}  // namespace settings
