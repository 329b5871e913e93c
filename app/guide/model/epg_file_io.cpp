// The file side of the EPG data files: each file is decoded through MTDCEPG, then parsed.
#include "app/guide/model/epg_files.h"

#include "include/mtdcepg.h"
#include "platform/fs/paths.h"

namespace guide {

// The result is empty when no handle comes back or when its memory cannot be locked. The handle
// belongs to this function, so the bytes are copied out before it is freed.
std::optional<std::string> DecodeEpgFile(const std::string& path) {
  int length = 0;
  HGLOBAL h = MTDCGetEPGGlobal(path.c_str(), &length);
  if (h == nullptr) return std::nullopt;
  std::optional<std::string> data;
  if (const void* p = plat::GlobalLock(h)) {
    // The explicit length keeps zero bytes inside the data, which a plain C string copy would stop
    // at.
    data.emplace(static_cast<const char*>(p), static_cast<std::size_t>(length));
    plat::GlobalUnlock(h);
  }
  plat::GlobalFree(h);
  return data;
}

void CEpgTimeTable::Load(const std::string& path) {
  // Cleared before decoding, so a file that fails to decode leaves an empty table and not the
  // previous pairs.
  pairs.clear();
  if (auto data = DecodeEpgFile(path)) Parse(*data);
}

void CEpgDetailSet::Load(const std::string& path) {
  if (auto data = DecodeEpgFile(path)) Parse(std::move(*data));
  else Parse(std::string());
}

void ReadEpgChannelText(std::string& text, const std::string& path) {
  if (auto data = DecodeEpgFile(path)) text += ParseChannelText(*data);
}

std::string GetStationKeyFromPath(const std::string& path) { return plat::fs::StemOf(path).substr(0, 4); }

CEpgChannelFile::CEpgChannelFile(const std::string& p, const CEpgDetailSet& details, const std::string& channelText)
    : stationKey(GetStationKeyFromPath(p)), path(p) {
  // The optional is passed on unopened, so Parse can tell a failed decode from an empty file.
  Parse(DecodeEpgFile(p), details, channelText);
}

}  // namespace guide
