#include "app/screens/guide/reserve/reserve_store.h"

#include <cstdio>

#include "include/epgplanlink.h"
#include "platform/framework/message_box.h"

namespace guide {
namespace {

std::string WithCode(const char* format, int code) {
  char text[256];
  std::snprintf(text, sizeof text, format, code);
  return text;
}

}  // namespace

ReserveStore::ReserveStore(ReservationBook& book, const EpgReservation* existing) : book_(book), existing_(existing) {}

void ReserveStore::Refresh() {
  if (!book_.host().RefreshContentFrame()) {
    book_.RefreshReservations();
    book_.RunRefreshSequence();
  }
}

ReserveStore::Result ReserveStore::Ok(OwnedReservation& record, int tunerChoice) {
  ReserveHost& host = book_.host();
  // A refused OK puts back what it took before the user is told: the dialog may stay open
  // long, and nothing the user did not delete may be missing from the scheduler meanwhile.
  auto refuse = [&](const std::string& text) {
    PutBack();
    book_.RefreshReservations();
    host.Message(text, MB_OK | MB_ICONWARNING);
    return Result::kStay;
  };
  if (!removed_) {
    const bool wasLoaded =
        existing_ && book_.FindLoadedReservation(ToSystemTime(*existing_->start), existing_->tunerId) >= 0;
    autos_ = std::make_unique<PendingAutoKeeper>(book_);
    removed_ = true;
    if (existing_) {
      existingWithAutos_ = IsAutomatic(*existing_) && wasLoaded &&
                           book_.FindLoadedReservation(ToSystemTime(*existing_->start), existing_->tunerId) < 0;
      if (!existingWithAutos_) {
        // Only a reservation really removed may be put back; one that cannot be removed must
        // not get a second beside it.
        const int code = EpgPlanLink_DeleteReservation(existing_);
        if (code != 0) return refuse(WithCode("予約に失敗しました.\nError code = %d", code));
      }
      deleted_ = true;
    }
  }
  if (book_.ChooseTuner(tunerChoice, record.rec(), existing_) == 0) {
    static const char* const kTexts[] = {"予約が重なっています.", "TV 1 には予約できません.", "TV 2 には予約できません."};
    return refuse(kTexts[tunerChoice >= 0 && tunerChoice <= 2 ? tunerChoice : 0]);
  }
  if (existing_ && IsAutomatic(*existing_) && SameReservation(record.rec(), *existing_)) {
    book_.RemoveLoadedReservation(record.rec());
    Cancel();
    return Result::kCancelled;
  }
  const int code = EpgPlanLink_AddReservation(&record.rec());
  if (code != 0) {
    book_.RemoveLoadedReservation(record.rec());
    return refuse(WithCode(code == EPGPLANLINK_OVERLAP ? "予約が重なっています.\nError code = %d"
                                                       : "予約に失敗しました.\nError code = %d",
                           code));
  }
  if (existing_ && !IsAutomatic(*existing_)) book_.RemoveLoadedReservation(*existing_);
  deleted_ = false;
  PutBackAutomatic();
  Refresh();
  return Result::kStored;
}

void ReserveStore::PutBack() {
  // The edited reservation first (an automatic one the keeper took goes back with the others),
  // also into the loaded reservations, so that matching the automatic conditions again finds
  // it there and does not register it a second time.
  if (deleted_ && !existingWithAutos_ && EpgPlanLink_AddReservation(existing_) == 0 &&
      book_.FindLoadedReservation(ToSystemTime(*existing_->start), existing_->tunerId) < 0) {
    book_.AppendLoaded(CopyReservation(*existing_));
  }
  deleted_ = false;
  existingWithAutos_ = false;
  PutBackAutomatic();
  removed_ = false;
}

void ReserveStore::Cancel() {
  const bool wasDeleted = deleted_;
  PutBack();
  if (wasDeleted) Refresh();
}

void ReserveStore::PutBackAutomatic() {
  if (autos_) autos_->Settle(false);
  autos_.reset();
}

MemoStore::MemoStore(ReservationBook& book, const EpgReservation* existing) : book_(book), existing_(existing) {}

MemoStore::Result MemoStore::Ok(const EpgReservation& memo) {
  if (existing_ && !deleted_) {
    const int code = EpgPlanLink_DeleteReservation(existing_);
    if (code != 0) {
      // The edited memo stays as it is rather than getting a second one beside it.
      book_.host().Message(WithCode("お知らせメモ登録に失敗しました.\nError code = %d", code), MB_OK | MB_ICONWARNING);
      return Result::kStay;
    }
    deleted_ = true;
  }
  const int code = EpgPlanLink_AddReservation(&memo);
  if (code != 0) {
    // The edited memo goes back before the user is told, as a refused reservation does.
    Cancel();
    book_.host().Message(WithCode("お知らせメモ登録に失敗しました.\nError code = %d", code), MB_OK | MB_ICONWARNING);
    return Result::kStay;
  }
  deleted_ = false;
  return Result::kStored;
}

void MemoStore::Cancel() {
  if (deleted_) {
    EpgPlanLink_AddReservation(existing_);
    deleted_ = false;
  }
}

}  // namespace guide
