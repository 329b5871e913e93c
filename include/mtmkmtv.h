// MTMKMTV: the side files of an MPEG recording, both beside it under its name: the ".MTV"
// format header (through MpegMtv) and the ".EPG" programme text (tagged CP932 lines ending
// in CR LF). Paths are the recording's full system path in CP932; results 1 or 0.
#pragma once

#include <cstddef>
#include <cstdint>

// Quality codes of MtvEpgInfo::quality.
enum MtvQuality : std::int32_t {
  kMtvQualityFromStream = 0,  // decided from the stream when written
  kMtvQualityStandard = 1,    // "標準"
  kMtvQualityHigh = 2,        // "高画質"
  kMtvQualityLong = 3,        // "長時間"
  kMtvQualityMpeg1 = 4,       // "MPEG1標準"
};

// The programme of a recording; texts NUL-terminated CP932.
struct MtvEpgInfo {
  char title[128];
  char startTime[32];  // "%04d:%02d:%02d:%02d:%02d": year, month, day, hour, minute
  char endTime[32];
  char channelName[32];
  std::int32_t channel;
  std::int32_t quality;  // MtvQuality
};
static_assert(sizeof(MtvEpgInfo) == 232);
static_assert(offsetof(MtvEpgInfo, channel) == 224);

// The same with the ADAMS genre code: a letter and a letter or digit ("D5"), or empty.
struct MtvEpgInfo2 {
  MtvEpgInfo info;
  char adamsGenre[4];
};
static_assert(sizeof(MtvEpgInfo2) == 236);

#define MTMKMTV_EXPORT __attribute__((visibility("default")))

extern "C" {
// Ordinal 1: the ".MTV" file with creator version 1, for an MPEG-2 recording with 48 kHz
// sound; 1 when written.
MTMKMTV_EXPORT int MTMKMTV_MakeMtvFile(const char* path);
// Ordinal 2: ordinal 6 without an ADAMS genre; `info` may be null.
MTMKMTV_EXPORT int MTMKMTV_MakeMtvEpgFile(const char* path, int version, const MtvEpgInfo* info);
// Ordinal 3: reads the ".EPG" file into `info` (never an ADAMS genre).
MTMKMTV_EXPORT int MTMKMTV_ReadEpgFile(const char* path, MtvEpgInfo* info);
// Ordinal 4: the creator version (1..3) of the ".MTV" file, 0 when it has none of them.
MTMKMTV_EXPORT int MTMKMTV_GetMtvType(const char* path);
// Ordinal 5: for an MPEG-2 recording with 48 kHz sound, stores its type (0 constant rate,
// 1 variable) and returns 1.
MTMKMTV_EXPORT int MTMKMTV_GetMpeg2Type(const char* path, int* type);
// Ordinal 6: writes the ".MTV" file (version 1..3; 0 writes none) and, with a record, the
// ".EPG" file. 1 only when every part asked for was written.
MTMKMTV_EXPORT int MTMKMTV_MakeMtvEpgFile2(const char* path, int version, const MtvEpgInfo2* info);
// Ordinal 7: reads the ".EPG" file into `info`, with the ADAMS genre.
MTMKMTV_EXPORT int MTMKMTV_ReadEpgFile2(const char* path, MtvEpgInfo2* info);
}
