// Folder scans: media files by pattern, and a recording's thumbnails grouped under one name.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/common/discs/disc_checks.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

// Only the first five characters count, in either case, so "*_qvn", "*_QVN" and "*_qvn.*mav" all
// select the thumbnail rules.
bool IsQvnPattern(std::string_view pattern) {
  return pattern.size() >= 5 && plat::EqualsNoCase(pattern.substr(0, 5), "*_qvn");
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The integer after the last '.' when it begins with a digit ("1mav" -> 1), else -1.
int NumberAfterDot(std::string_view name, bool needDigit) {
  // A name without a dot gives -1, which sorts before the numbered files. Without needDigit, text
  // such as "mav" goes to atoi and gives 0; with it, the answer is -1.
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return -1;
  std::string rest(name.substr(dot + 1));
  if (needDigit && (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0])))) return -1;
  return std::atoi(rest.c_str());
}

}  // namespace

int ScanFolderFiles(std::string_view pattern, std::string_view folder, std::vector<plat::fs::FindEntry>& list) {
  bool qvn = IsQvnPattern(pattern);
  // An explicit extension ("*.mpg") is matched exactly, never as a prefix ("mpga").
  std::string_view wantedExtension;
  std::size_t patternDot = pattern.rfind('.');
  // "*.mpg" sets "mpg", while "*_qvn.*mav" has a star after its dot and sets nothing, leaving the
  // match to FindFiles.
  if (patternDot != std::string_view::npos && pattern.substr(patternDot + 1).find('*') == std::string_view::npos)
    wantedExtension = pattern.substr(patternDot + 1);

  int taken = 0;
  for (plat::fs::FindEntry& entry : plat::fs::FindFiles(plat::fs::JoinPath(folder, pattern))) {
    if (entry.isDirectory || entry.name == "." || entry.name == "..") continue;
    // A file being written (a turn, a copy or a move under way, or one a crash cut short) is
    // no content.
    if (plat::fs::IsTemporaryName(entry.name)) continue;
    // The limit counts CP932 bytes, not UTF-8 bytes: 100 kanji take 300 bytes in UTF-8 but 200 in
    // CP932, and pass.
    if (plat::Utf8ToCp932(entry.name).size() >= 256) continue;
    std::size_t dot = entry.name.rfind('.');
    if (qvn) {
      // A thumbnail file without an extension must be larger than 4096 bytes, one with an
      // extension only not empty: "e_qvn" of 4096 bytes is dropped, 4097 is kept.
      if (entry.size <= (dot == std::string::npos ? 4096u : 0u)) continue;
    } else if (!wantedExtension.empty() && dot != std::string::npos) {
      if (!plat::EqualsNoCase(TrimBlanks(std::string_view(entry.name).substr(dot + 1)), wantedExtension)) continue;
    }
    list.push_back(std::move(entry));
    ++taken;
  }
  return taken;
}

void BuildQvnFileGroups(std::string_view pattern, std::string_view folder, int tag, std::vector<QvnFileGroup>& groups) {
  std::vector<plat::fs::FindEntry> files;
  if (!IsQvnPattern(pattern)) {
    ScanFolderFiles(pattern, folder, files);
    for (const plat::fs::FindEntry& file : files) {
      // The search covers groups from earlier calls as well, so overlapping patterns scanned into
      // the same list add a file name once. Names are compared as CP932 text without regard to
      // case.
      bool known = std::any_of(groups.begin(), groups.end(), [&](const QvnFileGroup& g) {
        return plat::CompareCp932NoCase(plat::Utf8ToCp932(g.name), plat::Utf8ToCp932(file.name)) == 0;
      });
      if (!known) groups.push_back({file.name, file.writeTime, tag, 1, {file.name}, 0});
    }
    return;
  }
  // The caller's pattern only chose this branch; these two fixed scans collect the files. Names
  // without an extension come first in the list, so such a file leads its group.
  ScanFolderFiles("*_qvn", folder, files);
  ScanFolderFiles("*_qvn.*mav", folder, files);
  // Cuts the extension and then the four characters of "_qvn": "rec_qvn.1mav" becomes "rec_qvn",
  // then "rec".
  auto baseOf = [](const std::string& name) {
    std::size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    return stem.size() >= 4 ? stem.substr(0, stem.size() - 4) : std::string();
  };
  std::vector<bool> used(files.size(), false);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::string base = baseOf(files[i].name);
    QvnFileGroup group{base + "_qvn.mav", files[i].writeTime, tag, 1, {files[i].name}, 0};
    int smallest = NumberAfterDot(files[i].name, false);
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (used[j] || !plat::EqualsNoCase(baseOf(files[j].name), base)) continue;
      used[j] = true;
      group.files.push_back(files[j].name);
      ++group.count;
      int number = NumberAfterDot(files[j].name, true);
      // The group takes the write time of its lowest-numbered file, whatever the scan order: after
      // "rec_qvn.2mav", "rec_qvn.1mav" lowers smallest from 2 to 1 and brings its time. A leading
      // "rec_qvn" starts at -1, so no later file replaces its time.
      if (number < smallest) {
        smallest = number;
        group.writeTime = files[j].writeTime;
      }
    }
    groups.push_back(std::move(group));
  }
}

void FreeQvnFileGroups(std::vector<QvnFileGroup>& groups) { groups.clear(); }
