// The decoded EPG data files: time table (".tct"), genre table ("Kc000001.kct"),
// programme (".ept"), detail (".ep1") and channel text (".ep2") files. Each parser takes
// the decoded bytes; the Load functions decode a file through MTDCEPG first (its decoder). Every read is
// bounded by the data's length.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/screens/guide/model/epg_program.h"

namespace guide {

// The decoded content of an EPG file; nullopt when it cannot be read or decoded.
std::optional<std::string> DecodeEpgFile(const std::string& path);
// The same into `out`, whose room is used again; false when it cannot be read or decoded.
bool DecodeEpgFileInto(const std::string& path, std::string& out);

// The names of the files (not folders) of a folder (a system path ending with a separator):
// by the scope's host path while a scope for it lives, else through the file layer.
std::vector<std::string> ListEpgFolder(const std::string& folder);

// While it lives, the files of one folder (a system path) are read by the host path of the
// folder found once, with the names as the folder lists them, and decoded by the library's
// decoder in this process: a build reads hundreds of files of one folder. A name that is not
// there with its exact spelling takes the library's own way.
class EpgFolderScope {
 public:
  explicit EpgFolderScope(const std::string& folder);
  ~EpgFolderScope();
  EpgFolderScope(const EpgFolderScope&) = delete;
  EpgFolderScope& operator=(const EpgFolderScope&) = delete;
};

struct CEpgTimeTable {
  std::vector<std::pair<int, int>> pairs;  // (start minute, end minute)
  void Parse(std::string_view data);
  void Load(const std::string& path);
};

// "HHMM" as minutes, each digit its byte & 0xCF.
int EpgTimeMinutes(const char* hhmm);

std::vector<CEpgGenre> ParseGenres(std::string_view data);

struct CEpgDetail {
  CEpgTitle title;
  std::uint64_t id = 0;  // 48 bits
};

struct CEpgDetailSet {
  std::string stationName;
  std::vector<CEpgDetail> details;
  bool Parse(std::string data) { return ParseInPlace(data); }  // false when the header cannot be read
  // The same on a buffer the parse may write into (the title lines are cut in place).
  bool ParseInPlace(std::string& data);
  void Load(const std::string& path);
};

// The channel text of an ".ep2" file's content (empty unless byte 0 is '1').
std::string ParseChannelText(std::string_view data);
void ReadEpgChannelText(std::string& text, const std::string& path);

// The four-digit year of a file's two year digits, by the current local year.
std::string CenturyYear(std::string_view fileYear);

// The first four characters of a path's file name.
std::string GetStationKeyFromPath(const std::string& path);

class CEpgChannelFile {
 public:
  CEpgChannelFile() = default;
  // Reads the programme file at `path` (details merged, filler added as the format says);
  // takes from `details` what it uses last (see ParseTakingDetails).
  CEpgChannelFile(const std::string& path, CEpgDetailSet& details, const std::string& channelText);
  // The same from decoded bytes; nullopt stands for a file that could not be decoded.
  void Parse(std::optional<std::string> data, const CEpgDetailSet& details, const std::string& channelText) {
    ParseInPlace(data ? &*data : nullptr, details, channelText);
  }
  // The same on a buffer the parse may write into; null for a file that could not be decoded.
  void ParseInPlace(std::string* data, const CEpgDetailSet& details, const std::string& channelText);
  // The same, moving a detail's text into the last programme that uses it instead of
  // copying (the details are read for one programme file and dropped after it).
  void ParseTakingDetails(std::string* data, CEpgDetailSet& details, const std::string& channelText);

  std::string date;  // YYYYMMDD
  std::string stationName;
  std::vector<CEpgProgram> programs;
  std::string numberText = NumberText(0);
  std::string stationKey;
  std::string path;
  bool readable = false;   // decoded, and its header lay within the data
  std::size_t cursor = 0;  // the scan's next programme
  std::unique_ptr<CEpgChannelFile> next;

 private:
  // `take` is null or `details` itself.
  void Parse(std::string* data, const CEpgDetailSet& details, CEpgDetailSet* take, const std::string& channelText);
};

}  // namespace guide
