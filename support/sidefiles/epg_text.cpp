/*
 * Converts between an EPG record and its tagged text. FormatEpgText writes one line per tag,
 * deriving the genre number from the ADAMS code and, when the record's quality is 0, the quality
 * text from the stream format. ParseEpgText goes the other way and skips "<GENRE>" and "<MTV>", so
 * those two don't survive a round trip. Both directions share the quality table, whose order fixes
 * the codes. Record fields are fixed-size: reading tolerates a missing terminator, and writing
 * always leaves one.
 */
#include "support/sidefiles/epg_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/text.h"

namespace sidefiles {
namespace {

// ADAMS genre codes and their "<GENRE>" numbers (158 codes).
const struct {
  // Two-character codes separated by exactly one space; GenreNumber steps through them three
  // characters at a time.
  const char* codes;
  int genre;
} kGenres[] = {
    {"B0", 14},
    {"B1 B2 B3 BA", 11},
    {"BB", 13},
    {"BC", 12},
    {"C0 C1 C2 C3 C4 C5 C6 C7 C8 CA CB CC", 1},
    {"D0 DE DN DP DR DS DT DW", 38},
    {"D1", 22},
    {"D2", 21},
    {"D3", 23},
    {"D4 DU", 24},
    {"D5", 32},
    {"D6", 27},
    {"D7", 30},
    {"D8 DQ", 36},
    {"D9", 34},
    {"DA", 35},
    {"DB DV", 25},
    {"DC", 26},
    {"DD", 28},
    {"DF", 50},
    {"DG DH", 31},
    {"DI DJ DK DL DX", 37},
    {"DM", 33},
    {"DO", 29},
    {"E0 E1 E2 E3 E4 EA EB EC ED EE", 77},
    {"F0 F1 F4 FA FB FC FD FE FF FG FH FI FJ FK", 4},
    {"G0", 99},
    {"G1", 62},
    {"G2", 63},
    {"G3", 80},
    {"H0 H1 H2 H3 H4 H5 HD HE HF", 75},
    {"HA", 71},
    {"HB HC HG HH HI HJ HK HN HO", 72},
    {"HL HM", 74},
    {"I0 I1 I2 I3 I4 IA IB IC", 70},
    {"J0 J2 J3 J5 J6 JA JB JE JF JG JH JI JJ", 66},
    {"J1", 68},
    {"J4", 65},
    {"J7 JC JD", 78},
    {"K0 K1 K2 K3 K4 K5 K6 K8 K9 KA KB KC KD KE KF KH", 65},
    {"K7 KG KI", 64},
    {"L0 LA", 72},
    {"L1", 79},
    {"M0 MA MB MC MD ME MF MG", 68},
};

// When no code matches: the number of the code's first letter.
const struct {
  char letter;
  int genre;
} kFallbacks[] = {{'B', 14}, {'C', 1}, {'D', 38}, {'E', 77}, {'F', 4}, {'I', 70}, {'M', 68}};

// Stops at the first NUL or at the field's end, so a completely filled field is read without
// overrunning. The view points into the record and must not outlive it.
std::string_view Field(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }

// Stores a CP932 value in a fixed field, cut on a character boundary, NUL-padded.
void StoreField(char* field, std::size_t size, std::string_view value) {
  // One byte is held back for the terminator, so `size` must be at least 1.
  std::string_view cut = plat::CutCp932(value, size - 1);
  std::memset(field, 0, size);
  std::memcpy(field, cut.data(), cut.size());
}

// Entry i belongs to quality code i + 1. Reordering changes both what is written and what is
// recognised.
const char* const kQualityUtf8[] = {"標準", "高画質", "長時間", "MPEG1標準"};

// Reads digits up to the first other character: "12ab" gives 12, while "-5" and empty text give 0.
// Larger numbers stop at INT32_MAX, checked after each digit so that the 64-bit value can't
// overflow.
std::int32_t LeadingNumber(std::string_view s) {
  std::int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<std::int32_t>(value);
}

constexpr std::size_t kLineKeep = 262;

}  // namespace

int GenreNumber(std::string_view code) {
  if (code.empty()) return -1;
  for (const auto& row : kGenres) {
    std::string_view codes = row.codes;
    for (std::size_t at = 0; at < codes.size(); at += 3)
      if (codes.substr(at, 2) == code) return row.genre;
  }
  // "BD" is in no row and gets 14 from its B; "G9" gets -1, as G has no fallback.
  for (const auto& f : kFallbacks)
    if (f.letter == code[0]) return f.genre;
  return -1;
}

std::string QualityText(std::int32_t quality, const _FORMAT_INFO& format) {
  int index = -1;
  if (quality >= 1 && quality <= 4) {
    index = quality - 1;
  } else if (quality == 0) {
    if (format.streamKind == 0) {
      index = kMtvQualityMpeg1 - 1;
    } else if (format.streamKind == 1 && format.mpeg2Type == 0) {
      // At a constant 5000000 the first limit fails and the second holds, giving the standard
      // quality.
      index = format.videoBitRate >= 6000000   ? kMtvQualityHigh - 1
              : format.videoBitRate >= 4000000 ? kMtvQualityStandard - 1
                                               : kMtvQualityLong - 1;
    } else if (format.streamKind == 1 && format.mpeg2Type == 1) {
      // A variable-rate stream states its peak rate.
      index = format.videoBitRate < 8000000 ? kMtvQualityLong - 1 : kMtvQualityStandard - 1;
    }
  }
  // Codes outside 0 to 4, and code 0 with a format no branch covers, end up here as empty text.
  return index < 0 ? std::string() : plat::Utf8ToCp932(kQualityUtf8[index]);
}

std::string FormatEpgText(const MtvEpgInfo2& record, const _FORMAT_INFO& format, std::string_view mtvName) {
  const MtvEpgInfo& r = record.info;
  std::string out;
  auto line = [&out](std::string_view tag, std::string_view value) { out.append(tag).append(value).append("\r\n"); };
  auto optional = [&line](std::string_view tag, std::string_view value) {
    if (!value.empty()) line(tag, value);
  };
  optional("<TITLE>", Field(r.title, sizeof r.title));
  optional("<STARTTIME>", Field(r.startTime, sizeof r.startTime));
  optional("<ENDTIME>", Field(r.endTime, sizeof r.endTime));
  char number[16];
  // The mask keeps the number within 0 to 63, so it fits two digits: 65 is written as 01. This
  // line appears even for channel 0.
  std::snprintf(number, sizeof number, "%02d", r.channel & 63);
  line("<CHANNEL>", number);
  optional("<CHANNELNAME>", Field(r.channelName, sizeof r.channelName));
  optional("<QUALITY>", QualityText(r.quality, format));
  std::string_view adams = Field(record.adamsGenre, sizeof record.adamsGenre);
  int genre = GenreNumber(adams);
  if (genre >= 0) {
    std::snprintf(number, sizeof number, "%02d", genre);
    line("<GENRE>", number);
  }
  optional("<ADAMSGENRE>", adams);
  line("<MTV>", mtvName);
  return out;
}

void ParseEpgText(std::string_view text, MtvEpgInfo* r, char* adamsGenre) {
  std::memset(r, 0, sizeof *r);
  std::string qualities[4];
  // Converted once up front, because the text is CP932 and values are compared byte for byte.
  for (int i = 0; i < 4; ++i) qualities[i] = plat::Utf8ToCp932(kQualityUtf8[i]);

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    // Only the kept part is cut; `end` still marks the real line end, so the remainder isn't taken
    // for a new line.
    std::string_view l = text.substr(pos, std::min(end - pos, kLineKeep));
    // CR LF counts as one break, a lone CR or LF also as one. On a last line without a break,
    // `pos` moves past the end and the loop stops.
    pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    if (l.empty() || l[0] != '<') continue;

    // The closing bracket is part of the tag, so "<CHANNEL>" can't match a "<CHANNELNAME>" line. A
    // repeated tag overwrites the earlier value.
    auto value = [&l](std::string_view tag, std::string_view* out) {
      if (l.substr(0, tag.size()) != tag) return false;
      *out = l.substr(tag.size());
      return true;
    };
    std::string_view v;
    if (value("<TITLE>", &v)) {
      StoreField(r->title, sizeof r->title, v);
    } else if (value("<STARTTIME>", &v)) {
      StoreField(r->startTime, sizeof r->startTime, v);
    } else if (value("<ENDTIME>", &v)) {
      StoreField(r->endTime, sizeof r->endTime, v);
    } else if (value("<CHANNELNAME>", &v)) {
      StoreField(r->channelName, sizeof r->channelName, v);
    } else if (value("<CHANNEL>", &v)) {
      r->channel = LeadingNumber(v);
    } else if (value("<QUALITY>", &v)) {
      // Only an exact match counts; unknown text leaves the quality as it was, 0 after the
      // clearing above.
      for (int i = 0; i < 4; ++i)
        if (v == qualities[i]) r->quality = i + 1;
    } else if (adamsGenre != nullptr && value("<ADAMSGENRE>", &v)) {
      // Keeps at most three bytes and the terminator.
      StoreField(adamsGenre, 4, v);
    }
  }
}

}  // namespace sidefiles
