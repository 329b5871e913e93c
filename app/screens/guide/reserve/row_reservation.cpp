/*
 * Stores a batch of search rows while the automatic reservations that have not begun stay out of
 * the book's loaded list, so they do not influence the choice of tuner. ReserveRows lends the
 * maker a callback that deletes such a reservation from the scheduler when a row collides with it.
 * After the last row the failed titles go into one warning, and then the automatic reservations
 * are settled, either by a new match or by putting them back.
 */
#include "app/screens/guide/reserve/row_reservation.h"

#include <cstdio>

#include "include/epgplanlink.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/framework/message_box.h"

namespace guide {
namespace {
constexpr std::size_t kTitleBytes = 64;
constexpr std::size_t kListedFailures = 20;
}  // namespace

// The limit counts CP932 bytes: 33 double-byte characters are 66 bytes, so 32 of them stay and
// "..." follows.
std::string FailedTitleLine(const std::string& title) {
  const std::string cp932 = plat::Utf8ToCp932(title);
  const std::string_view cut = plat::CutCp932(cp932, kTitleBytes);
  return "「" + plat::Cp932ToUtf8(cut) + (cp932.size() > kTitleBytes ? "..." : "") + "」\n";
}

std::string FailureText(const std::vector<std::string>& failedTitles) {
  std::string text;
  for (std::size_t i = 0; i < failedTitles.size() && i < kListedFailures; ++i) text += FailedTitleLine(failedTitles[i]);
  // With 23 failures, 20 titles are listed and the last line reads "(他3件)".
  if (failedTitles.size() > kListedFailures) {
    char more[32];
    std::snprintf(more, sizeof more, "(他%zu件)\n", failedTitles.size() - kListedFailures);
    text += more;
  }
  return text;
}

std::string FailureMessage(std::string format, const std::string& text) {
  std::size_t at = format.find("%s");
  if (at == std::string::npos) {
    format = kFailureFormat;
    // Position 0 is right because kFailureFormat begins with its "%s".
    at = 0;
  }
  return format.replace(at, 2, text);
}

PendingAutoKeeper::PendingAutoKeeper(ReservationBook& book) : book_(book) {
  std::vector<ReservationPtr> pending;
  for (const ReservationPtr& r : book.loaded())
    if (IsAutomatic(r->rec())) pending.push_back(CopyReservation(r->rec()));
  // The copies must be taken before this call, since the deleted ones are then gone from the
  // loaded list.
  book.DeletePendingAutoReservations();
  // Kept: those the deletion really took (begun ones and refused deletions stay loaded).
  for (ReservationPtr& r : pending)
    if (book.FindLoadedReservation(ToSystemTime(r->start()), r->rec().tunerId) < 0) kept_.push_back(std::move(r));
}

void PendingAutoKeeper::Settle(bool matchedAgain) {
  if (!matchedAgain) {
    for (ReservationPtr& r : kept_) {
      EpgReservation& rec = r->rec();
      // Its own tuner first, then any free one; one that collides with the new rows everywhere
      // has lost its place to them, as a fresh match would decide.
      const int own = book_.GetTunerIndex(rec.tunerId);
      if ((own >= 1 && book_.ChooseTuner(own, rec, nullptr) != 0) || book_.ChooseTuner(0, rec, nullptr) != 0)
        EpgPlanLink_AddReservation(&rec);
    }
  }
  // Emptying the list makes the destructor's Settle(false) do nothing after an explicit call.
  kept_.clear();
}

AutoWayMaker::AutoWayMaker(ReservationBook& book) : book_(book) {
  const SYSTEMTIME limit = plat::AddMinutes(plat::GetLocalTime(), 1);
  for (const ReservationPtr& r : book.loaded())
    if (IsAutomatic(r->rec()) && plat::CompareSystemTime(ToSystemTime(r->start()), limit) >= 0)
      aside_.push_back(CopyReservation(r->rec()));
  // Done in a second loop, because removing entries while walking book.loaded() would upset the
  // iteration.
  for (const ReservationPtr& r : aside_) book.RemoveLoadedReservation(r->rec());
}

bool AutoWayMaker::MakeRoom(const EpgReservation& rec) {
  bool made = false;
  for (auto it = aside_.begin(); it != aside_.end();) {
    EpgReservation& a = (*it)->rec();
    // The deletion comes last in the condition, so it is tried only on a collision on the same
    // tuner; if it is refused, the reservation stays set aside.
    if (a.tunerId == rec.tunerId && EpgPlanLink_CheckConflict(&rec, &a) == 1 && EpgPlanLink_DeleteReservation(&a) == 0) {
      deleted_.push_back(std::move(*it));
      it = aside_.erase(it);
      made = true;
    } else {
      ++it;
    }
  }
  return made;
}

void AutoWayMaker::Settle(bool matchedAgain) {
  // Without this flag the destructor would put reservations back even after Settle(true).
  if (settled_) return;
  settled_ = true;
  if (matchedAgain) return;  // the match reloaded and decided
  // Those never away count again before the deleted ones look for a place.
  for (ReservationPtr& r : aside_) book_.AppendLoaded(std::move(r));
  for (ReservationPtr& r : deleted_) {
    EpgReservation& rec = r->rec();
    const int own = book_.GetTunerIndex(rec.tunerId);
    if ((own >= 1 && book_.ChooseTuner(own, rec, nullptr) != 0) || book_.ChooseTuner(0, rec, nullptr) != 0)
      EpgPlanLink_AddReservation(&rec);
  }
}

std::vector<std::string> ReserveRows(ReservationBook& book, CReservationMaker& maker, const std::vector<SearchRow>& rows,
                                     const std::string& format, const std::function<bool()>& matchAgain) {
  // The former value is restored at the end, so a caller that was already busy stays so.
  const bool wasBusy = book.busy;
  book.busy = true;
  std::vector<std::string> failed;
  {
    AutoWayMaker autos(book);
    maker.makeRoom = [&autos](const EpgReservation& rec) { return autos.MakeRoom(rec); };
    for (const SearchRow& row : rows)
      if (maker.ReserveListRow(row) != 0) failed.push_back(row[4]);
    // The callback refers to the local `autos`, so it is removed before that object goes.
    maker.makeRoom = nullptr;
    if (!failed.empty()) book.host().Message(FailureMessage(format, FailureText(failed)), MB_OK | MB_ICONWARNING);
    // An empty `matchAgain` counts as no match, which puts the deleted reservations back.
    autos.Settle(matchAgain && matchAgain());
  }
  book.busy = wasBusy;
  return failed;
}

}  // namespace guide
