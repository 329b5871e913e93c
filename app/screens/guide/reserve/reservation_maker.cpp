/*
 * Turns a search row or an automatic hit into a reservation record and stores it without asking
 * the user. Both ways end in Store, which lets the reservation book pick a tuner and add the
 * record to its loaded list before the scheduler is called. The public defaults are read at each
 * call, so a caller sets them beforehand.
 */
#include "app/screens/guide/reserve/reservation_maker.h"

#include <cctype>

#include "include/epgplanlink.h"
#include "outside/chtable/channel_table.h"
#include "platform/base/time.h"

namespace guide {
namespace {

// The decimal number of `n` characters at `at`; -1 when they are not all digits.
int Digits(const std::string& s, std::size_t at, std::size_t n) {
  // Checked before any character is read, so short or empty texts give -1.
  if (at + n > s.size()) return -1;
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// "HH:MM" as minutes from the day's start (hours of 24 and more run into the next days).
int Minutes(const std::string& t) {
  // The minutes are the last two characters and the separator is not looked at: "25:10" gives
  // 1510, while "7:30" fails because "7:" is not a number.
  const int h = Digits(t, 0, 2), m = t.size() >= 2 ? Digits(t, t.size() - 2, 2) : -1;
  return h < 0 || m < 0 ? -1 : h * 60 + m;
}

}  // namespace

int CReservationMaker::ReserveListRow(const SearchRow& row) {
  const std::string& date = row[0];
  const int year = Digits(date, 0, 4), month = Digits(date, 5, 2),
            day = date.size() >= 2 ? Digits(date, date.size() - 2, 2) : -1;
  const int start = Minutes(row[1]), end = Minutes(row[2]);
  // A part that could not be read is -1 and becomes a huge unsigned month or day, which is no
  // valid date.
  if (!plat::IsValidDate(year, unsigned(month), unsigned(day)) || start < 0 || end < 0) return 1;
  const SYSTEMTIME midnight = plat::MakeSystemTime(year, month, day);
  // A list row's end below its start ("23:30"-"00:30") is on the next day.
  const int endMinute = end < start ? end + 24 * 60 : end;
  // Minutes are added to midnight, so times past the day's end move the date: "23:30" to "00:30"
  // gives 1410 and 30, and the end becomes 1470, which is 00:30 on the next day.
  ReservationSource source{row[3], row[4], plat::AddMinutes(midnight, start), plat::AddMinutes(midnight, endMinute)};
  // An unknown channel name does not stop the reservation; it is stored with channel number 0.
  const int channel = channels_ ? channels_->FindByName(row[3]) : 0;
  return Register(source, channel > 0 ? channel : 0);
}

int CReservationMaker::Register(const ReservationSource& source, int channelNumber) {
  OwnedReservation r;
  r.start() = ToBlock(source.start);
  r.end() = ToBlock(source.end);
  if (remind) {
    const EpgTimeBlock at = ToBlock(plat::AddMinutes(source.start, -5));
    r.SetRemind(&at);
  }
  EpgReservation& rec = r.rec();
  rec.channel = channelNumber;
  rec.quality = quality;
  rec.period = period;
  SetFieldUtf8(rec.title, source.title, 64);
  SetFieldUtf8(rec.channelName, source.channelName, 20);
  // Only a starting value: Store asks for any free tuner, and ChooseTuner overwrites the id.
  rec.tunerId = tunerId;
  rec.updateStamp = updateStamp;
  SetFieldUtf8(rec.text, text, 64);
  return Store(rec);
}

bool CReservationMaker::ReserveHit(const SYSTEMTIME& start, const SYSTEMTIME& end, const std::string& channelName,
                                   const std::string& title, const std::string& conditionText, int conditionIndex) {
  ReservationPtr r = HitRecord(start, end, channelName, title, conditionText, conditionIndex);
  return Store(r->rec()) == 0;
}

// Only builds the record and touches neither book nor scheduler, so it can also be used to look at
// a hit without storing it.
ReservationPtr CReservationMaker::HitRecord(const SYSTEMTIME& start, const SYSTEMTIME& end,
                                            const std::string& channelName, const std::string& title,
                                            const std::string& conditionText, int conditionIndex) const {
  auto r = std::make_unique<OwnedReservation>();
  r->start() = ToBlock(start);
  r->end() = ToBlock(end);
  r->SetRemind(nullptr);
  EpgReservation& rec = r->rec();
  const int channel = channels_ ? channels_->FindByName(channelName) : 0;
  rec.channel = channel > 0 ? channel : 0;
  rec.quality = quality;
  rec.period = period;
  rec.updateStamp = updateStamp;
  rec.expiryDays = expiryDays;
  SetFieldUtf8(rec.title, title, 63);
  SetFieldUtf8(rec.channelName, channelName, 20);
  SetFieldUtf8(rec.text, conditionText, 63);
  rec.tunerId = 1;
  // The marker carries the condition's index, by which HasAutoReservationFor later finds the
  // reservation.
  rec.autoMarker = MakeAutoMarker(conditionIndex);
  return r;
}

// When no tuner is free nothing has been added to the book, so returning at once leaves nothing to
// undo.
int CReservationMaker::Store(EpgReservation& rec) {
  if (!book_ || book_->ChooseTuner(0, rec, nullptr) == 0) return 1;
  int code = EpgPlanLink_AddReservation(&rec);
  // Tried again only once and on the same tuner; without a makeRoom callback the overlap code goes
  // back to the caller.
  if (code == EPGPLANLINK_OVERLAP && makeRoom && makeRoom(rec)) code = EpgPlanLink_AddReservation(&rec);
  // ChooseTuner has already added a copy under this tuner and start, and the book finds it by just
  // these two.
  if (code != 0) book_->RemoveLoadedReservation(rec);
  return code;
}

}  // namespace guide
