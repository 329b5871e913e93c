// Decoding of one EPG data file held in memory: header, descrambling, inflation. The
// exported entry points (include/mtdcepg.h) read the file and call this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace epg {

// The most a payload may hold and the most it may inflate to.
inline constexpr std::size_t kMaxEpgData = 65536;
// The largest header offset plus the payload offset: a file is never read past this
// many bytes plus kMaxEpgData + 1 (the extra byte tells an over-long payload).
inline constexpr std::size_t kMaxEpgHeader = 34 + 24;

// Offset of the byte carrying the compression flag, by file type (high nibble of byte 0).
std::size_t EpgHeaderOffset(unsigned fileType);

// The plain content of a whole EPG file. False for an empty file, a payload over
// kMaxEpgData bytes, or a compressed payload that zlib refuses or that inflates to more
// than kMaxEpgData bytes.
bool DecodeEpgFile(std::string_view file, std::string* out);

// Room kept by a caller that decodes many files: after the first file no decode allocates.
struct EpgDecodeBuffers {
  std::unique_ptr<std::uint8_t[]> payload;  // kMaxEpgData bytes each, made on first use
  std::unique_ptr<std::uint8_t[]> plain;
};
// The same with the caller's room (`out` keeps its capacity too).
bool DecodeEpgFile(std::string_view file, std::string* out, EpgDecodeBuffers& buffers);

}  // namespace epg
