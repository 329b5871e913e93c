/*
 * Builds the folder tree of the data service from generated sample files. WriteServiceTree has the
 * samples written into a staging folder, groups them by the digits their names begin with, and
 * moves each group below data/ next to a list of its paths. The same pass joins the station lists
 * into the one list that each station set receives. Message files and the index page follow, and
 * the first failed write or move ends the run with -1.
 */
#include "tools/epgserve/service_tree.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/text.h"
#include "tools/epggen/sample_folder.h"

namespace epgserve {

namespace fsys = std::filesystem;

namespace {

// Message files below data/msg/, as the service path's rest and a text.
const std::pair<const char*, const char*> kMessages[] = {
    {"welcome.txt", "番組表データサービスへようこそ"},
    {"info/notice.txt", "メンテナンスのお知らせ"},
    {"info/2024/update.txt", "データ形式の更新について"},
};

// A folder that cannot be made is not reported by itself: the file then fails to open, and the
// stream's state gives false.
bool Write(const fsys::path& path, const std::string& bytes) {
  std::error_code ec;
  fsys::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int WriteServiceTree(const TreeOptions& o) {
  const fsys::path root(o.folder);
  const fsys::path data = root / "data";
  // Staged below the same root as data/, because rename cannot move a file from one file system to
  // another.
  const fsys::path sample = root / ".sample";
  epggen::SampleOptions s;
  s.folder = sample.string();
  s.days = o.days;
  s.channels = o.channels;
  s.year = o.year;
  s.month = o.month;
  s.day = o.day;
  if (epggen::WriteSampleFolder(s) < 0) return -1;

  // Sorted, so that the lists come out the same every time.
  std::map<std::string, std::vector<std::string>> folders;  // "NNNN" or "etc" -> names
  for (const auto& entry : fsys::directory_iterator(sample)) {
    const std::string name = entry.path().filename().string();
    // Four leading digits make a station file: "0101A.X" has its first non-digit at 4 and goes to
    // "0101", while "MA000001.MTT" has it at 0 and goes to "etc". A longer name of digits alone
    // gives npos, which passes too.
    const bool station = name.size() > 4 && name.find_first_not_of("0123456789") >= 4;
    folders[station ? name.substr(0, 4) : "etc"].push_back(name);
  }
  int files = 0;
  const std::string eol = o.crlf ? "\r\n" : "\n";
  const auto put = [&](const fsys::path& p, const std::string& bytes) {
    if (!Write(p, bytes)) return false;
    ++files;
    return true;
  };
  std::error_code ec;
  fsys::create_directories(data / "etc", ec);
  folders["etc"].push_back("MA000001.MTT");
  if (!put(data / "etc" / "MA000001.MTT", plat::Utf8ToCp932("1\r\nデータサービスからのお知らせ\r\n"))) return -1;
  std::string setList;
  for (auto& [folder, names] : folders) {
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) {
      // Only staged names are moved; MA000001.MTT is written straight into data/etc above and just
      // needs its list line.
      if (fsys::exists(sample / name)) {
        fsys::create_directories(data / folder, ec);
        fsys::rename(sample / name, data / folder / name, ec);
        if (ec) return -1;
        ++files;
      }
      list += "data/" + folder + "/" + name + eol;
    }
    // The common files are listed in data/etc alone, not in the station sets' lists.
    if (folder != "etc") setList += list;
    if (!put(data / folder / "epglist.dat", list)) return -1;
  }
  fsys::remove_all(sample, ec);

  std::string required;
  for (const auto& [rest, text] : kMessages) {
    if (!put(data / "msg" / rest, plat::Utf8ToCp932(text) + "\r\n")) return -1;
    required += std::string("data/msg/") + rest + eol;
  }
  for (int code : o.stationSets) {
    char set[16];
    // Zero-padded to the four digits of a folder name: 7 gives "0007".
    std::snprintf(set, sizeof set, "%04d", code);
    if (!put(root / "list" / set / "epglist.dat", setList) || !put(root / "list" / set / "required.dat", required))
      return -1;
  }
  if (!put(root / "index.html",
           "<html><head><meta charset=\"utf-8\"><title>EPG</title></head><body>"
           "<p>番組表データサービス</p></body></html>\n"))
    return -1;
  return files;
}

}  // namespace epgserve
