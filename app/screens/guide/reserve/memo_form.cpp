/*
 * Converts between the memo dialog's zero-based list positions and the reservation record, where
 * position, size, minute and display seconds share the packed channel field. Values a record holds
 * outside the lists leave the form's defaults in place.
 */
#include "app/screens/guide/reserve/memo_form.h"

#include "platform/base/time.h"

namespace guide {

MemoForm NewMemoForm(const SYSTEMTIME& now) {
  SYSTEMTIME start = plat::AddMinutes(now, 2);
  start.wSecond = 0;
  MemoForm f;
  f.start = DateSelFrom(start);
  return f;
}

int MemoPositionIndexOfCode(int code) {
  for (int i = 0; i < 5; ++i) {
    if (kMemoPositionCodes[i] == code) return i;
  }
  return -1;
}

MemoForm MemoFormFromRecord(const EpgReservation& r) {
  MemoForm f;
  f.text = FieldUtf8(r.title);
  f.start = DateSelFrom(ToSystemTime(*r.start));
  f.period = r.period >= 1 && r.period <= 3 ? r.period - 1 : 0;
  const int position = MemoPositionIndexOfCode(MemoPosition(r.channel));
  if (position >= 0) f.positionPosition = position;
  const int size = MemoTextSize(r.channel);
  // The display time is taken over only with a valid size. 30 seconds give 30 / 5 - 1 = 5, which
  // BuildMemo turns back into (5 + 1) * 5 = 30.
  if (size >= 1 && size <= 4) {
    f.sizePosition = size - 1;
    const int seconds = MemoDisplaySeconds(r.channel);
    if (seconds >= 5 && seconds <= 60) f.displayPosition = seconds / 5 - 1;
  }
  return f;
}

ReservationPtr BuildMemo(const MemoForm& f) {
  const int seconds = (f.displayPosition + 1) * 5;
  const SYSTEMTIME start = ToSystemTime(f.start);
  auto memo = std::make_unique<OwnedReservation>();
  memo->start() = ToBlock(start);
  memo->end() = ToBlock(plat::AddSeconds(start, seconds));
  EpgReservation& r = memo->rec();
  r.channel = PackMemoChannel(kMemoPositionCodes[f.positionPosition], f.sizePosition + 1, f.start.minute, seconds);
  r.quality = kEpgQualityMemo;
  r.period = f.period + 1;
  SetFieldUtf8(r.title, f.text, 64);
  SetFieldUtf8(r.channelName, "お知らせメモ", 20);
  r.tunerId = kEpgTunerMemo;
  return memo;
}

bool IsMemoStartTooEarly(const MemoForm& f, const SYSTEMTIME& now) {
  // Equality is refused too. At 10:00:30 the limit is 10:01:31, so 10:01 is too early and 10:02
  // passes.
  return plat::CompareSystemTime(plat::AddSeconds(now, 61), ToSystemTime(f.start)) >= 0;
}

}  // namespace guide
