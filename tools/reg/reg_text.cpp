/*
 * Converts key paths, values and import lines between text and structures. ParseLine splits a line
 * at its tabs, gives the first field to ParseKeyPath and the last two to ParseValue. FormatValue
 * goes the other way and picks a form that keeps type and bytes exactly, while TypeName and
 * ShowValue are for reading and can lose detail. Apart from the constant root table nothing is
 * shared between calls. Parsers report bad input by returning false, and a structure may be partly
 * filled by then.
 */
#include "tools/reg/reg_text.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/base/text.h"

namespace reg {

namespace {

struct RootName {
  const char* shortName;
  const char* longName;
  HKEY root;
};

// The last row has a null root, which ends the loop in ParseKeyPath; new roots go before it.
const RootName* Roots() {
  static const RootName roots[] = {
      {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
      {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
      {nullptr, nullptr, nullptr},
  };
  return roots;
}

bool ParseNumber(std::string_view text, unsigned long long max, unsigned long long* out) {
  int base = 10;
  // from_chars does not accept a 0x prefix, so it is removed here: "0x1F" is read as "1F" in base
  // 16 and gives 31. A bare "0x" stays decimal, stops at the x and is refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  unsigned long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // The whole text must be used up, so "12a", "-1" and " 5" fail. `max` catches what fits 64 bits
  // but not the type: 4294967296 is refused for a dword.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v > max) return false;
  *out = v;
  return true;
}

// Separators are dropped before digits are paired, so "01,ff" and "0 1ff" both give the bytes 1
// and 255. Empty text is valid and gives no bytes; `out` is changed only once the text has passed.
bool ParseHex(std::string_view text, std::vector<BYTE>* out) {
  std::string digits;
  for (char c : text) {
    if (c == ' ' || c == ',') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  if (digits.size() % 2) return false;
  out->clear();
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out->push_back(static_cast<BYTE>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return true;
}

std::string Hex(const std::vector<BYTE>& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (BYTE b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Copies sizeof(T) bytes without checking, so callers must compare the size first. memcpy avoids
// an unaligned read and mirrors how ParseValue stores numbers.
template <typename T>
T Load(const std::vector<BYTE>& data) {
  T v{};
  std::memcpy(&v, data.data(), sizeof v);
  return v;
}

// A REG_SZ that the "sz" form can carry: one terminating zero, no other zero, and nothing
// that would break a line.
bool IsPlainText(const std::vector<BYTE>& data) {
  if (data.empty() || data.back() != 0) return false;
  // The last byte, already known to be zero, is left out. Bytes from 0x80 up pass, so UTF-8 text
  // stays readable.
  for (std::size_t i = 0; i + 1 < data.size(); ++i)
    if (data[i] < 0x20 || data[i] == 0x7F) return false;
  return true;
}

// Empty fields are kept: "K", tab, tab, "sz", tab gives four fields, the second and fourth empty.
// The views point into `text` and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    std::size_t tab = text.find('\t');
    fields.push_back(text.substr(0, tab));
    if (tab == std::string_view::npos) break;
    text.remove_prefix(tab + 1);
  }
  return fields;
}

}  // namespace

bool ParseKeyPath(std::string_view text, KeyPath* path) {
  std::size_t cut = text.find('\\');
  std::string_view rootText = text.substr(0, cut);
  std::string_view rest = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  for (const RootName* r = Roots(); r->root; ++r) {
    if (plat::EqualsNoCase(rootText, r->shortName) || plat::EqualsNoCase(rootText, r->longName)) {
      while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
      while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
      // The short root name is stored whichever was typed, so "hkey_local_machine\Software\"
      // becomes HKLM with subKey "Software". `path` is not touched when no root matches.
      path->root = r->root;
      path->rootName = r->shortName;
      path->subKey = std::string(rest);
      return true;
    }
  }
  return false;
}

bool ParseValue(std::string_view typeWord, std::string_view text, Value* value, std::string* error) {
  std::string word = plat::ToLowerAscii(typeWord);
  unsigned long long n = 0;
  if (word == "sz") {
    value->type = REG_SZ;
    value->data.assign(text.begin(), text.end());
    value->data.push_back(0);
    return true;
  }
  if (word == "dword" || word == "qword") {
    bool dword = word == "dword";
    if (!ParseNumber(text, dword ? 0xFFFFFFFFull : ~0ull, &n)) {
      *error = "not a " + word + " number: \"" + std::string(text) + "\"";
      return false;
    }
    value->type = dword ? REG_DWORD : REG_QWORD;
    value->data.resize(dword ? 4 : 8);
    if (dword) {
      DWORD d = static_cast<DWORD>(n);
      std::memcpy(value->data.data(), &d, 4);
    } else {
      std::uint64_t q = n;
      std::memcpy(value->data.data(), &q, 8);
    }
    return true;
  }
  // More than five characters means that something stands between the parentheses, so "hex()" ends
  // as an unknown type. For "hex(1)" the number is substr(4, 1), which is "1".
  bool raw = word.size() > 5 && word.compare(0, 4, "hex(") == 0 && word.back() == ')';
  if (word == "binary" || raw) {
    value->type = REG_BINARY;
    if (raw && !ParseNumber(std::string_view(word).substr(4, word.size() - 5), 0xFFFFFFFFull, &n)) {
      *error = "bad type number in \"" + std::string(typeWord) + "\"";
      return false;
    }
    if (raw) value->type = static_cast<DWORD>(n);
    if (!ParseHex(text, &value->data)) {
      *error = "not hex bytes: \"" + std::string(text) + "\"";
      return false;
    }
    return true;
  }
  *error = "unknown type \"" + std::string(typeWord) + "\" (sz, dword, qword, binary, hex(N))";
  return false;
}

void FormatValue(const Value& value, std::string* typeWord, std::string* text) {
  const std::vector<BYTE>& d = value.data;
  // Each readable form is used only when it can carry the exact bytes. A REG_SZ holding just 0x31
  // has no closing zero and becomes hex(1) with "31"; a REG_DWORD of three bytes becomes hex(4).
  if (value.type == REG_SZ && IsPlainText(d)) {
    *typeWord = "sz";
    *text = std::string(d.begin(), d.end() - 1);
  } else if (value.type == REG_DWORD && d.size() == 4) {
    *typeWord = "dword";
    *text = std::to_string(Load<DWORD>(d));
  } else if (value.type == REG_QWORD && d.size() == 8) {
    *typeWord = "qword";
    *text = std::to_string(Load<std::uint64_t>(d));
  } else {
    *typeWord = value.type == REG_BINARY ? "binary" : "hex(" + std::to_string(value.type) + ")";
    *text = Hex(d);
  }
}

std::string TypeName(DWORD type) {
  switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return "type " + std::to_string(type);
  }
}

std::string ShowValue(const Value& value) {
  const std::vector<BYTE>& d = value.data;
  if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
    std::string s(d.begin(), d.end());
    // Stops at the first zero, or shows all the text when there is none.
    return s.substr(0, s.find('\0'));
  }
  if (value.type == REG_MULTI_SZ) {
    std::string s(d.begin(), d.end());
    while (!s.empty() && s.back() == '\0') s.pop_back();
    // The closing zeros are gone by now, so those left separate strings: a, 0, b, 0, 0 shows as a
    // and b on two lines.
    for (char& c : s)
      if (c == '\0') c = '\n';
    return s;
  }
  if (value.type == REG_DWORD && d.size() == 4) return std::to_string(Load<DWORD>(d));
  if (value.type == REG_QWORD && d.size() == 8) return std::to_string(Load<std::uint64_t>(d));
  return Hex(d);
}

bool ParseLine(std::string_view text, Line* line, std::string* error) {
  *line = Line();
  // getline removes only the "\n", so a file with CRLF line ends still has the "\r" here.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  // Returns true with isKey false, so callers must test isKey before using the path.
  if (text.empty() || text.front() == '#') return true;
  std::vector<std::string_view> fields = SplitTabs(text);
  // A tab inside VALUE gives a fifth field and is refused, not cut off.
  if (fields.size() != 1 && fields.size() != 4) {
    *error = "expected KEY, or KEY<TAB>NAME<TAB>TYPE<TAB>VALUE";
    return false;
  }
  if (!ParseKeyPath(fields[0], &line->path)) {
    *error = "unknown root in \"" + std::string(fields[0]) + "\" (HKLM, HKCU, HKCR)";
    return false;
  }
  line->isKey = true;
  if (fields.size() == 1) return true;
  line->hasValue = true;
  line->name = std::string(fields[1]);
  return ParseValue(fields[2], fields[3], &line->value, error);
}

}  // namespace reg
