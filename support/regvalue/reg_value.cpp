// CRegValue: reads fall back to writing the caller's buffer, so a first read stores the
// defaults. Only a value that is missing or unreadable is replaced: one that is merely
// larger than the caller's buffer (ERROR_MORE_DATA) is the user's data and stays.
#include "include/regvalue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace {

// A null name is the key's default value, as the registry takes it.
std::string_view Name(const char* name) { return name ? std::string_view(name) : std::string_view(); }

// The text's bytes up to and with its terminator, never past `size`: what follows the
// terminator in a caller's buffer is not part of the text.
DWORD TextBytes(const char* text, DWORD size) {
  const void* end = std::memchr(text, 0, size);
  return end ? DWORD(static_cast<const char*>(end) - text + 1) : size;
}

}  // namespace

CRegValue::CRegValue() = default;

CRegValue::CRegValue(const char* subkey) { OpenKey(subkey); }

CRegValue::CRegValue(const char* subkey, HKEY root) : root_(root) { OpenKey(subkey); }

CRegValue::~CRegValue() { CloseKey(); }

LONG CRegValue::OpenKey(const char* subkey) {
  CloseKey();
  path_.clear();
  if (!subkey) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  LONG result = plat::RegCreateKeyEx(root_, subkey, KEY_ALL_ACCESS, &key);
  if (result != ERROR_SUCCESS) return result;
  try {
    path_ = subkey;
  } catch (const std::bad_alloc&) {
    plat::RegCloseKey(key);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  key_ = key;
  return ERROR_SUCCESS;
}

LONG CRegValue::CloseKey() {
  if (!key_) return ERROR_SUCCESS;
  LONG result = plat::RegCloseKey(key_);
  if (result != ERROR_SUCCESS) return result;
  key_ = nullptr;
  path_.clear();
  return ERROR_SUCCESS;
}

// --- instance forms: the same on the object's key -----------------------------------------

LONG CRegValue::GetRegistry(unsigned char* buffer, DWORD size, const char* name) {
  return key_ ? GetRegistry(buffer, size, key_, name) : ERROR_INVALID_HANDLE;
}
LONG CRegValue::GetRegistry(LONGLONG& value, const char* name) {
  return key_ ? GetRegistry(value, key_, name) : ERROR_INVALID_HANDLE;
}
LONG CRegValue::GetRegistry(DWORD& value, const char* name) {
  return key_ ? GetRegistry(value, key_, name) : ERROR_INVALID_HANDLE;
}
LONG CRegValue::GetRegistry(char* buffer, DWORD size, const char* name) {
  return key_ ? GetRegistry(buffer, size, key_, name) : ERROR_INVALID_HANDLE;
}
LONG CRegValue::SetRegistry(unsigned char* buffer, DWORD size, const char* name) {
  return key_ ? SetRegistry(buffer, size, key_, name) : ERROR_INVALID_HANDLE;
}
LONG CRegValue::SetRegistry(LONGLONG& value, const char* name) {
  return key_ ? SetRegistry(value, key_, name) : ERROR_INVALID_HANDLE;
}
LONG CRegValue::SetRegistry(DWORD& value, const char* name) {
  return key_ ? SetRegistry(value, key_, name) : ERROR_INVALID_HANDLE;
}
LONG CRegValue::SetRegistry(const char* text, DWORD size, const char* name) {
  return key_ ? SetRegistry(text, size, key_, name) : ERROR_INVALID_HANDLE;
}

// --- static forms ----------------------------------------------------------------------------

// Binary values are read through a scratch buffer rounded up to 64 bytes, so a stored
// block a little longer than the caller's reads as its first `size` bytes.
LONG CRegValue::GetRegistry(unsigned char* buffer, DWORD size, HKEY key, const char* name) {
  const std::uint64_t rounded = (std::uint64_t(size) + 63) / 64 * 64;
  DWORD room = DWORD(std::min<std::uint64_t>(rounded, 0xFFFFFFC0u));
  std::vector<unsigned char> scratch;
  try {
    scratch.resize(std::max<DWORD>(room, 1));  // never null: null data would only ask the size
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  DWORD type = REG_BINARY;
  LONG result = plat::RegQueryValueEx(key, Name(name), &type, scratch.data(), &room);
  if (result == ERROR_SUCCESS) {
    // Only the bytes read: the rest of the caller's buffer keeps its default.
    if (room) std::memcpy(buffer, scratch.data(), std::min(room, size));
    return ERROR_SUCCESS;
  }
  if (result == ERROR_MORE_DATA) return result;
  return plat::RegSetValueEx(key, Name(name), type, buffer, size);
}

LONG CRegValue::GetRegistry(LONGLONG& value, HKEY key, const char* name) {
  DWORD size = sizeof(value);
  LONG result = plat::RegQueryValueEx(key, Name(name), nullptr, &value, &size);
  if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) return result;
  return SetRegistry(value, key, name);
}

LONG CRegValue::GetRegistry(DWORD& value, HKEY key, const char* name) {
  DWORD size = sizeof(value);
  LONG result = plat::RegQueryValueEx(key, Name(name), nullptr, &value, &size);
  if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) return result;
  return SetRegistry(value, key, name);
}

// Read through a scratch copy so that an answer of ERROR_MORE_DATA leaves the caller's
// buffer as it was.
LONG CRegValue::GetRegistry(char* buffer, DWORD size, HKEY key, const char* name) {
  std::vector<char> scratch;
  try {
    scratch.resize(std::max<DWORD>(size, 1));  // never null: null data would only ask the size
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  DWORD got = size;
  LONG result = plat::RegQueryValueEx(key, Name(name), nullptr, scratch.data(), &got);
  if (result == ERROR_SUCCESS) {
    // A text may be stored without its terminator; the caller gets one, or ERROR_MORE_DATA
    // when there is no room for it.
    const bool terminated = got > 0 && scratch[got - 1] == '\0';
    if (!terminated && got >= size) return ERROR_MORE_DATA;
    if (!terminated) scratch[got++] = '\0';
    std::memcpy(buffer, scratch.data(), got);
    return ERROR_SUCCESS;
  }
  if (result == ERROR_MORE_DATA) return result;
  return SetRegistry(buffer, size, key, name);
}

LONG CRegValue::SetRegistry(unsigned char* buffer, DWORD size, HKEY key, const char* name) {
  return plat::RegSetValueEx(key, Name(name), REG_BINARY, buffer, size);
}

LONG CRegValue::SetRegistry(LONGLONG& value, HKEY key, const char* name) {
  return plat::RegSetValueEx(key, Name(name), REG_QWORD, &value, sizeof(value));
}

LONG CRegValue::SetRegistry(DWORD& value, HKEY key, const char* name) {
  return plat::RegSetValueEx(key, Name(name), REG_DWORD, &value, sizeof(value));
}

LONG CRegValue::SetRegistry(const char* text, DWORD size, HKEY key, const char* name) {
  return plat::RegSetValueEx(key, Name(name), REG_SZ, text, text ? TextBytes(text, size) : size);
}
