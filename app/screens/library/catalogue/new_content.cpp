/*
 * Files a finished recording or other new content in the catalogue and returns its key, or -1.
 * FileNewContent splits the first path into folder and name, finds or creates the folder's
 * category, clears watched recordings of a renewed series, and registers the content. For an mpg
 * file it then writes the side files. The order matters: a failed category stops the work before
 * earlier recordings are deleted, and side files are written only for content that received a key.
 */
#include "app/screens/library/catalogue/new_content.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/common/discs/disc_checks.h"
#include "include/mtmkmtv.h"
#include "platform/base/text.h"
#include "platform/base/time.h"

namespace catalogue {
namespace {

SYSTEMTIME Parts(const CatalogDate& date) {
  SYSTEMTIME st = {};
  // The structure is zeroed again because a failed conversion may have left it partly filled; an
  // invalid date thus prints as all zeros.
  if (date.status != CatalogDate::kValid || !plat::SystemTimeFromOleDate(date.value, &st)) st = {};
  return st;
}

std::string FormatDate(const CatalogDate& date, const char* prefix) {
  const SYSTEMTIME st = Parts(date);
  char text[64];
  // With the prefix "録画", 5 March 2009 21:04:09 gives "録画_090305_210409".
  std::snprintf(text, sizeof text, "%s_%02d%02d%02d_%02d%02d%02d", prefix, st.wYear % 100, st.wMonth, st.wDay,
                st.wHour, st.wMinute, st.wSecond);
  return text;
}

std::string EpgTime(const CatalogDate& date) {
  const SYSTEMTIME st = Parts(date);
  char text[32];
  // Seconds are left out: the same moment gives "2009:03:05:21:04".
  std::snprintf(text, sizeof text, "%04d:%02d:%02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
  return text;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && plat::EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

// "x.mpg" stays, "x.MAV" becomes "x.mav", anything else gets ".mav" appended.
std::string SettledFileName(const std::string& name) {
  if (EndsWithNoCase(name, "mav")) return name.substr(0, name.rfind('.') + 1) + "mav";
  if (EndsWithNoCase(name, "mpg")) return name;
  return name + ".mav";
}

std::string CategoryName(const std::string& folder) {
  // A drive root has no folder name to take, so "D:" and "D:\" both become "D:ルートフォルダ". Longer
  // paths give their last part, "TV" for "D:\TV" as for "D:\TV\".
  if (folder.size() <= 3) return folder.substr(0, 2) + "ルートフォルダ";
  if (folder.back() == '\\') {
    const std::string trimmed = folder.substr(0, folder.size() - 1);
    return trimmed.substr(trimmed.rfind('\\') + 1);
  }
  return folder.substr(folder.rfind('\\') + 1);
}

// The category id of the recording's folder, registered (with its drive) when missing; -1
// when that fails.
std::int32_t FolderCategory(CLibraryCatalog& catalog, const std::string& folder, const CatalogDate& start) {
  std::string driveName, folderName;
  int driveKind = 0;
  const std::int32_t found = catalog.LocateFolder(folder, &driveName, &folderName, &driveKind);
  // A result of 0 or more is a category already there, and -1 is a failure. With -2 the drive node
  // is added first; other negative values go straight on to adding the folder, using the driveName
  // that LocateFolder supplied.
  if (found >= 0 || found == -1) return found;
  if (found == -2) {
    driveName = driveKind == MEDIATYPE_NETWORK ? "ネットワークドライブ" : FormatDate(start, "ディスク");
    if (catalog.AddDriveNode(folder, driveName) < 0) return -1;
  }
  const std::string base = CategoryName(folder);
  std::string name = base;
  for (int n = 1;; ++n) {
    const std::int32_t id = catalog.AddFolder(folder, driveName, name);
    // A result of -2 asks for another name: "TV" is followed by "TV(1)", then "TV(2)", until
    // AddFolder gives an id or a different error.
    if (id != -2) return id < 0 ? -1 : id;
    name = base + "(" + std::to_string(n) + ")";
  }
}

// A renewed series drops its earlier recordings that were watched. The catalogue is saved
// without them before their files go; one that cannot be saved keeps them all.
void DeleteWatchedEarlierRecordings(CLibraryCatalog& catalog, const CNewContentRequest& request) {
  // The keys are gathered first, so that the walk over Contents() is finished before DeleteContent
  // changes the catalogue.
  std::vector<std::int32_t> keys;
  for (const CCatalogContent& c : catalog.Contents())
    if (c.genre == catalog.Type() && c.renewalMark == request.renewalMark &&
        c.renewalGroup == request.renewalGroup && c.unwatched == 0)
      keys.push_back(c.key);
  if (keys.empty()) return;
  catalog.RemoveAndSave([&] {
    for (std::int32_t key : keys) catalog.DeleteContent(key, true);  // one that cannot go is skipped
  });
}

void WriteSideFiles(const std::string& path, const std::string& title, const CNewContentRequest& request) {
  MtvEpgInfo2 record;
  std::memset(&record, 0, sizeof record);
  const std::string cp932 = plat::Utf8ToCp932(title);
  // The title field takes 127 bytes of text. A longer title is cut to at most 125 bytes, through
  // CutCp932 and not by a plain substr, and the two-byte ellipsis brings it back to 127 at most.
  std::string field = cp932.size() <= 127 ? cp932 : std::string(plat::CutCp932(cp932, 125)) + "\x81\x63";  // "…"
  // The copy brings no terminator; the zeros from the memset are what follows the text.
  std::memcpy(record.info.title, field.data(), std::min<std::size_t>(field.size(), 127));
  std::snprintf(record.info.startTime, sizeof record.info.startTime, "%s", EpgTime(request.start).c_str());
  std::snprintf(record.info.endTime, sizeof record.info.endTime, "%s", EpgTime(request.end).c_str());
  plat::StoreCp932Field(record.info.channelName, sizeof record.info.channelName, request.channelName);
  // Channels above 12, such as the composite (13) and S-video (14) inputs, are written as 0.
  record.info.channel = request.channel <= 12 ? request.channel : 0;
  record.info.quality = request.quality;
  // A genreCode of 0x4103 is split into 'A' (0x41) and 3.
  record.adamsGenre[0] = static_cast<char>(request.genreCode >> 8);
  record.adamsGenre[1] = static_cast<char>(request.genreCode & 0xFF);
  MTMKMTV_MakeMtvEpgFile2(plat::Utf8ToCp932(path).c_str(), request.creatorVersion, &record);
}

}  // namespace

std::int32_t FileNewContent(CLibraryCatalog& recordings, const CNewContentRequest& request) {
  if (request.files.empty()) return -1;
  const std::string& first = request.files.front();
  const std::size_t slash = first.rfind('\\');
  // A bare file name has no folder to file it under. "D:\TV\a.mpg" is split into "D:\TV" and
  // "a.mpg", without the backslash between them.
  if (slash == std::string::npos) return -1;
  const std::string folder = first.substr(0, slash);
  const std::string fileName = SettledFileName(first.substr(slash + 1));

  const std::int32_t category = FolderCategory(recordings, folder, request.start);
  if (category < 0) return -1;

  std::string title = request.title;
  // One such character replaces the whole title with a dated one, and the side files receive that
  // title too.
  if (title.find_first_of("*'\"\t\r\n") != std::string::npos) title = FormatDate(request.start, "録画");

  // Both values must be set, since 0 is their default and would match every watched recording that
  // belongs to no series.
  if (request.renewalMark != 0 && request.renewalGroup != 0) DeleteWatchedEarlierRecordings(recordings, request);

  CCatalogContent content;
  content.title = title;
  content.fileName = fileName;
  content.fileCount = static_cast<std::int32_t>(request.files.size());
  content.thumbnailFolder = request.thumbnailFolder;
  content.start = request.start;
  content.end = request.end;
  content.channel = As16(request.channel);
  content.renewalMark = request.renewalMark;
  content.renewalGroup = request.renewalGroup;
  content.expiryDays = request.expiryDays;
  // New content starts as unwatched, which keeps it from being deleted by a later renewal until it
  // is marked as watched.
  content.unwatched = 1;
  CCatalogContentText texts;
  texts.first = request.text1;
  texts.second = request.text2;
  texts.third = request.text3;
  const std::int32_t key = recordings.RegisterContent(request.files, content, texts, category);
  if (key < 0) return -1;

  // The ending is tested without case, so "A.MPG" gets side files as well.
  if (EndsWithNoCase(first, "mpg")) WriteSideFiles(first, title, request);
  return key;
}

}  // namespace catalogue
