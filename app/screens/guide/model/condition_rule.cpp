/*
 * The kind bits are tried in a fixed order and the first that applies answers, so a genre mismatch
 * ends the test, while a missing teletext mark falls through to the texts.
 */
#include "app/screens/guide/model/condition_rule.h"

#include <algorithm>

namespace guide {

bool MeetsCondition(const CEpgProgram& program, std::uint32_t condition, const std::string& text) {
  const std::uint32_t code = condition & kConditionGenreMask;
  if ((condition & kConditionTypeGenre) && code != 0) {
    // With code 0x312A the low byte is '*', so genre 0x3105 matches on 0x31 alone.
    if ((code & 0xFF) == '*') return (program.genre >> 8) == (code >> 8);
    return program.genre == code;
  }
  if ((condition & kConditionTypeTeletext) && (program.marks & kTeletextMarkBit)) return true;
  if ((condition & kConditionTypePerformer) && !text.empty())
    return std::find(program.words.begin(), program.words.end(), text) != program.words.end();
  if ((condition & kConditionTypeKeyword) && !text.empty())
    return program.text.find(text) != std::string::npos || program.detail.find(text) != std::string::npos;
  return false;
}

}  // namespace guide
