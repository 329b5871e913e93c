// Writers of EPG data files the way the data service delivers them: the decoded layout of
// each file kind, and its encoding (header, zlib, scrambling). Used by epggen, the tests
// and the benchmark. Texts are taken as UTF-8 and written as CP932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace epggen {

struct ProgramRecord {
  std::string start;  // "HHMM"
  std::string end;
  std::uint64_t id = 0;
  char genre = 'B';
  char subGenre = '0';
  std::string titleLine;  // title grammar, UTF-8, without the line feed
};

struct DetailRecord {
  std::uint64_t id = 0;
  std::string line;  // UTF-8, without the line feed
};

// Decoded contents.
std::string ProgramFile(const std::string& yymmdd, const std::string& stationName,
                        const std::vector<ProgramRecord>& records);
std::string DetailFile(const std::string& stationName, const std::vector<DetailRecord>& records);
std::string ChannelTextFile(const std::string& text);  // "1", 48 header bytes, the text
std::string TimeTableFile(const std::vector<std::pair<std::string, std::string>>& pairs);
std::string GenreFile(const std::vector<std::pair<std::string, std::string>>& codeAndName);

// The delivered form: byte 0 = type << 4 | scrambled, the compression byte at the type's
// header offset, the payload after 24 further bytes, zlib-compressed when asked.
std::string EncodeEpgFile(const std::string& plain, unsigned type, bool scrambled, bool compressed);

}  // namespace epggen
