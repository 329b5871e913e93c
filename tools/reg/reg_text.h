// The text forms of the reg tool: key paths with their root ("HKLM\Software\X"), value
// types and data as typed on the command line, and the one-line-per-value file format of
// import and export.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"

namespace reg {

struct KeyPath {
  HKEY root = nullptr;
  std::string rootName;  // "HKLM", "HKCU" or "HKCR"
  std::string subKey;    // without leading or trailing '\'
  std::string Text() const { return subKey.empty() ? rootName : rootName + "\\" + subKey; }
};

// "HKLM\Software\X", "HKEY_CURRENT_USER\..." ...; false for an unknown root.
bool ParseKeyPath(std::string_view text, KeyPath* path);

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// A value from a type word and its text: "sz" text (stored with its zero), "dword" and
// "qword" numbers (decimal or 0x hex), "binary" hex bytes, "hex(N)" raw hex bytes of type N.
bool ParseValue(std::string_view typeWord, std::string_view text, Value* value, std::string* error);

// The type word and text that ParseValue reads back to the same type and bytes.
void FormatValue(const Value& value, std::string* typeWord, std::string* text);

// For people: the type's name ("REG_DWORD") and the data shown plainly.
std::string TypeName(DWORD type);
std::string ShowValue(const Value& value);

// One line of an import file: "KEY", or "KEY<TAB>NAME<TAB>TYPE<TAB>VALUE"; blank lines and
// lines starting with '#' are skipped (hasValue and path both unset).
struct Line {
  bool isKey = false;
  bool hasValue = false;
  KeyPath path;
  std::string name;
  Value value;
};
bool ParseLine(std::string_view text, Line* line, std::string* error);

}  // namespace reg
