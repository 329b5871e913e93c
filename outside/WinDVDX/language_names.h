// The English names the control gives a disc's sound and sub-picture streams, from their
// ISO 639 two-letter codes (the codes a DVD carries).
#pragma once

#include <cstdint>
#include <span>

namespace windvdx {

struct LanguageCode {
  const char* code;  // two lower-case letters
  const char* name;  // English, as player hosts match it
};

std::span<const LanguageCode> LanguageCodes();
// The name of a code packed as the disc holds it (first letter in the high byte); "Unknown"
// for a code without a language name.
const char* LanguageName(std::uint16_t code);

}  // namespace windvdx
