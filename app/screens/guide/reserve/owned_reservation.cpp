/*
 * Keeps a reservation record together with the time blocks its pointers refer to, and does
 * calendar work on those blocks. The pointers must lead to the object's own members, so the
 * constructors and SetRemind set them anew, and a null remind pointer means there is no remind
 * time. Date arithmetic goes from block to SYSTEMTIME and back, which RollForward uses to move a
 * repeating reservation as a whole.
 */
#include "app/screens/guide/reserve/owned_reservation.h"

#include "platform/base/text.h"
#include "platform/base/time.h"

namespace guide {

OwnedReservation::OwnedReservation() {
  rec_.start = &start_;
  rec_.end = &end_;
}

OwnedReservation::OwnedReservation(const OwnedReservation& o)
    : start_(o.start_), end_(o.end_), remind_(o.remind_), block1_(o.block1_), block2_(o.block2_), rec_(o.rec_) {
  // The copied rec_ still points into the other object; without these lines the copy would dangle
  // once that one is gone.
  rec_.start = &start_;
  rec_.end = &end_;
  rec_.remind = o.rec_.remind ? &remind_ : nullptr;
  rec_.reservedBlock1 = o.rec_.reservedBlock1 ? &block1_ : nullptr;
  rec_.reservedBlock2 = o.rec_.reservedBlock2 ? &block2_ : nullptr;
}

void OwnedReservation::SetRemind(const EpgTimeBlock* remind) {
  if (remind) {
    remind_ = *remind;
    rec_.remind = &remind_;
  } else {
    remind_ = EpgTimeBlock{};
    rec_.remind = nullptr;
  }
}

// Afterwards HasRemind is true even if no remind time is read, so IsRemindSet has to tell by the
// block's content.
void OwnedReservation::PrepareForReading() {
  rec_.start = &start_;
  rec_.end = &end_;
  rec_.remind = &remind_;
  rec_.reservedBlock1 = &block1_;
  rec_.reservedBlock2 = &block2_;
}

bool IsRemindSet(const EpgTimeBlock* remind) {
  if (!remind) return false;
  static const EpgTimeBlock kZero{};
  return std::memcmp(remind, &kZero, sizeof kZero) != 0;
}

ReservationPtr CopyReservation(const EpgReservation& s) {
  auto copy = std::make_unique<OwnedReservation>();
  // Fields are copied one by one because assigning the whole record would also take over the
  // source's pointers.
  EpgReservation& t = copy->rec();
  if (s.start) copy->start() = *s.start;
  if (s.end) copy->end() = *s.end;
  copy->start().milliseconds = 0;
  copy->end().milliseconds = 0;
  if (IsRemindSet(s.remind)) {
    EpgTimeBlock remind = *s.remind;
    remind.second = 0;
    remind.milliseconds = 0;
    copy->SetRemind(&remind);
  } else {
    copy->SetRemind(nullptr);
  }
  CopyEpgField(t.title, EpgFieldText(s.title), sizeof t.title);
  CopyEpgField(t.text, EpgFieldText(s.text), sizeof t.text);
  CopyEpgField(t.channelName, EpgFieldText(s.channelName), sizeof t.channelName);
  t.channel = s.channel;
  t.quality = s.quality;
  t.period = s.period;
  t.updateStamp = s.updateStamp;
  t.expiryDays = s.expiryDays;
  t.tunerId = s.tunerId;
  t.autoMarker = s.autoMarker;
  t.reservedText1[0] = t.reservedText2[0] = t.reservedText3[0] = 0;
  return copy;
}

SYSTEMTIME ToSystemTime(const EpgTimeBlock& b) {
  SYSTEMTIME st{};
  st.wYear = b.year;
  st.wMonth = b.month;
  st.wDay = b.day;
  st.wHour = b.hour;
  st.wMinute = b.minute;
  st.wSecond = b.second;
  // An empty block has year 0 and gets weekday 0 without a calendar lookup.
  st.wDayOfWeek = b.year ? static_cast<WORD>(plat::DayOfWeek(b.year, b.month, b.day)) : 0;
  return st;
}

EpgTimeBlock ToBlock(const SYSTEMTIME& st) {
  EpgTimeBlock b{};
  b.year = st.wYear;
  b.month = st.wMonth;
  b.dayOfWeek = static_cast<std::uint16_t>(plat::DayOfWeek(st.wYear, st.wMonth, st.wDay) + 1);
  b.day = st.wDay;
  b.hour = st.wHour;
  b.minute = st.wMinute;
  b.second = st.wSecond;
  return b;
}

namespace {
// Each factor exceeds the largest value of the part added next (month 12 < 13, day 31 < 32), so
// keys sort as the times do. Weekday and milliseconds don't count.
std::int64_t Key(const EpgTimeBlock& b) {
  return ((((static_cast<std::int64_t>(b.year) * 13 + b.month) * 32 + b.day) * 24 + b.hour) * 60 + b.minute) * 60 +
         b.second;
}
}  // namespace

int CompareBlocks(const EpgTimeBlock& a, const EpgTimeBlock& b) {
  const auto ka = Key(a), kb = Key(b);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

bool SameMinute(const EpgTimeBlock& a, const EpgTimeBlock& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

bool SameMinute(const EpgTimeBlock& a, const SYSTEMTIME& b) {
  return a.year == b.wYear && a.month == b.wMonth && a.day == b.wDay && a.hour == b.wHour && a.minute == b.wMinute;
}

EpgTimeBlock AddDaysToBlock(const EpgTimeBlock& b, int days) {
  EpgTimeBlock out = ToBlock(plat::AddDays(ToSystemTime(b), days));
  // ToBlock leaves the milliseconds at 0, so they are carried over by hand.
  out.milliseconds = b.milliseconds;
  return out;
}

bool RollForward(OwnedReservation& r, const SYSTEMTIME& now) {
  const int period = r.rec().period;
  if (period < kEpgPeriodDaily || period > kEpgPeriodWeekend) return false;
  const int step = period == kEpgPeriodWeekly ? 7 : 1;
  SYSTEMTIME day = ToSystemTime(r.start());
  int days = 0;
  auto advance = [&](int n) {
    day = plat::AddDays(day, n);
    days += n;
  };
  // A start equal to now isn't moved. With Monday to Friday, a start on Friday 23:00 seen on
  // Saturday at noon steps to Saturday, then on to Monday: days = 3, and an end on Saturday 01:00
  // becomes Tuesday 01:00.
  while (plat::CompareSystemTime(day, now) < 0) {
    advance(step);
    // For the weekend period a step from Saturday stops at Sunday; from Sunday it lands on Monday
    // and goes on to Saturday, 6 days in all.
    const int d = day.wDayOfWeek;  // 0 = Sunday
    if (period == kEpgPeriodMonToFri) {
      while (day.wDayOfWeek == 0 || day.wDayOfWeek == 6) advance(1);
    } else if (period == kEpgPeriodMonToSat) {
      while (day.wDayOfWeek == 0) advance(1);
    } else if (period == kEpgPeriodWeekend && d != 0) {
      while (day.wDayOfWeek != 0 && day.wDayOfWeek != 6) advance(1);
    }
  }
  r.start() = AddDaysToBlock(r.start(), days);
  r.end() = AddDaysToBlock(r.end(), days);
  if (r.HasRemind()) {
    const EpgTimeBlock moved = AddDaysToBlock(r.remind(), days);
    r.SetRemind(&moved);
  }
  return true;
}

std::string FieldUtf8(const char* field, std::size_t size) {
  return plat::Cp932ToUtf8(EpgFieldText(field, size));
}

void SetFieldUtf8(char* field, std::size_t size, const std::string& utf8, std::size_t limit) {
  // Conversion comes first, so size and limit apply to the CP932 text.
  CopyEpgField(field, size, plat::Utf8ToCp932(utf8), limit);
}

}  // namespace guide
