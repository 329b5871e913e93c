/*
 * Carries a reservation between the scheduler's records and a tuner's slot. TakeReservation fills
 * the slot, using the channel and index helpers, and FillRecordFromSlot writes it back, adding the
 * 1 that the helpers took off quality and period. Nothing is kept between calls.
 */
#include "app/main_window/recording/reservation_slot.h"

#include <cstdio>
#include <ctime>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/screens/video/tv/recording/recording_names.h"
#include "platform/base/time.h"

namespace shell {

ReservationSlot EmptySlot(const SYSTEMTIME& now, UINT_PTR timerId, int tunerId) {
  ReservationSlot slot;
  SYSTEMTIME ahead = plat::AddDays(now, 3650);
  // Whole minutes, as TakeReservation also leaves its times.
  ahead.wSecond = ahead.wMilliseconds = 0;
  slot.start = slot.end = ahead;
  slot.timerId = timerId;
  slot.tunerId = tunerId;
  return slot;
}

// For a remote booking 0x8A000003 gives channel 5 and number 0x80000003; bit 31 stays in the
// number, so it can't be mistaken for the 0 of no booking.
DWORD SlotChannelCode(std::int32_t channelField, std::string_view channelName, int* remoteNumber) {
  const auto field = static_cast<std::uint32_t>(channelField);
  if (field & 0x80000000u) {
    *remoteNumber = static_cast<int>(field & 0x81FFFFFFu);
    return (field >> 25) & 0x3F;
  }
  *remoteNumber = 0;
  if (channelName == kCompositeInputName) return kCompositeInput;
  if (channelName == kSvideoInputName) return kSvideoInput;
  // Dropping the high word keeps a plain channel from reading as one of the two inputs.
  return field & 0xFFFF;
}

// Quality 8 gives 7, while 0 and 11 both give 0, so an out-of-range value comes back from
// FillRecordFromSlot as 1.
int QualityIndexOf(int quality) { return quality >= 1 && quality <= 10 ? quality - 1 : 0; }
int PeriodIndexOf(int period) { return period >= 1 && period <= 6 ? period - 1 : 0; }

// A null time pointer leaves the slot's earlier time in place, cut to the minute like a new one.
void TakeReservation(ReservationSlot& slot, const EpgReservation& r) {
  if (r.start) slot.start = guide::ToSystemTime(*r.start);
  if (r.end) slot.end = guide::ToSystemTime(*r.end);
  slot.start.wSecond = slot.start.wMilliseconds = 0;
  slot.end.wSecond = slot.end.wMilliseconds = 0;
  slot.title = guide::FieldUtf8(r.title);
  slot.channelName = guide::FieldUtf8(r.channelName);
  // Needs channelName already taken, since the name decides between the inputs and a tuner
  // channel.
  slot.channel = SlotChannelCode(r.channel, slot.channelName, &slot.remoteNumber);
  slot.quality = QualityIndexOf(r.quality);
  slot.text = guide::FieldUtf8(r.text);
  slot.period = PeriodIndexOf(r.period);
  slot.value236 = r.updateStamp;
  slot.value304 = r.expiryDays;
}

std::string RecordingFileName(const SYSTEMTIME& start, DWORD channel, int tuner) {
  std::tm tm{};
  tm.tm_year = start.wYear - 1900;
  tm.tm_mon = start.wMonth - 1;
  tm.tm_mday = start.wDay;
  tm.tm_hour = start.wHour;
  tm.tm_min = start.wMinute;
  tm.tm_sec = start.wSecond;
  tm.tm_wday = start.wDayOfWeek;
  tm.tm_isdst = -1;
  char stamp[32] = {};
  // The stamp stops at minutes, so two starts within the same minute on one channel and tuner get
  // the same name.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M", &tm);
  return video::RecordingFileName(std::string(stamp), video::RecordingSource::FromChannelCode(static_cast<int>(channel)),
                                  tuner);
}

// Start and end are written through the record's own pointers, so the caller provides the blocks;
// a null one is skipped. The channel goes out as the slot's plain code, without the remote mark or
// number.
void FillRecordFromSlot(const ReservationSlot& slot, int tunerId, EpgReservation& r) {
  if (r.start) *r.start = guide::ToBlock(slot.start);
  if (r.end) *r.end = guide::ToBlock(slot.end);
  r.remind = r.reservedBlock1 = r.reservedBlock2 = nullptr;
  r.channel = static_cast<std::int32_t>(slot.channel);
  r.period = slot.period + 1;
  // The scheduler's own records carry 1-10.
  r.quality = slot.quality + 1;
  r.updateStamp = slot.value236;
  r.expiryDays = slot.value304;
  guide::SetFieldUtf8(r.title, sizeof r.title, slot.title, sizeof r.title);
  guide::SetFieldUtf8(r.channelName, sizeof r.channelName, slot.channelName, sizeof r.channelName);
  guide::SetFieldUtf8(r.text, sizeof r.text, slot.text, sizeof r.text);
  CopyEpgField(r.reservedText1, "");
  CopyEpgField(r.reservedText2, "");
  CopyEpgField(r.reservedText3, "");
  r.tunerId = tunerId;
  r.autoMarker = 0;
}

}  // namespace shell
