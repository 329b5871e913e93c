// One tuner's reservation slot: the reservation it carries out, taken from the reservation
// list's next entry, and the rules that read it (the source to tune, the remote-booking
// number, the quality index and its fallbacks, the recording's file name).
#pragma once

#include <string>

#include "app/screens/video/tv/logic/input_codes.h"
#include "include/epg_reservation.h"
#include "platform/base/win_types.h"

namespace shell {

// A TV source: high word 4 composite input n, 5 S-video input n, otherwise a tuner channel.
inline constexpr DWORD kCompositeInput = DWORD(video::kCompositeKind) << 16;
inline constexpr DWORD kSvideoInput = DWORD(video::kSVideoKind) << 16;
// The channel names of the two inputs in a reservation.
inline constexpr const char* kCompositeInputName = video::kCompositeName;
inline constexpr const char* kSvideoInputName = video::kSVideoName;

// Texts are UTF-8 here; the scheduler's records carry them in CP932.
struct ReservationSlot {
  SYSTEMTIME start{};  // seconds 0
  SYSTEMTIME end{};
  std::string title;
  DWORD channel = 0;  // ChannelCode
  int quality = 0;    // index 0-9
  std::string text;   // the record folder's sub-folder name
  int period = 0;     // period code - 1
  int value236 = 0;
  int value304 = 0;
  int remoteNumber = 0;  // 0: no remote booking
  std::string channelName;
  int firstFolder = 1;  // the record-folder choice
  int nextPicked = 0;
  UINT_PTR timerId = 0;
  int tunerId = 0;
};

// An empty slot: start and end 3650 days after `now`, first folder 1.
ReservationSlot EmptySlot(const SYSTEMTIME& now, UINT_PTR timerId, int tunerId);

// The slot's reservation fields from a scheduler record (times, texts, source, quality,
// period and the passed-through values); the timer, tuner and flags stay.
void TakeReservation(ReservationSlot& slot, const EpgReservation& r);

// The source and remote number of a record's channel field and channel name (UTF-8): bit 31 marks a
// remote booking whose channel is bits 25-30 and whose number is the field AND 0x81FFFFFF.
DWORD SlotChannelCode(std::int32_t channelField, std::string_view channelName, int* remoteNumber);

// Quality 1-10 -> index 0-9; anything else 0. Period 1-6 -> 0-5; anything else 0.
int QualityIndexOf(int quality);
int PeriodIndexOf(int period);
inline bool IsDvdRamIndex(int q) { return q >= 4 && q <= 6; }
inline bool IsDvdIndex(int q) { return q >= 7 && q <= 9; }

// The recording's file name: the start as "%Y%m%d-%H%M", then "-v1-%02d.mpg" for the
// composite input, "-s1-%02d.mpg" for S-video, else "-%02d-%02d.mpg" with the channel; the
// last number is the tuner (1 or 2).
std::string RecordingFileName(const SYSTEMTIME& start, DWORD channel, int tuner);

// Writes the slot into a record for the scheduler's comparisons: the start and end blocks
// (when the record points to any), the other time pointers none, the fields of the slot,
// tuner id `tunerId`.
void FillRecordFromSlot(const ReservationSlot& slot, int tunerId, EpgReservation& r);

}  // namespace shell
