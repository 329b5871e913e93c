/*
 * Builds the decoded bytes of the EPG file kinds and wraps them for delivery. The builders convert
 * their UTF-8 texts to CP932 themselves; the encoder takes finished bytes and converts nothing, so
 * callers pass a builder's result straight to it.
 */
#include "tools/epggen/epg_writer.h"

#include <zlib.h>

#include <stdexcept>

#include "epg/decoder/epg_decode.h"
#include "epg/decoder/epg_scramble.h"
#include "platform/base/text.h"

namespace epggen {

namespace {

// Lowest byte first: 0x0102 in 6 bytes becomes 02 01 00 00 00 00. Higher bytes that don't fit are
// dropped.
void PutLe(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string ProgramFile(const std::string& yymmdd, const std::string& stationName,
                        const std::vector<ProgramRecord>& records) {
  const std::string name = plat::Utf8ToCp932(stationName);
  // Header length, counting this byte: 12 up to the name, the name, 4 zeros. A CP932 name of 8
  // bytes gives 24. The length is taken after conversion, since the UTF-8 size differs.
  std::string f(1, static_cast<char>(12 + name.size() + 4));
  f += "EPT1" + yymmdd.substr(0, 6);
  f += static_cast<char>(name.size());
  f += name;
  f += std::string(4, '\0');
  for (const auto& r : records) {
    // 27 is the size of the fixed part with this byte: 1 + 4 + 2 + 4 + 2 + 6 + 6 + 1 + 1. It holds
    // only for four-character times.
    std::string rec(1, static_cast<char>(27));
    rec += r.start + "  " + r.end + "  ";
    PutLe(rec, r.id, 6);
    rec += std::string(6, '\0');
    rec += r.genre;
    rec += r.subGenre;
    f += rec + plat::Utf8ToCp932(r.titleLine) + "\n";
  }
  return f;
}

std::string DetailFile(const std::string& stationName, const std::vector<DetailRecord>& records) {
  const std::string name = plat::Utf8ToCp932(stationName);
  std::string f(1, static_cast<char>(12 + name.size() + 1));
  f += "EP1HEADER01";
  f += name;
  f += '\0';
  for (const auto& r : records) {
    PutLe(f, r.id, 6);
    f += "   " + plat::Utf8ToCp932(r.line) + "\n";
  }
  return f;
}

std::string ChannelTextFile(const std::string& text) { return "1" + std::string(48, ' ') + plat::Utf8ToCp932(text); }

std::string TimeTableFile(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string f;
  for (const auto& [a, b] : pairs) f += a + b + ",";
  return f;
}

std::string GenreFile(const std::vector<std::pair<std::string, std::string>>& codeAndName) {
  std::string f;
  for (const auto& [code, name] : codeAndName) f += code.substr(0, 2) + plat::Utf8ToCp932(name) + "\n";
  return f;
}

// Compression comes before scrambling, so a reader has to undo them in the opposite order.
std::string EncodeEpgFile(const std::string& plain, unsigned type, bool scrambled, bool compressed) {
  const std::size_t h = epg::EpgHeaderOffset(type);
  if (h == 0) compressed = true;  // these types always carry a zlib stream
  std::string payload = plain;
  if (compressed) {
    uLongf len = compressBound(static_cast<uLong>(plain.size()));
    payload.assign(len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(payload.data()), &len, reinterpret_cast<const Bytef*>(plain.data()),
                  static_cast<uLong>(plain.size()), 6) != Z_OK)
      throw std::runtime_error("zlib compress failed");
    // compress2 has put the real size in len; the buffer was sized for the worst case.
    payload.resize(len);
  }
  if (scrambled) epg::ScrambleEpgData(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size());
  std::string f(h + 24, '\0');
  // Type 5, scrambled, gives 0x51. With h at 0 the compression mark would overwrite this byte, so
  // it is left out.
  f[0] = static_cast<char>(type << 4 | (scrambled ? 1 : 0));
  if (h != 0) f[h] = compressed ? '\x10' : '\0';
  return f + payload;
}

}  // namespace epggen
