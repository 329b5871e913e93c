// Text at the system's boundaries. In memory every text is UTF-8; files, records and the
// wire hold CP932 where their format says so. This is the one codec between the two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// CP932 bytes to UTF-8. A byte sequence that is not CP932 becomes '?'.
std::string Cp932ToUtf8(std::string_view cp932);

// The same, appended to `out`.
void AppendCp932AsUtf8(std::string& out, std::string_view cp932);

// UTF-8 to CP932 bytes. A character CP932 cannot hold becomes '?'; the usual look-alikes
// (U+301C WAVE DASH, U+2016, U+2212, U+00A2, U+00A3, U+00AC) take their CP932 places.
// Invalid UTF-8 bytes become '?'.
std::string Utf8ToCp932(std::string_view utf8);
void AppendUtf8AsCp932(std::string& out, std::string_view utf8);

// True for a CP932 lead byte (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The longest prefix of `cp932` of at most `maxBytes` bytes that does not end in the middle
// of a double-byte character.
std::string_view CutCp932(std::string_view cp932, std::size_t maxBytes);

// Encodes to CP932, then cuts to `maxBytes` on a character boundary: the rule for every
// fixed-size text field of a record.
std::string Utf8ToCp932Field(std::string_view utf8, std::size_t maxBytes);

// Copies a UTF-8 text into a fixed CP932 field of `size` bytes, zero-terminated and
// zero-filled; the text is cut to size-1 bytes on a character boundary.
void StoreCp932Field(char* field, std::size_t size, std::string_view utf8);

// Reads a zero-terminated CP932 field of at most `size` bytes as UTF-8.
std::string LoadCp932Field(const char* field, std::size_t size);

// Full-width form of the printable ASCII characters (U+0021..U+007E to U+FF01..U+FF5E,
// space to U+3000); other characters pass unchanged.
std::string WidenAscii(std::string_view utf8);

// Case-insensitive comparison of ASCII letters only, as the other platform compares
// names: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

// The same for CP932 names: ASCII letters fold, the trail byte of a double-byte character
// never does.
int CompareCp932NoCase(std::string_view a, std::string_view b);

std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);

// UTF-8 validity and UTF-16 conversions (for the few formats that store UTF-16).
bool IsValidUtf8(std::string_view s);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace plat
