// Stepping through UTF-8 text by characters (edit carets, limits).
#pragma once

#include <cstddef>
#include <string>

namespace ctl::utf8 {

inline bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
inline std::size_t Next(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsContinuation(s[i])) ++i;
  return i;
}
inline std::size_t Prev(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && IsContinuation(s[i])) --i;
  return i;
}
inline std::size_t Length(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += !IsContinuation(c);
  return n;
}
// Byte offset of the n-th character (the end when there are fewer).
inline std::size_t Offset(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  while (n-- > 0 && i < s.size()) i = Next(s, i);
  return i;
}
// The code point starting at byte i ('?' for a malformed sequence).
inline char32_t Decode(const std::string& s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return U'?';
  char32_t cp = n == 1 ? c : c & (0x7F >> n);
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}
// Encodes one code point.
inline std::string Encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace ctl::utf8
