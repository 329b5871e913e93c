/*
 * Walks the tables of DVD information files and reports the first count or offset that does not
 * fit. CheckInfoFile picks CheckManager or CheckTitleSet by the file's first 12 bytes; both follow
 * sector numbers from the header, and ReadTable gives the bounds [at, end) against which a table's
 * entries are then checked. CheckVideoTs runs this on the information files of a folder, keeps
 * their summaries, and last compares the manager's titles with the title sets' chapters. Helpers
 * return a problem text or an empty string, and callers pass a problem up at once, so a summary is
 * complete only after an empty result.
 */
#include "outside/WinDVDX/ifo_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace windvdx {

namespace {

constexpr std::uint64_t kSector = 2048;
// The four 16-bit offsets at 0xE4 to 0xEB are the last bytes of this part, so one check of 236
// bytes covers them all.
constexpr std::uint64_t kPgcSize = 236;             // a program chain's fixed part
constexpr std::uint64_t kTitleAttributesRead = 542;  // what the library reads of a title set's attributes
// This much has to lie inside the attribute table; the 542 bytes the library reads may run past
// the table but not past the file.
constexpr std::uint64_t kTitleAttributesMin = 356;
constexpr std::uint64_t kTextDataHeader = 20;
constexpr std::uint64_t kMaxInfoFile = 64u << 20;  // far above any real information file

// Big-endian reads inside the file; every read is checked by its caller's span first.
struct Bytes {
  const std::uint8_t* data;
  std::uint64_t size;

  // Subtracting instead of adding means no huge offset can wrap around. With size 2048, at 2044
  // and length 8, only 4 bytes are left, so the answer is no.
  bool Has(std::uint64_t at, std::uint64_t length) const { return at <= size && length <= size - at; }
  unsigned U8(std::uint64_t at) const { return data[at]; }
  unsigned U16(std::uint64_t at) const { return (unsigned(data[at]) << 8) | data[at + 1]; }
  std::uint64_t U32(std::uint64_t at) const {
    return (std::uint64_t(data[at]) << 24) | (std::uint64_t(data[at + 1]) << 16) | (std::uint64_t(data[at + 2]) << 8) |
           data[at + 3];
  }
};

// A table that starts with a count (16 bits), two more bytes and the offset of its last byte
// (32 bits): its end inside the file, after checking that its entries fit.
struct Table {
  std::uint64_t at = 0, end = 0;  // [at, end) in the file
  unsigned count = 0;
};

std::string ReadTable(const Bytes& f, std::uint64_t at, std::uint64_t limit, std::uint64_t entrySize, const char* name,
                      Table* t) {
  const std::string n = name;
  if (!f.Has(at, 8) || at + 8 > limit) return "the " + n + " lies outside the file";
  t->at = at;
  t->count = f.U16(at);
  // The stored offset of the last byte is one less than the length, header included: three 8-byte
  // entries need 8 + 24 = 32 bytes, so at least 31 is stored. The 64-bit sum keeps 0xFFFFFFFF + 1
  // from becoming 0.
  const std::uint64_t length = f.U32(at + 4) + 1;
  if (length > limit - at) return "the " + n + " runs past the end of its space";
  if (8 + entrySize * t->count > length) return "the " + n + " counts more entries than it holds";
  t->end = at + length;
  return {};
}

// The offsets inside a chain count from the chain's own start. An offset of 0 means the part is
// absent, which the program map and the cell tables may be only when their count is 0.
std::string CheckPgc(const Bytes& f, std::uint64_t at, std::uint64_t limit) {
  if (at + kPgcSize > limit) return "a program chain runs past its table";
  const unsigned programs = f.U8(at + 2), cells = f.U8(at + 3);
  if (programs > cells) return "a program chain has more programs than cells";
  const unsigned commands = f.U16(at + 0xE4), programMap = f.U16(at + 0xE6);
  const unsigned playback = f.U16(at + 0xE8), position = f.U16(at + 0xEA);
  if (commands) {
    const std::uint64_t c = at + commands;
    if (c + 8 > limit) return "a program chain's commands lie outside it";
    const unsigned total = f.U16(c) + f.U16(c + 2) + f.U16(c + 4);
    if (total > 255 || c + 8 + 8ull * total > limit) return "a program chain counts more commands than it holds";
  }
  if (programs) {
    if (!programMap || at + programMap + programs > limit) return "a program chain's program map lies outside it";
    for (unsigned i = 0; i < programs; ++i) {
      const unsigned cell = f.U8(at + programMap + i);
      if (cell < 1 || cell > cells) return "a program starts at a cell that does not exist";
    }
  }
  if (cells) {
    if (!playback || at + playback + 24ull * cells > limit) return "a program chain's cells lie outside it";
    if (!position || at + position + 4ull * cells > limit) return "a program chain's cell positions lie outside it";
  }
  return {};
}

// A table of program chains; `chains` receives each chain's count of programs.
std::string CheckPgcit(const Bytes& f, std::uint64_t at, std::uint64_t limit, std::vector<unsigned>* chains) {
  Table t;
  if (std::string e = ReadTable(f, at, limit, 8, "program chain table", &t); !e.empty()) return e;
  for (unsigned i = 0; i < t.count; ++i) {
    const std::uint64_t start = f.U32(at + 8 + 8ull * i + 4);
    // Offsets count from the table's start and must clear the entry list: with two entries, a
    // chain starts at 8 + 16 = 24 or later. CheckPgc then refuses one that starts too near the
    // end.
    if (start < 8 + 8ull * t.count || start > t.end - at) return "a program chain lies outside its table";
    if (std::string e = CheckPgc(f, at + start, t.end); !e.empty()) return e;
    // Pushed in table order, so chain number n is found at index n - 1 when the chapters are
    // checked.
    if (chains) chains->push_back(f.U8(at + start + 2));
  }
  return {};
}

// Sector 0 means the file has no such menus, which is accepted. Each language holds a program
// chain table of its own, bounded by the menu table's end and not the file's.
std::string CheckMenus(const Bytes& f, std::uint64_t sector) {
  if (!sector) return {};
  Table t;
  if (std::string e = ReadTable(f, sector * kSector, f.size, 8, "menu table", &t); !e.empty()) return e;
  if (t.count == 0 || t.count > 99) return "the menu table has no languages or too many";
  for (unsigned i = 0; i < t.count; ++i) {
    const std::uint64_t start = f.U32(t.at + 8 + 8ull * i + 4);
    if (start < 8 + 8ull * t.count || start > t.end - t.at) return "a menu language lies outside the menu table";
    if (std::string e = CheckPgcit(f, t.at + start, t.end, nullptr); !e.empty()) return e;
  }
  return {};
}

std::string CheckCellAddresses(const Bytes& f, std::uint64_t sector) {
  if (!sector) return {};
  Table t;
  // Entry size 0 leaves the count out of the check; only the length must hold whole 12-byte
  // entries. A last byte of 31 means 32 bytes, 24 without the header, so two entries.
  if (std::string e = ReadTable(f, sector * kSector, f.size, 0, "cell address table", &t); !e.empty()) return e;
  if ((t.end - t.at - 8) % 12) return "the cell address table ends inside an entry";
  return {};
}

// This map has no count, only the offset of its last byte and then 4-byte entries: 11 gives 12
// bytes, so two entries. A length of 4 is an empty map and passes.
std::string CheckVobuMap(const Bytes& f, std::uint64_t sector) {
  if (!sector) return {};
  const std::uint64_t at = sector * kSector;
  if (!f.Has(at, 4)) return "the VOBU address map lies outside the file";
  const std::uint64_t length = f.U32(at) + 1;
  if (length > f.size - at) return "the VOBU address map runs past the end of the file";
  if (length < 4 || length % 4) return "the VOBU address map ends inside an entry";
  return {};
}

std::string CheckManager(const Bytes& f, InfoSummary* s) {
  s->isManager = true;
  s->titleSets = int(f.U16(0x3E));
  if (s->titleSets < 1 || s->titleSets > 99) return "the disc counts no title sets or too many";
  if (f.U8(0x103) > 8 || f.U8(0x155) > 32) return "the menus count too many streams";
  // This offset is in bytes, not sectors, and 0 means there is no such chain.
  if (const std::uint64_t firstPlay = f.U32(0x84)) {
    if (std::string e = CheckPgc(f, firstPlay, f.size); !e.empty()) return "first play: " + e;
  }

  Table titles;
  if (!f.U32(0xC4)) return "the disc has no title table";
  if (std::string e = ReadTable(f, f.U32(0xC4) * kSector, f.size, 12, "title table (TT_SRPT)", &titles); !e.empty())
    return e;
  if (titles.count == 0 || titles.count > 99) return "the title table has no titles or too many";
  for (unsigned i = 0; i < titles.count; ++i) {
    const std::uint64_t e = titles.at + 8 + 12ull * i;
    // The chapter count is only stored here, because judging it takes the title set's own file;
    // CheckVideoTs compares the two.
    TitleEntry t{int(f.U8(e + 6)), int(f.U8(e + 7)), int(f.U16(e + 2))};
    const unsigned angles = f.U8(e + 1);
    // CheckVideoTs uses this number as an index into 100 slots, so the bound of at most 99 matters
    // beyond this file.
    if (t.titleSet < 1 || t.titleSet > s->titleSets) return "a title names a title set that does not exist";
    if (t.setTitle < 1 || t.setTitle > 99) return "a title names no title of its title set";
    if (angles < 1 || angles > 9) return "a title has no angles or too many";
    s->titles.push_back(t);
  }

  if (std::string e = CheckMenus(f, f.U32(0xC8)); !e.empty()) return e;

  if (const std::uint64_t sector = f.U32(0xCC)) {
    Table p;
    if (std::string e = ReadTable(f, sector * kSector, f.size, 8, "parental table", &p); !e.empty()) return e;
    const unsigned sets = f.U16(p.at + 2);
    if (p.count == 0 || p.count > 99 || sets < unsigned(s->titleSets) || sets > 99)
      return "the parental table does not fit the disc's title sets";
    for (unsigned i = 0; i < p.count; ++i) {
      const std::uint64_t start = f.U16(p.at + 8 + 8ull * i + 4);
      if (p.at + start + 16ull * (sets + 1) > p.end) return "a country's parental levels lie outside their table";
    }
  }

  Table attributes;
  if (!f.U32(0xD0)) return "the disc has no title set attributes";
  if (std::string e = ReadTable(f, f.U32(0xD0) * kSector, f.size, 4, "title set attribute table", &attributes);
      !e.empty())
    return e;
  if (attributes.count < unsigned(s->titleSets) || attributes.count > 99)
    return "the title set attribute table does not fit the disc's title sets";
  for (unsigned i = 0; i < attributes.count; ++i) {
    const std::uint64_t start = f.U32(attributes.at + 8 + 4ull * i);
    if (start + kTitleAttributesMin > attributes.end - attributes.at ||
        !f.Has(attributes.at + start, kTitleAttributesRead))
      return "a title set's attributes lie outside their table";
  }

  if (const std::uint64_t sector = f.U32(0xD4); sector && !f.Has(sector * kSector, kTextDataHeader))
    return "the text data lies outside the file";
  if (std::string e = CheckCellAddresses(f, f.U32(0xD8)); !e.empty()) return e;
  return CheckVobuMap(f, f.U32(0xDC));
}

std::string CheckTitleSet(const Bytes& f, InfoSummary* s) {
  if (f.U8(0x103) > 8 || f.U8(0x155) > 32 || f.U8(0x203) > 8 || f.U8(0x255) > 32)
    return "the title set counts too many streams";

  // The chains first: the chapters point into them.
  std::vector<unsigned> chains;
  if (!f.U32(0xCC)) return "the title set has no program chains";
  if (std::string e = CheckPgcit(f, f.U32(0xCC) * kSector, f.size, &chains); !e.empty()) return e;

  Table ptt;
  if (!f.U32(0xC8)) return "the title set has no chapter table";
  if (std::string e = ReadTable(f, f.U32(0xC8) * kSector, f.size, 4, "chapter table (PTT_SRPT)", &ptt); !e.empty())
    return e;
  if (ptt.count == 0 || ptt.count > 99) return "the chapter table has no titles or too many";
  const std::uint64_t length = ptt.end - ptt.at;
  for (unsigned i = 0; i < ptt.count; ++i) {
    const std::uint64_t start = f.U32(ptt.at + 8 + 4ull * i);
    // A title's chapters end where the next title's begin, and the last title's end with the
    // table. With two titles starting at 16 and 28 in a table of 36 bytes, the first has (28 - 16)
    // / 4 = 3 chapters and the second (36 - 28) / 4 = 2.
    const std::uint64_t next = i + 1 < ptt.count ? f.U32(ptt.at + 12 + 4ull * i) : length;
    if (start < 8 + 4ull * ptt.count || start > next || next > length || (next - start) % 4)
      return "a title's chapters lie outside the chapter table";
    for (std::uint64_t c = start; c < next; c += 4) {
      const unsigned chain = f.U16(ptt.at + c), program = f.U16(ptt.at + c + 2);
      // The chain number is tested first because it indexes chains; both numbers count from 1.
      if (chain < 1 || chain > chains.size() || program < 1 || program > chains[chain - 1])
        return "a chapter names a program that does not exist";
    }
    s->chaptersPerTitle.push_back(int((next - start) / 4));
  }

  if (std::string e = CheckMenus(f, f.U32(0xD0)); !e.empty()) return e;

  if (const std::uint64_t sector = f.U32(0xD4)) {
    Table maps;
    if (std::string e = ReadTable(f, sector * kSector, f.size, 4, "time map table", &maps); !e.empty()) return e;
    for (unsigned i = 0; i < maps.count; ++i) {
      const std::uint64_t start = f.U32(maps.at + 8 + 4ull * i);
      if (start + 4 > maps.end - maps.at) return "a time map lies outside its table";
      const unsigned entries = f.U16(maps.at + start + 2);
      if (start + 4 + 4ull * entries > maps.end - maps.at) return "a time map counts more entries than it holds";
    }
  }

  // The tables at 0xD8 and 0xDC may be absent, but these two may not, and the checks below would
  // let a 0 pass.
  if (!f.U32(0xE0) || !f.U32(0xE4)) return "the title set has no cell addresses";
  for (std::uint64_t at : {0xD8, 0xE0})
    if (std::string e = CheckCellAddresses(f, f.U32(at)); !e.empty()) return e;
  for (std::uint64_t at : {0xDC, 0xE4})
    if (std::string e = CheckVobuMap(f, f.U32(at)); !e.empty()) return e;
  return {};
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

// "VIDEO_TS" or "VTS_nn_0" with ".IFO" or ".BUP"; the title set number (0 for the manager),
// or -1 for any other file.
int InfoFileNumber(const std::string& upper) {
  if (upper == "VIDEO_TS.IFO" || upper == "VIDEO_TS.BUP") return 0;
  // The length goes first so that the fixed positions exist; compare gives non-zero on a
  // difference. VTS_07_0.BUP gives 7, while VTS_00_0.IFO gives -1 because 0 stands for the
  // manager.
  if (upper.size() != 12 || upper.compare(0, 4, "VTS_") || upper.compare(6, 2, "_0") ||
      (upper.compare(8, 4, ".IFO") && upper.compare(8, 4, ".BUP")) || !std::isdigit((unsigned char)upper[4]) ||
      !std::isdigit((unsigned char)upper[5]))
    return -1;
  const int n = (upper[4] - '0') * 10 + (upper[5] - '0');
  return n >= 1 ? n : -1;
}

}  // namespace

std::string CheckInfoFile(const std::uint8_t* data, std::size_t size, InfoSummary* summary) {
  InfoSummary local;
  InfoSummary* s = summary ? summary : &local;
  *s = InfoSummary{};
  const Bytes f{data, size};
  // One sector covers the header fields read later, up to 0x255, so those reads need no check of
  // their own.
  if (!data || size < kSector) return "the file is shorter than its header";
  const std::string id(reinterpret_cast<const char*>(data), 12);
  if (id == "DVDVIDEO-VMG") return CheckManager(f, s);
  if (id == "DVDVIDEO-VTS") return CheckTitleSet(f, s);
  return "the file is no DVD-Video information file";
}

std::string CheckVideoTs(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  InfoSummary manager;
  std::vector<std::vector<int>> sets(100);  // chapters per title, by title set (the .IFO's)
  std::vector<bool> seen(100);
  bool managerSeen = false;
  // A folder that cannot be opened gives an empty loop, so it ends as a missing VIDEO_TS.IFO.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    const int number = InfoFileNumber(Upper(name));
    if (number < 0) continue;
    const auto size = e.file_size(ec);
    if (ec || size > kMaxInfoFile) return name + ": the file cannot be read or is far too large";
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    InfoSummary s;
    if (std::string problem = CheckInfoFile(bytes.data(), bytes.size(), &s); !problem.empty())
      return name + ": " + problem;
    if (s.isManager != (number == 0)) return name + ": the file is not what its name says";
    const bool backup = Upper(name).compare(9, 3, "BUP") == 0;
    // Directory order is not fixed, so an .IFO replaces a .BUP seen earlier and a .BUP never
    // replaces an .IFO. A faulty .BUP still fails the disc, since it was checked above.
    if (number == 0 && (!managerSeen || !backup)) manager = s, managerSeen = true;
    if (number > 0 && (!seen[number] || !backup)) sets[number] = s.chaptersPerTitle, seen[number] = true;
  }
  if (!managerSeen) return "VIDEO_TS.IFO: the file is missing";
  for (const TitleEntry& t : manager.titles) {
    if (!seen[t.titleSet]) continue;  // a missing title set cannot be opened at all
    const std::vector<int>& chapters = sets[t.titleSet];
    // The title number is tested first because it becomes the index. With chapters {20, 10}, title
    // 2 may ask for 10 but not for 12.
    if (t.setTitle > int(chapters.size()) || t.chapters > chapters[std::size_t(t.setTitle - 1)])
      return "VIDEO_TS.IFO: a title asks for chapters its title set does not have";
  }
  return {};
}

}  // namespace windvdx
