// The languages a DVD stream name is matched against: English name, Japanese name and the
// primary language identifier of the other platform (LANG_*).
#pragma once

#include <span>
#include <string_view>

#include "platform/base/win_types.h"

namespace dvd {

struct Language {
  std::string_view english;   // capitals
  std::string_view japanese;  // UTF-8
  WORD id;                    // primary language identifier
};

// 70 named rows in English alphabetical order, then two empty rows.
std::span<const Language> Languages();

// The language identifier with the default sub-language (id | 0x400) of a stream name such
// as "Japanese", "english" or "日本語": the name must be a whole language name, optionally
// followed by more words ("Malayalam" is not Malay). 0x0400 when no language matches.
WORD MatchLanguage(std::string_view streamName);

// The Japanese name of a language identifier (its primary part); "" when unknown.
std::string_view JapaneseLanguageName(WORD langId);

}  // namespace dvd
