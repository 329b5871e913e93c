// The registry: a machine hive shared by every user and process, and one hive per user,
// each an SQLite database under the machine root. Keys and value names compare without
// case; results are Win32 error numbers. Strings are stored as the caller's bytes (UTF-8 in
// this system); a REG_SZ written without its terminating zero stays so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

struct RegKeyHandle;
using HKEY = RegKeyHandle*;

// The two roots the system uses (HKEY_CLASSES_ROOT is a view of the machine's
// "Software\Classes").
extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

namespace plat {

// Opening with any write right (KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_WRITE,
// KEY_ALL_ACCESS) on the machine hive fails with ERROR_ACCESS_DENIED unless the process is
// an administrator; reading always works. A missing key: ERROR_FILE_NOT_FOUND. A hive that
// cannot be opened or is corrupt: ERROR_BADDB, and the file is left as it is.
LONG RegOpenKeyEx(HKEY root, std::string_view subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyEx(HKEY root, std::string_view subKey, DWORD access, HKEY* result, DWORD* disposition = nullptr);
LONG RegCloseKey(HKEY key);

// As the other platform: `data` may be null to ask the size; a buffer too small gives
// ERROR_MORE_DATA with *size set to the size needed, and the buffer's contents undefined.
LONG RegQueryValueEx(HKEY key, std::string_view name, DWORD* type, void* data, DWORD* size);
// Writing a value as it already is (same type and bytes) changes nothing in the hive file.
LONG RegSetValueEx(HKEY key, std::string_view name, DWORD type, const void* data, DWORD size);
// What RegSetValueEx would answer, with the same checks and the same write, but rolled back:
// the hive is left as it was. A write test that leaves no trace.
LONG RegTrySetValue(HKEY key, std::string_view name, DWORD type, const void* data, DWORD size);
LONG RegDeleteValue(HKEY key, std::string_view name);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED when it has), and RegDeleteTree
// a key with all below it.
LONG RegDeleteKey(HKEY root, std::string_view subKey);
LONG RegDeleteTree(HKEY root, std::string_view subKey);
// Sub-keys and values by index, in name order; ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name);
LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* type, std::vector<BYTE>* data);

// The host file of the hive that holds `key` (a root or an open key), for messages about a
// damaged hive; "" for an invalid handle.
std::string RegHiveFile(HKEY key);

// One entry of RegWriteAll: the key `subKey` below `root` is made, and with `hasValue` the
// value `name` written in it.
struct RegWriteItem {
  HKEY root = nullptr;
  std::string subKey;
  bool hasValue = false;
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};
// Writes every item or none: the rights for all of them are checked first, then each hive
// involved takes one write transaction, and they are committed together once every item is in.
// On failure `*failed` (when given) is the index of the item that failed, or items.size() when
// a hive itself failed.
LONG RegWriteAll(const std::vector<RegWriteItem>& items, std::size_t* failed = nullptr);

// While one lives, its thread's reads of each hive see one snapshot, taken at the first read:
// one transaction per hive for a burst of reads (a settings record loading, a start) instead
// of one per call. A write of this process, or a read of another thread, ends the snapshot
// (the next read takes a new one), so this process always reads what it wrote and other
// threads never read an old snapshot; what other processes write shows after the scope. Not
// for spans that wait on another process.
class RegReadScope {
 public:
  RegReadScope();
  ~RegReadScope();
  RegReadScope(const RegReadScope&) = delete;
  RegReadScope& operator=(const RegReadScope&) = delete;
};

// Conveniences over the calls above, for the common cases.
// A DWORD value (exactly 4 bytes of REG_DWORD); false when missing or of another shape.
bool RegReadDword(HKEY root, std::string_view subKey, std::string_view name, DWORD* value);
// A string value (REG_SZ or REG_EXPAND_SZ), without the terminating zero; false when missing.
bool RegReadString(HKEY root, std::string_view subKey, std::string_view name, std::string* value);
LONG RegWriteDword(HKEY root, std::string_view subKey, std::string_view name, DWORD value);
// Writes the string with its terminating zero.
LONG RegWriteString(HKEY root, std::string_view subKey, std::string_view name, std::string_view value);

// RAII owner of an open key.
class RegKey {
 public:
  RegKey() = default;
  explicit RegKey(HKEY key) : key_(key) {}
  ~RegKey() { reset(); }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  RegKey(RegKey&& o) noexcept : key_(o.key_) { o.key_ = nullptr; }
  RegKey& operator=(RegKey&& o) noexcept {
    if (this != &o) {
      reset();
      key_ = o.key_;
      o.key_ = nullptr;
    }
    return *this;
  }
  LONG open(HKEY root, std::string_view subKey, DWORD access = KEY_READ);
  LONG create(HKEY root, std::string_view subKey, DWORD access = KEY_ALL_ACCESS);
  HKEY get() const { return key_; }
  // The conveniences below on this key's own values.
  bool ReadDword(std::string_view name, DWORD* value) const;
  bool ReadString(std::string_view name, std::string* value) const;
  LONG WriteDword(std::string_view name, DWORD value) const;
  LONG WriteString(std::string_view name, std::string_view value) const;
  explicit operator bool() const { return key_ != nullptr; }
  void reset();

 private:
  HKEY key_ = nullptr;
};

}  // namespace plat
