// The ".EPG" side file: one tag per line, the value right behind it, CP932, CR LF.
#pragma once

#include <string>
#include <string_view>

#include "include/format_info.h"
#include "include/mtmkmtv.h"

namespace sidefiles {

// The "<GENRE>" number of an ADAMS genre code (whole-code match, else the fallback of its
// first letter), or -1 when none applies.
int GenreNumber(std::string_view adamsCode);

// The quality text (CP932) for a quality code, deciding code 0 from the stream's format;
// empty when no quality line is written.
std::string QualityText(std::int32_t quality, const _FORMAT_INFO& format);

// The whole ".EPG" text for a record; `mtvName` is the ".MTV" file's name without folder.
std::string FormatEpgText(const MtvEpgInfo2& record, const _FORMAT_INFO& format, std::string_view mtvName);

// Reads ".EPG" text into a record: the first 232 bytes are cleared, the ADAMS genre is
// read into `adamsGenre` only when it is given (and is otherwise left as it was).
void ParseEpgText(std::string_view text, MtvEpgInfo* record, char* adamsGenre /* [4] or null */);

}  // namespace sidefiles
