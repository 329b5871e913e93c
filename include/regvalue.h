// regvalue: CRegValue holds one open registry key (created when missing) and reads and
// writes its values as strings, binary blocks, 32-bit and 64-bit numbers. A value that is
// missing or unreadable is written from the caller's buffer, so the buffer is the default
// and the key fills with defaults on first use. Every value operation exists as a virtual
// member on the object's key and as a static form on a key the caller opened (the key
// before the name). Results are Win32 error numbers (0 success); nothing is thrown.
//
// Widths are those of the 32-bit contract: "unsigned long" values and sizes are DWORD,
// "__int64" is LONGLONG.
#pragma once

#include <string>

#include "platform/base/win_types.h"
#include "platform/registry/registry.h"

#define REGVALUE_EXPORT __attribute__((visibility("default")))

class REGVALUE_EXPORT CRegValue {
 public:
  CRegValue();                             // root HKEY_LOCAL_MACHINE, no key
  explicit CRegValue(const char* subkey);  // then OpenKey(subkey); see IsOpened
  CRegValue(const char* subkey, HKEY root);
  CRegValue(const CRegValue&) = delete;  // one owner per open key
  CRegValue& operator=(const CRegValue&) = delete;

  // Virtual slots in this order.
  // Reads: 0 when the value was read, whatever its stored type. A value too big for the
  // buffer answers ERROR_MORE_DATA and is left as stored. Any other failure writes the
  // caller's buffer as the value and answers the write's result.
  virtual LONG GetRegistry(unsigned char* buffer, DWORD size, const char* name);  // binary
  virtual LONG GetRegistry(LONGLONG& value, const char* name);                    // REG_QWORD
  virtual LONG GetRegistry(DWORD& value, const char* name);                       // REG_DWORD
  // The text read is always terminated within `size` bytes; a stored text that leaves no
  // room for its terminator answers ERROR_MORE_DATA.
  virtual LONG GetRegistry(char* buffer, DWORD size, const char* name);  // REG_SZ
  virtual LONG SetRegistry(unsigned char* buffer, DWORD size, const char* name);
  virtual LONG SetRegistry(LONGLONG& value, const char* name);
  virtual LONG SetRegistry(DWORD& value, const char* name);
  // Writes the text up to and with its terminator, at most `size` bytes.
  virtual LONG SetRegistry(const char* text, DWORD size, const char* name);
  virtual ~CRegValue();  // CloseKey
  // Closes any held key, then creates or opens `subkey` under the root with full access.
  virtual LONG OpenKey(const char* subkey);
  // 0 when no key is held; a failed close keeps the key and its path.
  virtual LONG CloseKey();

  HKEY GetKey() const { return key_; }
  const char* GetPath() const { return path_.c_str(); }  // "" when no key is open
  int IsOpened() const { return key_ != nullptr ? 1 : 0; }

  // The same operations on a key the caller holds.
  static LONG GetRegistry(unsigned char* buffer, DWORD size, HKEY key, const char* name);
  static LONG GetRegistry(LONGLONG& value, HKEY key, const char* name);
  static LONG GetRegistry(DWORD& value, HKEY key, const char* name);
  static LONG GetRegistry(char* buffer, DWORD size, HKEY key, const char* name);
  static LONG SetRegistry(unsigned char* buffer, DWORD size, HKEY key, const char* name);
  static LONG SetRegistry(LONGLONG& value, HKEY key, const char* name);
  static LONG SetRegistry(DWORD& value, HKEY key, const char* name);
  static LONG SetRegistry(const char* text, DWORD size, HKEY key, const char* name);

 private:
  HKEY key_ = nullptr;
  std::string path_;
  HKEY root_ = HKEY_LOCAL_MACHINE;
};
