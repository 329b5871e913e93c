#include "epg/decoder/epg_decode.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "epg/decoder/epg_scramble.h"

namespace epg {

std::size_t EpgHeaderOffset(unsigned fileType) {
  switch (fileType) {
    case 0:
    case 7:
    case 8: return 34;
    case 4:
    case 5:
    case 6: return 8;
    default: return 0;
  }
}

bool DecodeEpgFile(std::string_view file, std::string* out) {
  EpgDecodeBuffers buffers;
  return DecodeEpgFile(file, out, buffers);
}

bool DecodeEpgFile(std::string_view file, std::string* out, EpgDecodeBuffers& buffers) {
  if (file.empty()) return false;
  const auto b0 = static_cast<std::uint8_t>(file[0]);
  const bool scrambled = (b0 & 0x0F) != 0;
  const std::size_t h = EpgHeaderOffset(b0 >> 4);
  // Seeking past the end succeeds; a compression byte that cannot be read counts as 0.
  const bool compressed = h < file.size() && (static_cast<std::uint8_t>(file[h]) >> 4) != 0;
  const std::size_t start = h + 24 < file.size() ? h + 24 : file.size();
  std::string_view payload = file.substr(start);
  // A longer payload would lose its tail: refuse it rather than cut it.
  if (payload.size() > kMaxEpgData) return false;

  if (!compressed) {
    out->assign(payload);
    if (scrambled) DescrambleEpgData(reinterpret_cast<std::uint8_t*>(out->data()), out->size());
    return true;
  }
  // Not zero-filled: only the bytes copied or written by zlib are ever read.
  if (!buffers.payload) buffers.payload.reset(new std::uint8_t[kMaxEpgData]);
  if (!buffers.plain) buffers.plain.reset(new std::uint8_t[kMaxEpgData]);
  std::uint8_t* data = buffers.payload.get();
  std::copy(payload.begin(), payload.end(), data);
  if (scrambled) DescrambleEpgData(data, payload.size());
  uLongf plainLen = static_cast<uLongf>(kMaxEpgData);
  if (uncompress(buffers.plain.get(), &plainLen, data, static_cast<uLong>(payload.size())) != Z_OK) return false;
  out->assign(reinterpret_cast<const char*>(buffers.plain.get()), plainLen);
  return true;
}

}  // namespace epg
