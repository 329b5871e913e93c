#include "app/screens/guide/reserve/auto_matching.h"

#include <cstring>

#include "app/screens/guide/model/condition_rule.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"
#include "platform/base/win_error.h"

namespace guide {
namespace {

bool SameStored(const EpgReservation& a, const EpgReservation& b) {
  return SameMinute(*a.start, *b.start) && SameMinute(*a.end, *b.end) && a.tunerId == b.tunerId &&
         a.autoMarker == b.autoMarker && a.channel == b.channel && a.quality == b.quality && a.period == b.period &&
         a.expiryDays == b.expiryDays && std::memcmp(a.channelName, b.channelName, sizeof a.channelName) == 0 &&
         std::memcmp(a.title, b.title, sizeof a.title) == 0 && std::memcmp(a.text, b.text, sizeof a.text) == 0;
}

}  // namespace

bool MatchesAutoCondition(const CEpgProgram& program, const AutoReserveCondition& c) {
  if (!MeetsCondition(program, c.type, c.text)) return false;
  for (const std::string& w : c.words)
    if (!MeetsCondition(program, kConditionKeyword, w)) return false;
  return true;
}

bool HitTime(const std::string& date, const std::string& hhmm, SYSTEMTIME* out) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (date.size() != 8 || hhmm.size() != 4 || !Digits(date, 0, 4, &year) || !Digits(date, 4, 2, &month) ||
      !Digits(date, 6, 2, &day) || !Digits(hhmm, 0, 2, &hour) || !Digits(hhmm, 2, 2, &minute) ||
      !plat::IsValidDate(year, unsigned(month), unsigned(day)))
    return false;
  *out = plat::AddMinutes(plat::MakeSystemTime(year, month, day), hour * 60 + minute);
  return true;
}

AutoMatchResult MatchAutoConditions(const CEpgTable& table, const std::vector<AutoReserveCondition>& conditions,
                                    const SYSTEMTIME& now) {
  AutoMatchResult result;
  result.noProgramme.assign(conditions.size(), true);
  const SYSTEMTIME limit = plat::AddMinutes(now, 1);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const AutoReserveCondition& c = conditions[i];
    for (std::size_t d = 0; d < table.GetDayCount(); ++d) {
      const CEpgDay* day = table.GetDayAt(d);
      for (const auto& channel : day->channels) {
        for (const auto& program : channel->programs) {
          if (!MatchesAutoCondition(*program, c)) continue;
          result.noProgramme[i] = false;
          AutoReserveHit hit;
          if (!HitTime(day->date, program->start, &hit.start) || plat::CompareSystemTime(limit, hit.start) > 0) continue;
          bool duplicate = false;
          for (const AutoReserveHit& h : result.hits)
            duplicate |= plat::CompareSystemTime(h.start, hit.start) == 0 && h.channelName == channel->name;
          if (duplicate || !HitTime(day->date, program->end, &hit.end)) continue;
          hit.channelName = channel->name;
          hit.title = program->text;
          hit.conditionText = c.text;
          hit.conditionIndex = static_cast<int>(i);
          result.hits.push_back(std::move(hit));
        }
      }
    }
  }
  return result;
}

void MarkNoProgramme(std::vector<AutoReserveCondition>& conditions, const AutoMatchResult& result) {
  for (std::size_t i = 0; i < conditions.size() && i < result.noProgramme.size(); ++i) {
    if (result.noProgramme[i]) {
      conditions[i].type |= kConditionTypeNoMatch;
    } else {
      conditions[i].type &= ~kConditionTypeNoMatch;
    }
  }
}

std::string AutoConditionStatus(const AutoReserveCondition& c, bool reserved) {
  if (c.type & kConditionTypeNoMatch) return "EPG情報がありません.";
  return reserved ? " " : "予約できません.";
}

int RegisterAutoHits(ReservationBook& book, CReservationMaker& maker, const std::vector<AutoReserveHit>& hits,
                     const std::function<bool()>& beforeWrite) {
  // The scheduler's own list, not a stale copy: what it holds must be replaced, not doubled.
  book.RefreshReservations();
  const SYSTEMTIME limit = plat::AddMinutes(plat::GetLocalTime(), 1);
  std::vector<ReservationPtr> old;
  for (const ReservationPtr& r : book.loaded())
    if (IsAutomatic(r->rec()) && plat::CompareSystemTime(ToSystemTime(r->start()), limit) >= 0)
      old.push_back(CopyReservation(r->rec()));
  for (const ReservationPtr& o : old) book.RemoveLoadedReservation(o->rec());

  // What a run from scratch would store, each on the tuner it would get.
  std::vector<ReservationPtr> plan;
  for (const AutoReserveHit& h : hits) {
    ReservationPtr r = maker.HitRecord(h.start, h.end, h.channelName, h.title, h.conditionText, h.conditionIndex);
    if (book.ChooseTuner(0, r->rec(), nullptr) != 0) plan.push_back(std::move(r));
  }

  std::vector<bool> oldKept(old.size()), oldGone(old.size()), planKept(plan.size());
  for (std::size_t p = 0; p < plan.size(); ++p)
    for (std::size_t o = 0; o < old.size() && !planKept[p]; ++o)
      if (!oldKept[o] && SameStored(plan[p]->rec(), old[o]->rec())) oldKept[o] = planKept[p] = true;

  int stored = 0;
  for (bool k : planKept) stored += k;
  bool stopped = false;
  const auto mayWrite = [&] {
    if (!stopped && beforeWrite && !beforeWrite()) stopped = true;
    return !stopped;
  };
  const auto deleteOld = [&](std::size_t o) {
    if (!mayWrite()) return;
    const int code = EpgPlanLink_DeleteReservation(&old[o]->rec());
    oldGone[o] = true;
    // One the scheduler still holds stays in the loaded list.
    if (code != 0 && code != ERROR_NOT_FOUND) book.AppendLoaded(CopyReservation(old[o]->rec()));
  };
  for (std::size_t p = 0; p < plan.size() && !stopped; ++p) {
    if (planKept[p]) continue;
    EpgReservation& rec = plan[p]->rec();
    // Stale reservations leave only right before the hit that takes their place.
    for (std::size_t o = 0; o < old.size() && !stopped; ++o)
      if (!oldKept[o] && !oldGone[o] && old[o]->rec().tunerId == rec.tunerId &&
          EpgPlanLink_CheckConflict(&rec, &old[o]->rec()) == 1)
        deleteOld(o);
    if (!mayWrite()) break;
    if (EpgPlanLink_AddReservation(&rec) == 0) {
      ++stored;
    } else {
      book.RemoveLoadedReservation(rec);
    }
  }
  for (std::size_t o = 0; o < old.size() && !stopped; ++o)
    if (!oldKept[o] && !oldGone[o]) deleteOld(o);
  return stored;
}

}  // namespace guide
