// The automatic-reservation conditions: a condition (type word, text, extra words), its
// records in the scheduler and back, and the priority-ordered list the condition page
// edits. Every change of the list reaches the scheduler at once, so a condition the user
// deleted never comes back after a crash, and none he kept is ever missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "include/epg_reservation.h"

namespace guide {

struct AutoReserveCondition {
  std::uint32_t type = 0;  // kind bits and genre code; bit 31: no programme of the guide matches
  std::string text;        // UTF-8
  std::vector<std::string> words;  // extra words, all of which must be found too

  bool operator==(const AutoReserveCondition& o) const { return type == o.type && text == o.text && words == o.words; }
};

inline constexpr std::size_t kConditionTextBytes = 63;  // CP932 bytes of a record's text

// The label of the kind column ("ジャンル", "文字多重", "出演者", "キーワード"; "" for none).
std::string ConditionKindLabel(std::uint32_t type);
// The text followed by " + " and each extra word.
std::string ConditionDisplayText(const AutoReserveCondition& c);
// A genre item's text, with its parent's in brackets when it has one.
std::string GenreConditionText(const std::string& item, const std::string& parent);
// A performer or keyword condition needs a text (an empty one would match nothing).
bool IsConditionTextUsable(std::uint32_t type, const std::string& text);

// The records of a list: per condition one record of its kind, then one of kind 5 per
// extra word, all with the condition's row as index; sequence numbers 1..N over all.
std::vector<EpgAutoCondition> ConditionRecords(const std::vector<AutoReserveCondition>& list);
// Back: consecutive records with the same index form one condition. An extra word with no
// condition before it, or a kind the program does not know, keeps its text in a condition
// of type 0 (which matches nothing) rather than losing it.
std::vector<AutoReserveCondition> ConditionsFromRecords(const std::vector<EpgAutoCondition>& records);

// Hands the whole list to the scheduler; the scheduler's answer to the end of the set
// (0 when stored).
int SendConditionsToScheduler(const std::vector<AutoReserveCondition>& list);
std::vector<AutoReserveCondition> LoadConditionsFromScheduler();

// The condition page's list: row i is condition i (0 = highest priority). Each change is
// handed to the scheduler before it returns.
class AutoConditionList {
 public:
  // Reads the scheduler's list.
  void Load() { conditions_ = LoadConditionsFromScheduler(); }
  const std::vector<AutoReserveCondition>& conditions() const { return conditions_; }
  std::vector<AutoReserveCondition>& mutableConditions() { return conditions_; }
  std::size_t size() const { return conditions_.size(); }

  // Appends a condition; false (nothing added) for a performer or keyword without text.
  bool Add(std::uint32_t type, const std::string& text, const std::vector<std::string>& words = {});
  // 1 when row i moved one place (up towards row 0), 0 when it cannot.
  int MoveUp(int i);
  int MoveDown(int i);
  // 1 when row i was deleted.
  int Delete(int i);
  // Replaces row i's extra words; 1 when done.
  int SetWords(int i, const std::vector<std::string>& words);

 private:
  void Store() const { SendConditionsToScheduler(conditions_); }
  std::vector<AutoReserveCondition> conditions_;
};

// The extra-word list of the keyword dialog: adding an empty word does nothing, a word
// equal (byte for byte) to one in the list is a duplicate.
enum class WordAdd { kAdded, kEmpty, kDuplicate };
WordAdd AddExtraWord(std::vector<std::string>& words, const std::string& word);

}  // namespace guide
