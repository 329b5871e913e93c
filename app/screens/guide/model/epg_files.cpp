/*
 * Turns the decoded bytes of the EPG data files into time pairs, genres, details, channel text and
 * programmes. The record parsers check the bounds ahead of each fixed part and stop at the first
 * record that does not fit, keeping those already read. A detail set has to be parsed before the
 * programme file that refers to it, because Parse joins the two by a 48-bit id.
 */
#include "app/screens/guide/model/epg_files.h"

#include <algorithm>
#include <cstdio>

#include "app/screens/guide/model/epg_text.h"
#include "platform/base/text.h"
#include "platform/base/time.h"

namespace guide {

namespace {

std::uint8_t U8(const std::string& d, std::size_t i) { return static_cast<std::uint8_t>(d[i]); }

// Lowest byte first: 01 02 00 00 00 00 gives 0x201. The caller makes sure that six bytes are
// there.
std::uint64_t Id48(const char* p) {
  std::uint64_t id = 0;
  for (int i = 5; i >= 0; --i) id = (id << 8) | static_cast<std::uint8_t>(p[i]);
  return id;
}

// A zero-terminated CP932 name of at most `max` bytes at `at`, bounded by the data.
std::string NameAt(const std::string& d, std::size_t at, std::size_t max) {
  if (at >= d.size()) return {};
  std::string_view v(d.data() + at, std::min(max, d.size() - at));
  return EpgCp932ToUtf8(v.substr(0, v.find('\0')));
}

// Every record ends with its title line: the number of line feeds bounds the records.
std::size_t LineCount(const char* p, const char* end) {
  return p < end ? static_cast<std::size_t>(std::count(p, end, '\n')) : 0;
}

}  // namespace

// The mask 0xCF clears the 0x30 of an ASCII digit, so "1030" gives 600 + 0 + 30 + 0 = 630. Four
// readable bytes are required.
int EpgTimeMinutes(const char* t) {
  const auto d = [&](int i) { return static_cast<std::uint8_t>(t[i]) & 0xCF; };
  return d(0) * 600 + d(1) * 60 + d(2) * 10 + d(3);
}

void CEpgTimeTable::Parse(std::string_view data) {
  pairs.clear();
  // Two times of four digits and a ninth byte that is passed over; a tail shorter than nine bytes
  // is dropped.
  for (std::size_t at = 0; at + 9 <= data.size(); at += 9)
    pairs.emplace_back(EpgTimeMinutes(data.data() + at), EpgTimeMinutes(data.data() + at + 4));
}

std::vector<CEpgGenre> ParseGenres(std::string_view data) {
  std::vector<CEpgGenre> genres;
  std::size_t at = 0;
  while (data.size() - at >= 3) {
    const std::size_t lf = data.find('\n', at);
    if (lf == std::string_view::npos) break;
    CEpgGenre g;
    g.code =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[at]) << 8 | static_cast<std::uint8_t>(data[at + 1]));
    if (lf > at + 2) g.name = EpgCp932ToUtf8(data.substr(at + 2, lf - at - 2));
    genres.push_back(std::move(g));
    at = lf + 1;
  }
  return genres;
}

// The old contents go first, so a failed parse leaves an empty set. Byte 0 is the offset of the
// first record.
bool CEpgDetailSet::ParseInPlace(std::string& d) {
  stationName.clear();
  details.clear();
  if (d.size() < 12 || U8(d, 0) > d.size()) return false;
  stationName = NameAt(d, 12, d.size());
  char* p = d.data() + U8(d, 0);
  char* end = d.data() + d.size();
  details.reserve(LineCount(p, end));
  while (end - p > 9) {
    CEpgDetail detail;
    detail.id = Id48(p);
    char* line = p + 9;
    if (!detail.title.ParseLine(line, end)) break;
    p = line;
    details.push_back(std::move(detail));
  }
  return true;
}

std::string ParseChannelText(std::string_view data) {
  if (data.size() < 49 || data[0] != '1') return {};
  std::string_view rest = data.substr(49);
  std::string out;
  // Line feeds are replaced before the conversion; a CP932 trail byte is never 0x0A, so no
  // character is split.
  for (std::size_t lf; (lf = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(lf + 1)) {
    out.append(rest.substr(0, lf));
    out += "\r\n";
  }
  out.append(rest);
  return EpgCp932ToUtf8(out);
}

// A two-digit year below the current one falls in the next century: in 2099, "99" gives "2099" and
// "00" gives "2100".
std::string CenturyYear(std::string_view f) {
  char y4[8];
  const int year = plat::GetLocalTime().wYear;
  std::snprintf(y4, sizeof y4, "%04d", year);
  const std::string_view y(y4 + 2, 2);
  if (f == y) return y4;
  if (y < f) return std::string(y4, 2) + std::string(f);
  char c[8];
  std::snprintf(c, sizeof c, "%02d", (year / 100 + 1) % 100);
  return std::string(c) + std::string(f);
}

void CEpgChannelFile::ParseInPlace(std::string* data, const CEpgDetailSet& details, const std::string& channelText) {
  Parse(data, details, nullptr, channelText);
}

void CEpgChannelFile::ParseTakingDetails(std::string* data, CEpgDetailSet& details, const std::string& channelText) {
  Parse(data, details, &details, channelText);
}

// `take` is null or the same set as `details`; when given, texts are moved out of it and the set
// should not be read for them afterwards.
void CEpgChannelFile::Parse(std::string* data, const CEpgDetailSet& details, CEpgDetailSet* take,
                            const std::string& channelText) {
  programs.clear();
  // Stays false on a bad header, which IsStale answers with Skip, so the file is not deleted.
  readable = false;
  // The header's date, name length and name must lie within the data.
  if (data == nullptr || data->size() < 12 || U8(*data, 0) > data->size()) return;
  std::string& d = *data;
  readable = true;
  date = CenturyYear(std::string_view(d.data() + 5, 2)) + d.substr(7, 4);
  stationName = NameAt(d, 12, U8(d, 11));
  char* p = d.data() + U8(d, 0);
  char* end = d.data() + d.size();
  const std::size_t lines = LineCount(p, end);
  programs.reserve(lines + 1);
  // The details by id, each id's in file order: every programme looks its id up. A detail's
  // last user may take its text and words instead of a copy.
  thread_local std::vector<std::pair<std::uint64_t, std::size_t>> byId;
  byId.clear();
  byId.reserve(details.details.size());
  for (std::size_t i = 0; i < details.details.size(); ++i) byId.emplace_back(details.details[i].id, i);
  // Pairs sort by id, then by index, so the search for index 0 lands on the first detail of an id.
  std::sort(byId.begin(), byId.end());
  const auto matching = [&](std::uint64_t id) {
    return std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, std::size_t(0)));
  };
  // The programmes first, with the detail id of each.
  thread_local std::vector<std::uint64_t> ids;
  ids.clear();
  ids.reserve(lines);
  while (end - p > 28) {
    const std::uint8_t l = static_cast<std::uint8_t>(p[0]);
    if (l >= end - p) break;  // a title line beyond the data
    CEpgProgram& prog = programs.emplace_back();
    prog.start.assign(p + 1, 4);
    prog.end.assign(p + 7, 4);
    prog.genre = static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[25]) << 8 | static_cast<std::uint8_t>(p[26]));
    const std::uint64_t id = Id48(p + 13);
    char* line = p + l;
    if (!prog.ParseLine(line, end)) {
      // Removed again so that programs and ids keep the same length; the loop below indexes both
      // with k.
      programs.pop_back();
      break;
    }
    p = line;
    ids.push_back(id);
  }
  thread_local std::vector<std::uint32_t> users;
  // Counts the uses of each detail. With two programmes on one detail the count is 2: the first
  // shares the text, the second brings it to 0 and takes it.
  users.assign(take ? details.details.size() : 0, 0);
  if (take)
    for (const std::uint64_t id : ids)
      for (auto at = matching(id); at != byId.end() && at->first == id; ++at) ++users[at->second];
  for (std::size_t k = 0; k < programs.size(); ++k) {
    CEpgProgram& prog = programs[k];
    const std::uint64_t id = ids[k];
    for (auto at = matching(id); at != byId.end() && at->first == id; ++at) {
      const CEpgTitle& detail = details.details[at->second].title;
      prog.detailLine = prog.detailLine == 0 && detail.line != 0 ? detail.line : CEpgProgram::kMixedLines;
      // Words gather from all details of the id, while the text kept is that of the last one.
      prog.AddWordsOnce(detail.words);
      if (take && --users[at->second] == 0) prog.detail = std::move(take->details[at->second].title.text);
      else prog.detail = detail.text.Shared();
    }
  }
  // A channel with text but no programmes gets one all-day entry, since IsStale rejects a file
  // whose list is empty.
  if (programs.empty() && !channelText.empty()) {
    CEpgProgram filler;
    filler.allDay = 1;
    filler.text = channelText;
    filler.end = "2400";
    programs.push_back(std::move(filler));
  }
}

}  // namespace guide
