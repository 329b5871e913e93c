/*
 * Flattens nested conditions into one numbered run of scheduler records and regroups such a run by
 * condition index. An edit in AutoConditionList checks its arguments, changes conditions_ and then
 * calls Store, which sends the complete list between a Begin and an End call rather than a
 * difference. A refused edit returns before Store, so nothing is sent. Loading runs the other way,
 * from the First/Next calls through ConditionsFromRecords.
 */
#include "app/screens/guide/reserve/auto_conditions.h"

#include <algorithm>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "include/epgplanlink.h"

namespace guide {

std::string ConditionKindLabel(std::uint32_t type) {
  // The mask drops bit 31 and the low 16 bits, so a condition marked as matching no programme
  // keeps its label, whatever its genre code.
  switch (type & 0x7FFF0000u) {
    case kConditionTypeGenre: return "ジャンル";
    case kConditionTypeTeletext: return "文字多重";
    case kConditionTypePerformer: return "出演者";
    case kConditionTypeKeyword: return "キーワード";
    default: return "";
  }
}

std::string ConditionDisplayText(const AutoReserveCondition& c) {
  std::string text = c.text;
  for (const std::string& w : c.words) text += " + " + w;
  return text;
}

std::string GenreConditionText(const std::string& item, const std::string& parent) {
  return parent.empty() ? item : item + " (" + parent + ")";
}

bool IsConditionTextUsable(std::uint32_t type, const std::string& text) {
  int code = 0;
  const int kind = ConditionKindFromTypeWord(type, &code);
  // Genre and teletext conditions pass with an empty text, since only the other two kinds depend
  // on it.
  return !(kind == kEpgConditionPerformer || kind == kEpgConditionKeyword) || !text.empty();
}

std::vector<EpgAutoCondition> ConditionRecords(const std::vector<AutoReserveCondition>& list) {
  std::vector<EpgAutoCondition> records;
  std::int32_t sequence = 0;
  const auto add = [&](int kind, int code, std::size_t index, const std::string& text) {
    EpgAutoCondition& r = records.emplace_back();
    r = EpgAutoCondition{};
    r.sequence = ++sequence;
    r.kind = kind;
    r.genreCode = code;
    r.conditionIndex = static_cast<std::int32_t>(index);
    SetFieldUtf8(r.text, text, kConditionTextBytes);
  };
  // Two conditions, the first with two extra words, give sequences 1, 2, 3 with index 0 and then
  // sequence 4 with index 1.
  for (std::size_t i = 0; i < list.size(); ++i) {
    int code = 0;
    const int kind = ConditionKindFromTypeWord(list[i].type, &code);
    add(kind, code, i, list[i].text);
    for (const std::string& w : list[i].words) add(kEpgConditionExtraWord, 0, i, w);
  }
  return records;
}

std::vector<AutoReserveCondition> ConditionsFromRecords(const std::vector<EpgAutoCondition>& records) {
  std::vector<AutoReserveCondition> list;
  bool open = false;
  std::int32_t index = 0;
  for (const EpgAutoCondition& r : records) {
    const std::string text = FieldUtf8(r.text);
    // The open flag covers the first record: index starts at 0, so a leading extra word with index
    // 0 would otherwise reach back() on an empty list.
    const bool sameCondition = open && r.conditionIndex == index;
    if (r.kind == kEpgConditionExtraWord) {
      // A word without its condition is kept on an empty one rather than dropped.
      if (!sameCondition) list.emplace_back();
      list.back().words.push_back(text);
    } else {
      // A record of another kind starts a new condition even when its index equals the previous
      // one.
      list.push_back({TypeWordFromConditionKind(r.kind, r.genreCode), text, {}});
    }
    open = true;
    index = r.conditionIndex;
  }
  return list;
}

int SendConditionsToScheduler(const std::vector<AutoReserveCondition>& list) {
  // An empty list sends End directly after Begin, which is how deleting the last condition reaches
  // the scheduler.
  EpgPlanLink_BeginAutoConditions();
  for (const EpgAutoCondition& r : ConditionRecords(list)) EpgPlanLink_AddAutoCondition(&r);
  return EpgPlanLink_EndAutoConditions();
}

std::vector<AutoReserveCondition> LoadConditionsFromScheduler() {
  std::vector<EpgAutoCondition> records;
  EpgAutoCondition r{};
  for (int rc = EpgPlanLink_FindFirstAutoCondition(&r); rc == 1; rc = EpgPlanLink_FindNextAutoCondition(&r)) {
    records.push_back(r);
    // Cleared before the next call so that no field of the previous record can carry over.
    r = EpgAutoCondition{};
  }
  return ConditionsFromRecords(records);
}

bool AutoConditionList::Add(std::uint32_t type, const std::string& text, const std::vector<std::string>& words) {
  if (!IsConditionTextUsable(type, text)) return false;
  conditions_.push_back({type, text, words});
  Store();
  return true;
}

int AutoConditionList::MoveUp(int i) {
  if (i <= 0 || i >= static_cast<int>(conditions_.size())) return 0;
  std::swap(conditions_[std::size_t(i)], conditions_[std::size_t(i - 1)]);
  Store();
  return 1;
}

int AutoConditionList::MoveDown(int i) {
  // Comparing i + 1 avoids subtracting from an unsigned size; with three rows, row 2 gives 3 >= 3
  // and stays.
  if (i < 0 || i + 1 >= static_cast<int>(conditions_.size())) return 0;
  std::swap(conditions_[std::size_t(i)], conditions_[std::size_t(i + 1)]);
  Store();
  return 1;
}

int AutoConditionList::Delete(int i) {
  if (i < 0 || i >= static_cast<int>(conditions_.size())) return 0;
  // Later rows move up by one, so row numbers above i that a caller still holds are out of date.
  conditions_.erase(conditions_.begin() + i);
  Store();
  return 1;
}

int AutoConditionList::SetWords(int i, const std::vector<std::string>& words) {
  if (i < 0 || i >= static_cast<int>(conditions_.size())) return 0;
  conditions_[std::size_t(i)].words = words;
  Store();
  return 1;
}

WordAdd AddExtraWord(std::vector<std::string>& words, const std::string& word) {
  // An empty word is never found by the matching code, so storing one would keep its condition
  // from matching anything.
  if (word.empty()) return WordAdd::kEmpty;
  if (std::find(words.begin(), words.end(), word) != words.end()) return WordAdd::kDuplicate;
  words.push_back(word);
  return WordAdd::kAdded;
}

}  // namespace guide
