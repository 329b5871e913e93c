// The condition test the search pane and the automatic reservations share: a programme
// against a condition word (genre code in the low 16 bits, one kind bit) and its text.
#pragma once

#include <cstdint>
#include <string>

#include "app/screens/guide/model/epg_program.h"
#include "include/epg_reservation.h"

namespace guide {

// The kind bits are the scheduler's (kConditionType*).
inline constexpr std::uint32_t kConditionGenreMask = 0xFFFF;
inline constexpr std::uint32_t kTeletextMarkBit = 0x8;

// Genre: a low byte '*' compares the genre letter only, else the whole code. Teletext: the
// mark. Performer: one of the programme's words equals the text. Keyword: the text occurs
// in the title or the detail. An empty text matches nothing. Texts are UTF-8, so a keyword
// is found only on whole characters (never in a trail byte, never across two characters).
bool MeetsCondition(const CEpgProgram& program, std::uint32_t condition, const std::string& text);

}  // namespace guide
