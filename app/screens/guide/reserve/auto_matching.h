// Matching the automatic conditions against the programme table, and registering the hits
// as automatic reservations in priority order (higher conditions win tuners and
// duplicates). Registration changes only what the new match changes: an automatic
// reservation that is matched again stays in the scheduler untouched, so a crash or a kill
// during a run never loses one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/guide/model/epg_table.h"
#include "app/screens/guide/reserve/auto_conditions.h"
#include "app/screens/guide/reserve/reservation_maker.h"

namespace guide {

struct AutoReserveHit {
  SYSTEMTIME start{}, end{};
  std::string channelName;
  std::string title;
  std::string conditionText;
  int conditionIndex = -1;
};

// Whether a programme meets a condition and every one of its extra words.
bool MatchesAutoCondition(const CEpgProgram& program, const AutoReserveCondition& c);

// The date "YYYYMMDD" at 00:00 plus a clock text "HHMM" (hours of 24 and more run into the
// following days); false for texts that are not such.
bool HitTime(const std::string& date, const std::string& hhmm, SYSTEMTIME* out);

struct AutoMatchResult {
  std::vector<AutoReserveHit> hits;  // in priority order, no two with the same start and channel
  std::vector<bool> noProgramme;     // per condition: nothing in the table matches it
};

// Every condition against every programme of every day and channel. A programme that has
// begun or begins within a minute of `now` gives no hit (but counts as matching).
AutoMatchResult MatchAutoConditions(const CEpgTable& table, const std::vector<AutoReserveCondition>& conditions,
                                    const SYSTEMTIME& now);

// A copy of what matching reads from the programme table (which a new EPG load rebuilds in
// place), with the conditions: the input of a run on a worker thread.
struct AutoMatchSnapshot {
  std::vector<std::unique_ptr<CEpgDay>> days;
  std::vector<AutoReserveCondition> conditions;
  SYSTEMTIME now{};
};
std::unique_ptr<AutoMatchSnapshot> TakeAutoMatchSnapshot(const CEpgTable& table,
                                                         const std::vector<AutoReserveCondition>& conditions,
                                                         const SYSTEMTIME& now);
AutoMatchResult MatchAutoConditions(const AutoMatchSnapshot& snapshot);

// Sets or clears bit 31 of each condition from the result.
void MarkNoProgramme(std::vector<AutoReserveCondition>& conditions, const AutoMatchResult& result);

// The status column of condition i: "EPG情報がありません." when nothing matches it, " " when
// one of its programmes is reserved, else "予約できません.".
std::string AutoConditionStatus(const AutoReserveCondition& c, bool reserved);

// Registers the hits against the scheduler's current reservations (reloaded first): the
// automatic reservations that have not begun are replaced by the hits as the maker would
// store them from scratch, but one equal to its replacement is left where it is, and a
// stale one is deleted only right before the hit that needs its place, or at the end.
// `beforeWrite`, when set, is asked before every change to the scheduler (false stops the
// run there, as a kill would). Answers the number of hits the scheduler holds afterwards.
int RegisterAutoHits(ReservationBook& book, CReservationMaker& maker, const std::vector<AutoReserveHit>& hits,
                     const std::function<bool()>& beforeWrite = nullptr);

}  // namespace guide
