/*
 * Finds the programmes that meet the conditions and brings the scheduler's automatic reservations
 * in line with them. MatchDays serves both the live table and a snapshot, and walks the conditions
 * in list order, so hits come out by priority and the first condition to claim a start and channel
 * keeps it. Its noProgramme flags reach the conditions through MarkNoProgramme, which must run
 * before AutoConditionStatus can report them. RegisterAutoHits first builds a complete plan in the
 * book, then pairs it with the old reservations, and only then writes the differences.
 */
#include "app/screens/guide/reserve/auto_matching.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "app/screens/guide/model/condition_rule.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"
#include "platform/base/win_error.h"

namespace guide {
namespace {

// Decides whether an old reservation may stay in place of a planned one. The text fields are
// compared over their whole arrays, so bytes behind the terminator count and both records must be
// filled alike. Both start and end pointers must be set.
bool SameStored(const EpgReservation& a, const EpgReservation& b) {
  return SameMinute(*a.start, *b.start) && SameMinute(*a.end, *b.end) && a.tunerId == b.tunerId &&
         a.autoMarker == b.autoMarker && a.channel == b.channel && a.quality == b.quality && a.period == b.period &&
         a.expiryDays == b.expiryDays && std::memcmp(a.channelName, b.channelName, sizeof a.channelName) == 0 &&
         std::memcmp(a.title, b.title, sizeof a.title) == 0 && std::memcmp(a.text, b.text, sizeof a.text) == 0;
}

// A date text "YYYYMMDD"; false when it is not a valid date.
bool DateOf(const std::string& date, int* year, int* month, int* day) {
  // The order matters: the date check reads the three outputs, so it may run only after all three
  // parts were parsed. Callers should use the outputs only when the answer is true.
  return date.size() == 8 && Digits(date, 0, 4, year) && Digits(date, 4, 2, month) && Digits(date, 6, 2, day) &&
         plat::IsValidDate(*year, unsigned(*month), unsigned(*day));
}

// A clock text "HHMM" as minutes from the day's start; -1 when it is not one.
int ClockMinutes(const std::string& hhmm) {
  int hour = 0, minute = 0;
  // There is no upper limit on the hour: "2530" gives 25 * 60 + 30 = 1530, which is 01:30 on the
  // following day.
  if (hhmm.size() != 4 || !Digits(hhmm, 0, 2, &hour) || !Digits(hhmm, 2, 2, &minute)) return -1;
  return hour * 60 + minute;
}

}  // namespace

bool HitTime(const std::string& date, const std::string& hhmm, SYSTEMTIME* out) {
  int year = 0, month = 0, day = 0;
  const int minutes = ClockMinutes(hhmm);
  // Both texts are checked before the output is written, so a failure leaves *out as it was.
  if (minutes < 0 || !DateOf(date, &year, &month, &day)) return false;
  *out = plat::AddMinutes(plat::MakeSystemTime(year, month, day), minutes);
  return true;
}

namespace {

// A condition ready for many programmes: its texts searched with a skip table (the texts are
// UTF-8 with few distinct lead bytes, where a plain search stops at nearly every character).
// The condition test, and every extra word as a keyword.
class PreparedCondition {
 public:
  explicit PreparedCondition(const AutoReserveCondition& c) : c_(c) {
    // Only a pure keyword condition with a text gets its own searcher; every other combination
    // leaves main_ empty and goes through MeetsCondition.
    if ((c.type & kConditionTypeKeyword) && !(c.type & (kConditionTypeGenre | kConditionTypeTeletext |
                                                           kConditionTypePerformer)) && !c.text.empty())
      main_.emplace(c.text);
    for (const std::string& w : c.words) words_.emplace_back(w);
  }
  bool Matches(const CEpgProgram& p) const {
    if (main_ ? !main_->In(p) : !MeetsCondition(p, c_.type, c_.text)) return false;
    for (const Searcher& w : words_)
      if (!w.In(p)) return false;
    return true;
  }

 private:
  struct Searcher {
    explicit Searcher(const std::string& t) : text(t), search(text.begin(), text.end()) {}
    // The searcher holds iterators into its own text, so a copy must build a new one over the
    // copied string; a memberwise copy would point into the source. Declaring this constructor
    // also suppresses the implicit move, so growth of words_ comes through here.
    Searcher(const Searcher& o) : text(o.text), search(text.begin(), text.end()) {}
    bool Find(std::string_view in) const {
      return !text.empty() && std::search(in.begin(), in.end(), search) != in.end();
    }
    // The text must lie wholly within the title text or wholly within the detail; a phrase split
    // between the two is not found.
    bool In(const CEpgProgram& p) const { return Find(p.text) || Find(p.detail); }
    // Must stay declared before search, which is initialised from iterators into it.
    std::string text;
    std::boyer_moore_horspool_searcher<std::string::const_iterator> search;
  };
  // Held by reference, so the condition must outlive this object and keep its place.
  const AutoReserveCondition& c_;
  std::optional<Searcher> main_;
  std::vector<Searcher> words_;
};

}  // namespace

bool MatchesAutoCondition(const CEpgProgram& program, const AutoReserveCondition& c) {
  return PreparedCondition(c).Matches(program);
}

namespace {

AutoMatchResult MatchDays(const std::vector<const CEpgDay*>& table, const std::vector<AutoReserveCondition>& conditions,
                          const SYSTEMTIME& now) {
  AutoMatchResult result;
  // Starts as true for each condition and is cleared by the first match, so an empty table leaves
  // all of them marked.
  result.noProgramme.assign(conditions.size(), true);
  // Local minutes counted from a fixed day, so that the per-programme work is arithmetic.
  const auto dayNumber = [](int y, int m, int d) { return plat::DaysFromCivil(y, unsigned(m), unsigned(d)); };
  const std::int64_t nowSeconds =
      (dayNumber(now.wYear, now.wMonth, now.wDay) * 1440 + now.wHour * 60 + now.wMinute) * 60 + now.wSecond;
  struct Day {
    bool valid = false;
    std::int64_t number = 0;
    SYSTEMTIME midnight{};
  };
  std::vector<Day> days(table.size());
  for (std::size_t d = 0; d < days.size(); ++d) {
    int y = 0, m = 0, dd = 0;
    // A day with an unreadable date stays invalid: its programmes can still count as matches but
    // give no hits.
    if (DateOf(table[d]->date, &y, &m, &dd)) days[d] = {true, dayNumber(y, m, dd), plat::MakeSystemTime(y, m, dd)};
  }
  // Shared by all conditions, because a lower condition must see what a higher one has already
  // claimed.
  std::set<std::pair<std::int64_t, std::string>> taken;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const AutoReserveCondition& c = conditions[i];
    const PreparedCondition prepared(c);
    for (std::size_t d = 0; d < days.size(); ++d) {
      for (const auto& channel : table[d]->channels) {
        for (const auto& program : channel->programs) {
          if (!prepared.Matches(*program)) continue;
          // Set before the time checks, so a programme that is already running or has an
          // unreadable time still proves that the condition matches something.
          result.noProgramme[i] = false;
          // Both times count from the midnight of the same day: 2330 to 2430 gives 1410 and 1470.
          const int start = ClockMinutes(program->start), end = ClockMinutes(program->end);
          if (!days[d].valid || start < 0 || end < 0) continue;
          // Begun, or beginning within a minute: no hit.
          const std::int64_t key = days[d].number * 1440 + start;
          // At 20:00:30 the earliest allowed start is 20:01:30, so a programme at 20:01 is skipped
          // and one at 20:02 is taken.
          if (key * 60 < nowSeconds + 60) continue;
          // One hit per start and channel: the earlier (higher) condition's.
          if (!taken.insert({key, channel->name}).second) continue;
          AutoReserveHit hit;
          hit.start = plat::AddMinutes(days[d].midnight, start);
          hit.end = plat::AddMinutes(days[d].midnight, end);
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

}  // namespace

AutoMatchResult MatchAutoConditions(const CEpgTable& table, const std::vector<AutoReserveCondition>& conditions,
                                    const SYSTEMTIME& now) {
  // Only pointers are collected, so the table must not be rebuilt until the match returns.
  std::vector<const CEpgDay*> days;
  for (std::size_t d = 0; d < table.GetDayCount(); ++d) days.push_back(table.GetDayAt(d));
  return MatchDays(days, conditions, now);
}

std::unique_ptr<AutoMatchSnapshot> TakeAutoMatchSnapshot(const CEpgTable& table,
                                                         const std::vector<AutoReserveCondition>& conditions,
                                                         const SYSTEMTIME& now) {
  auto s = std::make_unique<AutoMatchSnapshot>();
  s->conditions = conditions;
  // Start times are judged against this moment, however late the worker runs.
  s->now = now;
  for (std::size_t d = 0; d < table.GetDayCount(); ++d) {
    const CEpgDay& from = *table.GetDayAt(d);
    // The reference stays valid while the vector grows, because the day itself lives on the heap
    // behind its unique_ptr.
    auto& day = *s->days.emplace_back(std::make_unique<CEpgDay>());
    day.date = from.date;
    for (const auto& c : from.channels) {
      auto& channel = *day.channels.emplace_back(std::make_unique<CEpgChannel>());
      channel.name = c->name;
      channel.programs.reserve(c->programs.size());
      for (const auto& p : c->programs) {
        auto copy = std::make_unique<CEpgProgram>();
        // A matching rule that reads a further programme field needs that field copied here too,
        // or the snapshot will match differently from the live table.
        copy->marks = p->marks;
        copy->text = p->text;
        copy->words = p->words;
        copy->start = p->start;
        copy->end = p->end;
        copy->genre = p->genre;
        copy->detail = p->detail;
        channel.AddProgram(std::move(copy));
      }
    }
  }
  return s;
}

AutoMatchResult MatchAutoConditions(const AutoMatchSnapshot& snapshot) {
  std::vector<const CEpgDay*> days;
  for (const auto& d : snapshot.days) days.push_back(d.get());
  return MatchDays(days, snapshot.conditions, snapshot.now);
}

void MarkNoProgramme(std::vector<AutoReserveCondition>& conditions, const AutoMatchResult& result) {
  // Results are paired by position, so the list must still be in the order that was matched.
  // Conditions beyond the result's length keep their bit.
  for (std::size_t i = 0; i < conditions.size() && i < result.noProgramme.size(); ++i) {
    if (result.noProgramme[i]) {
      conditions[i].type |= kConditionTypeNoMatch;
    } else {
      conditions[i].type &= ~kConditionTypeNoMatch;
    }
  }
}

std::string AutoConditionStatus(const AutoReserveCondition& c, bool reserved) {
  // The mark wins over reserved: a condition without a matching programme shows this text either
  // way.
  if (c.type & kConditionTypeNoMatch) return "EPG情報がありません.";
  return reserved ? " " : "予約できません.";
}

int RegisterAutoHits(ReservationBook& book, CReservationMaker& maker, const std::vector<AutoReserveHit>& hits,
                     const std::function<bool()>& beforeWrite) {
  // The scheduler's own list, not a stale copy: what it holds must be replaced, not doubled.
  book.RefreshReservations();
  // Reservations that start before this limit are left alone, in line with the one-minute margin
  // used in matching.
  const SYSTEMTIME limit = plat::AddMinutes(plat::GetLocalTime(), 1);
  std::vector<ReservationPtr> old;
  for (const ReservationPtr& r : book.loaded())
    if (IsAutomatic(r->rec()) && plat::CompareSystemTime(ToSystemTime(r->start()), limit) >= 0)
      old.push_back(CopyReservation(r->rec()));
  // A second pass, so the loaded list is not changed while it is being walked. The scheduler still
  // holds these reservations; only the book forgets them, so that planning starts without them.
  for (const ReservationPtr& o : old) book.RemoveLoadedReservation(o->rec());

  // What a run from scratch would store, each on the tuner it would get.
  std::vector<ReservationPtr> plan;
  for (const AutoReserveHit& h : hits) {
    ReservationPtr r = maker.HitRecord(h.start, h.end, h.channelName, h.title, h.conditionText, h.conditionIndex);
    // Hits are offered in priority order, so a higher condition chooses its tuner first. An answer
    // of 0 drops the hit from the plan.
    if (book.ChooseTuner(0, r->rec(), nullptr) != 0) plan.push_back(std::move(r));
  }

  // Pairing is one to one: an old reservation that has been kept cannot answer for a second equal
  // hit.
  std::vector<bool> oldKept(old.size()), oldGone(old.size()), planKept(plan.size());
  for (std::size_t p = 0; p < plan.size(); ++p)
    for (std::size_t o = 0; o < old.size() && !planKept[p]; ++o)
      if (!oldKept[o] && SameStored(plan[p]->rec(), old[o]->rec())) oldKept[o] = planKept[p] = true;

  // Kept reservations count from the start, since the scheduler already holds them. With one kept,
  // one stale deleted and one new hit added, the answer is 2.
  int stored = 0;
  for (bool k : planKept) stored += k;
  bool stopped = false;
  const auto mayWrite = [&] {
    // A refusal is remembered: beforeWrite is not asked again, and the loops below end on stopped.
    if (!stopped && beforeWrite && !beforeWrite()) stopped = true;
    return !stopped;
  };
  const auto deleteOld = [&](std::size_t o) {
    if (!mayWrite()) return;
    const int code = EpgPlanLink_DeleteReservation(&old[o]->rec());
    // Set even when the deletion failed, so each old reservation is tried at most once per run.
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
    // Asked separately from the deletions above, as each write needs its own permission. This also
    // catches a stop that happened during one of them.
    if (!mayWrite()) break;
    if (EpgPlanLink_AddReservation(&rec) == 0) {
      ++stored;
    } else {
      // The scheduler did not take the hit, so the book must not go on listing it.
      book.RemoveLoadedReservation(rec);
    }
  }
  // What is left stood in no new hit's way; it goes last, so an interrupted run deletes as little
  // as possible.
  for (std::size_t o = 0; o < old.size() && !stopped; ++o)
    if (!oldKept[o] && !oldGone[o]) deleteOld(o);
  return stored;
}

}  // namespace guide
