/*
 * Copies a raw byte buffer into a std::string and runs one parser per function on it. What the
 * parsers give back is dropped and each function returns 0, so a run fails only by crashing or by
 * a sanitizer report.
 */
#include "app/screens/guide/model/fuzz/fuzz_entries.h"

#include <string>

#include "app/screens/guide/model/epg_files.h"
#include "app/screens/guide/model/guide_names.h"
#include "epg/decoder/epg_decode.h"

namespace guide::fuzz {

namespace {
std::string Bytes(const std::uint8_t* d, std::size_t n) { return std::string(reinterpret_cast<const char*>(d), n); }
}  // namespace

int Decoder(const std::uint8_t* d, std::size_t n) {
  std::string out;
  epg::DecodeEpgFile(Bytes(d, n), &out);
  return 0;
}
int TimeTable(const std::uint8_t* d, std::size_t n) {
  CEpgTimeTable t;
  t.Parse(Bytes(d, n));
  return 0;
}
int Genres(const std::uint8_t* d, std::size_t n) {
  ParseGenres(Bytes(d, n));
  return 0;
}
int ProgrammeFile(const std::uint8_t* d, std::size_t n) {
  // The first bytes up to a zero byte are a detail file for the programmes after it.
  const std::string all = Bytes(d, n);
  // Without a zero byte the whole input is the programme file and details stays empty.
  const std::size_t cut = all.find('\0');
  CEpgDetailSet details;
  if (cut != std::string::npos) details.Parse(all.substr(0, cut));
  CEpgChannelFile f;
  f.Parse(cut == std::string::npos ? all : all.substr(cut + 1), details, "filler");
  return 0;
}
int DetailFile(const std::uint8_t* d, std::size_t n) {
  CEpgDetailSet s;
  s.Parse(Bytes(d, n));
  return 0;
}
int ChannelText(const std::uint8_t* d, std::size_t n) {
  ParseChannelText(Bytes(d, n));
  return 0;
}
int ChannelTable(const std::uint8_t* d, std::size_t n) {
  chtable::CChannelTable t;
  t.LoadFromBytes(Bytes(d, n));
  // At most the first 12 bytes double as the number text, so the input itself picks which channel
  // is renamed.
  video::RefreshNames(t, {{"x", Bytes(d, n < 12 ? n : 12)}});
  return 0;
}

}  // namespace guide::fuzz
