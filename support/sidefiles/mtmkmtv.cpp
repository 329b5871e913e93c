// The exported side-file functions. The ".MTV" header is made only for MPEG-2 recordings
// with 48 kHz sound; the ".EPG" text for any recording MediaProbe recognises.
#include "include/mtmkmtv.h"

#include <cstring>

#include "include/mediaprobe.h"
#include "outside/MpegMtv/mpegmtv.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "support/sidefiles/epg_text.h"
#include "support/sidefiles/side_paths.h"

namespace {

// Size limit of 1 MiB handed to the file reader for an ".EPG" file.
constexpr std::size_t kEpgFileMax = 1 << 20;

// Indexed by version minus 1. WriteMtv puts the string into the header and MTMKMTV_GetMtvType
// matches it again, so changing one makes headers already on disk read as type 0.
const char* const kCreators[] = {"Tarvo Wendlemarch", "Tarvo Wendlemarch2", "Tarvo Wendlemarch3"};

// The format is cleared before the path is looked at, so it holds no stray bytes even when the
// path is null.
bool Probe(const char* path, _FORMAT_INFO* format) {
  std::memset(format, 0, sizeof *format);
  return path != nullptr && MediaProbe(path, format) == 1;
}

// One condition for both writing a header and reporting the MPEG-2 type, so the two agree on which
// recordings qualify.
bool HasMtvFormat(const _FORMAT_INFO& f) { return f.streamKind == 1 && f.samplingCode == 0; }

// Writes the ".MTV" header; true only when the file was saved.
bool WriteMtv(const char* path, int version, const _FORMAT_INFO& f) {
  // The range check also guards the index below: versions 1 to 3 become 0 to 2.
  if (version < 1 || version > 3 || !HasMtvFormat(f)) return false;
  DWORD size = kMtvHeaderSize;
  DWORD reserved = 0;
  auto* header = static_cast<BYTE*>(MTV_AllocMtv(65536, &size, kCreators[version - 1], path, &reserved, 0));
  if (header == nullptr) return false;
  header[520] = f.streamKind;
  header[521] = f.chroma420;
  header[522] = f.aspectCode;
  header[526] = f.sizeCode;
  header[527] = f.mpeg2Type;
  // Copied in the machine's byte order: 6000000 is 80 8D 5B 00 on a little-endian one.
  std::memcpy(header + 528, &f.videoBitRate, 4);
  header[540] = f.always2;
  header[542] = 0;
  header[543] = f.audioModeCode;
  header[544] = f.audioRateCode;
  header[548] = f.samplingCode;
  header[549] = f.hasAudio;
  std::string mtvPath = sidefiles::SideFilePath(path, ".MTV");
  bool saved = MTV_SaveFile(mtvPath.c_str(), header, &size, 0) == 0;
  MTV_FreeMtv(header, 0);
  return saved;
}

// The text names the ".MTV" file without its folder, whether or not a header was written.
bool WriteEpg(const char* path, const MtvEpgInfo2& record, const _FORMAT_INFO& f) {
  std::string text = sidefiles::FormatEpgText(record, f, sidefiles::SideFileName(path, ".MTV"));
  return plat::fs::WriteFileAtomic(plat::Cp932ToUtf8(sidefiles::SideFilePath(path, ".EPG")), text);
}

// Shared by both readers; a null adamsGenre means the caller's record has no such field. On a 0
// return the record has not been touched.
int ReadEpg(const char* path, MtvEpgInfo* record, char* adamsGenre) {
  if (path == nullptr || record == nullptr) return 0;
  auto text = plat::fs::ReadFile(plat::Cp932ToUtf8(sidefiles::SideFilePath(path, ".EPG")), kEpgFileMax);
  if (!text || text->empty()) return 0;
  sidefiles::ParseEpgText(*text, record, adamsGenre);
  return 1;
}

}  // namespace

extern "C" {

int MTMKMTV_MakeMtvFile(const char* path) {
  _FORMAT_INFO f;
  return Probe(path, &f) && WriteMtv(path, 1, f) ? 1 : 0;
}

// The shorter record has no genre code, so it is copied into a zeroed larger one, whose code then
// stays empty.
int MTMKMTV_MakeMtvEpgFile(const char* path, int version, const MtvEpgInfo* info) {
  if (info == nullptr) return MTMKMTV_MakeMtvEpgFile2(path, version, nullptr);
  MtvEpgInfo2 record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(&record.info, info, sizeof *info);
  return MTMKMTV_MakeMtvEpgFile2(path, version, &record);
}

int MTMKMTV_ReadEpgFile(const char* path, MtvEpgInfo* info) { return ReadEpg(path, info, nullptr); }

int MTMKMTV_GetMtvType(const char* path) {
  if (path == nullptr) return 0;
  BYTE header[kMtvHeaderSize];
  DWORD size = kMtvHeaderSize;
  // A missing or short file ends here with 0.
  if (MTV_LoadFile(sidefiles::SideFilePath(path, ".MTV").c_str(), header, &size, 0) != 0) return 0;
  std::string_view creator(
      reinterpret_cast<const char*>(header) + kMtvCreatorOffset,
      strnlen(reinterpret_cast<const char*>(header) + kMtvCreatorOffset, kMtvHeaderSize - kMtvCreatorOffset));
  // The whole creator text must match, so a longer text that merely begins with a known one is not
  // accepted.
  for (int v = 1; v <= 3; ++v)
    if (creator == kCreators[v - 1]) return v;
  return 0;
}

int MTMKMTV_GetMpeg2Type(const char* path, int* type) {
  _FORMAT_INFO f;
  // On failure *type keeps the caller's value.
  if (type == nullptr || !Probe(path, &f) || !HasMtvFormat(f)) return 0;
  *type = f.mpeg2Type;
  return 1;
}

int MTMKMTV_MakeMtvEpgFile2(const char* path, int version, const MtvEpgInfo2* info) {
  _FORMAT_INFO f;
  if (!Probe(path, &f)) return 0;
  // The text is attempted even when the header fails, since the results are joined only at the
  // end. A part not asked for counts as done.
  bool mtvDone = version == 0 || WriteMtv(path, version, f);
  bool epgDone = info == nullptr || WriteEpg(path, *info, f);
  return mtvDone && epgDone ? 1 : 0;
}

int MTMKMTV_ReadEpgFile2(const char* path, MtvEpgInfo2* info) {
  return info == nullptr ? 0 : ReadEpg(path, &info->info, info->adamsGenre);
}

}  // extern "C"
