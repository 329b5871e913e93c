// The records the main program exchanges with the reservation scheduler (EpgPlanLink):
// one reservation, memo or automatic reservation (EpgReservation) and one line of an
// automatic-reservation condition (EpgAutoCondition), with the code tables they carry.
//
// The records cross only in-process calls. Their time-block fields are native pointers, so
// on this 64-bit build the reservation is larger than the 312 bytes of the 32-bit layout;
// every other field keeps its size and order. Nothing that is stored on disk may contain
// one of these records as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A local time. dayOfWeek counts 1 = Sunday ... 7 = Saturday (not the 0-based SYSTEMTIME
// convention). second is 0 except in a memo's end; milliseconds is always 0.
struct EpgTimeBlock {
  std::uint16_t year;
  std::uint16_t month;
  std::uint16_t dayOfWeek;
  std::uint16_t day;
  std::uint16_t hour;
  std::uint16_t minute;
  std::uint16_t second;
  std::uint16_t milliseconds;
};

struct EpgReservation {
  EpgTimeBlock* start;
  EpgTimeBlock* end;
  std::int32_t channel;          // channel number; 17 for an external input; memo: packed display codes
  std::int32_t quality;          // 1-10, or kEpgQualityMemo
  std::int32_t period;           // 1-6
  EpgTimeBlock* remind;          // null: no remind; read back as an all-zero block
  EpgTimeBlock* reservedBlock1;  // null when handed over; filled when not null on reading
  EpgTimeBlock* reservedBlock2;
  char title[64];  // CP932, NUL-padded, no terminator when full
  char reservedText1[64];
  char reservedText2[32];
  char reservedText3[20];
  char channelName[20];
  std::int32_t tunerId;      // 1, 128, or 8 for memos
  std::int32_t updateStamp;  // 0, or the time (seconds since 1970) update recording was set
  char text[64];             // record folder name or condition text
  std::int32_t expiryDays;
  std::int32_t autoMarker;  // 0, or 0x80000000 | condition index
};

struct EpgAutoCondition {
  std::int32_t sequence;  // 1-based over one handed-over set
  std::int32_t kind;      // EpgConditionKind
  std::int32_t genreCode;
  std::int32_t conditionIndex;
  char text[64];  // NUL-terminated CP932
};

// The layout of everything but the pointers.
static_assert(sizeof(EpgTimeBlock) == 16);
static_assert(offsetof(EpgTimeBlock, second) == 12 && offsetof(EpgTimeBlock, milliseconds) == 14);
static_assert(offsetof(EpgReservation, quality) == offsetof(EpgReservation, channel) + 4);
static_assert(offsetof(EpgReservation, period) == offsetof(EpgReservation, channel) + 8);
static_assert(offsetof(EpgReservation, remind) > offsetof(EpgReservation, period));
static_assert(offsetof(EpgReservation, reservedBlock2) < offsetof(EpgReservation, title));
#define EPG_RESERVATION_AT(field, offset32) \
  static_assert(offsetof(EpgReservation, field) - offsetof(EpgReservation, title) == (offset32)-32)
EPG_RESERVATION_AT(reservedText1, 96);
EPG_RESERVATION_AT(reservedText2, 160);
EPG_RESERVATION_AT(reservedText3, 192);
EPG_RESERVATION_AT(channelName, 212);
EPG_RESERVATION_AT(tunerId, 232);
EPG_RESERVATION_AT(updateStamp, 236);
EPG_RESERVATION_AT(text, 240);
EPG_RESERVATION_AT(expiryDays, 304);
EPG_RESERVATION_AT(autoMarker, 308);
#undef EPG_RESERVATION_AT
static_assert(sizeof(EpgReservation) - offsetof(EpgReservation, title) == 312 - 32);
static_assert(sizeof(EpgAutoCondition) == 80);
static_assert(offsetof(EpgAutoCondition, kind) == 4 && offsetof(EpgAutoCondition, genreCode) == 8);
static_assert(offsetof(EpgAutoCondition, conditionIndex) == 12 && offsetof(EpgAutoCondition, text) == 16);

// Quality codes (the reservation dialog's quality index is code - 1).
enum EpgQuality : std::int32_t {
  kEpgQualityMemo = -2,
  kEpgQualityHddStandard = 1,
  kEpgQualityHddHigh = 2,
  kEpgQualityHddLong = 3,
  kEpgQualityHddMpeg1 = 4,
  kEpgQualityRamStandard = 5,
  kEpgQualityRamHigh = 6,
  kEpgQualityRamLong = 7,
  kEpgQualityDvdStandard = 8,
  kEpgQualityDvdHigh = 9,
  kEpgQualityDvdLong = 10,
};

enum EpgPeriod : std::int32_t {
  kEpgPeriodOnce = 1,
  kEpgPeriodDaily = 2,
  kEpgPeriodWeekly = 3,
  kEpgPeriodMonToFri = 4,
  kEpgPeriodMonToSat = 5,
  kEpgPeriodWeekend = 6,
};

enum EpgTunerId : std::int32_t {
  kEpgTunerMemo = 8,
  kEpgTunerFirst = 1,
  kEpgTunerSecond = 128,
};

enum EpgConditionKind : std::int32_t {
  kEpgConditionTeletext = 1,
  kEpgConditionPerformer = 2,
  kEpgConditionGenre = 3,
  kEpgConditionKeyword = 4,
  kEpgConditionExtraWord = 5,
};

// The channel number of both external inputs; the channel name tells which.
constexpr std::int32_t kEpgExternalInputChannel = 17;

constexpr std::uint32_t kEpgAutoMarker = 0x80000000u;

constexpr bool IsAutomaticReservation(std::int32_t marker) {
  return (static_cast<std::uint32_t>(marker) & 0xFFFF0000u) == kEpgAutoMarker;
}
constexpr int AutoConditionIndex(std::int32_t marker) {
  return static_cast<int>(static_cast<std::uint32_t>(marker) & 0xFFFFu);
}
constexpr std::int32_t MakeAutoMarker(int conditionIndex) {
  return static_cast<std::int32_t>(kEpgAutoMarker | (static_cast<std::uint32_t>(conditionIndex) & 0xFFFFu));
}

// A memo's channel field: position code (1-5), text size code (1-4), the start minute and
// the display time in seconds (a multiple of 5, up to 60).
constexpr std::int32_t PackMemoChannel(int position, int size, int startMinute, int displaySeconds) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(position) & 0xF) |
                                   ((static_cast<std::uint32_t>(size) & 0xF) << 4) |
                                   ((static_cast<std::uint32_t>(startMinute) & 0xFF) << 8) |
                                   ((static_cast<std::uint32_t>(displaySeconds / 5) & 0xFF) << 24));
}
constexpr int MemoPosition(std::int32_t channel) { return channel & 0xF; }
constexpr int MemoTextSize(std::int32_t channel) { return (channel >> 4) & 0xF; }
constexpr int MemoStartMinute(std::int32_t channel) { return (channel >> 8) & 0xFF; }
constexpr int MemoDisplaySeconds(std::int32_t channel) {
  return static_cast<int>((static_cast<std::uint32_t>(channel) >> 24) * 5);
}

// The main program's condition type word: 0x20000 teletext, 0x40000 performer,
// 0x10000 | genre code, 0x100000 keyword; bit 31 marks a condition nothing matches.
constexpr std::uint32_t kConditionTypeTeletext = 0x20000;
constexpr std::uint32_t kConditionTypePerformer = 0x40000;
constexpr std::uint32_t kConditionTypeGenre = 0x10000;
constexpr std::uint32_t kConditionTypeKeyword = 0x100000;
constexpr std::uint32_t kConditionTypeNoMatch = 0x80000000u;

// The kind of a type word (0 for none), its genre code going to *genreCode.
constexpr int ConditionKindFromTypeWord(std::uint32_t type, int* genreCode) {
  type &= ~kConditionTypeNoMatch;
  *genreCode = 0;
  if (type & kConditionTypeTeletext) return kEpgConditionTeletext;
  if (type & kConditionTypePerformer) return kEpgConditionPerformer;
  if (type & kConditionTypeKeyword) return kEpgConditionKeyword;
  if (type & kConditionTypeGenre) {
    *genreCode = static_cast<int>(type & 0xFFFF);
    return kEpgConditionGenre;
  }
  return 0;
}
constexpr std::uint32_t TypeWordFromConditionKind(int kind, int genreCode) {
  switch (kind) {
    case kEpgConditionTeletext: return kConditionTypeTeletext;
    case kEpgConditionPerformer: return kConditionTypePerformer;
    case kEpgConditionGenre: return kConditionTypeGenre | (static_cast<std::uint32_t>(genreCode) & 0xFFFF);
    case kEpgConditionKeyword: return kConditionTypeKeyword;
    default: return 0;
  }
}

// The field copy rule of every writer: the field is zero-filled, then whole CP932
// characters of `cp932` are copied while they fit within `limit` bytes (at most the field
// size); a field filled completely carries no terminator. The copy also ends at a NUL.
inline void CopyEpgField(char* field, std::size_t fieldSize, std::string_view cp932, std::size_t limit) {
  std::memset(field, 0, fieldSize);
  if (limit > fieldSize) limit = fieldSize;
  std::size_t n = 0;
  while (n < cp932.size() && cp932[n] != '\0') {
    const unsigned char b = static_cast<unsigned char>(cp932[n]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const std::size_t width = lead ? 2 : 1;
    if (n + width > limit || n + width > cp932.size()) break;
    n += width;
  }
  std::memcpy(field, cp932.data(), n);
}
template <std::size_t N>
inline void CopyEpgField(char (&field)[N], std::string_view cp932, std::size_t limit = N) {
  CopyEpgField(field, N, cp932, limit);
}

// A text field as read: up to its first NUL, never past its size.
inline std::string_view EpgFieldText(const char* field, std::size_t fieldSize) {
  const void* nul = std::memchr(field, 0, fieldSize);
  return std::string_view(field, nul ? static_cast<const char*>(nul) - field : fieldSize);
}
template <std::size_t N>
inline std::string_view EpgFieldText(const char (&field)[N]) {
  return EpgFieldText(field, N);
}
