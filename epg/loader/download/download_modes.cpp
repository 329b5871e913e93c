// The three ways of one run: per channel of the user's channel table, per prefecture, and
// the full mirror of the service's data tree with its clean-up. Files reach the EPG data
// folder only through the file service; every failed call of it is counted.
#include <cstdio>
#include <map>

#include "epg/loader/download/epg_downloader.h"
#include "epg/loader/download/service_paths.h"
#include "include/mtepgrd_rpc.h"
#include "include/tvchmap.h"
#include "outside/chtable/channel_table.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"

namespace epgdl {

namespace {

const char* const kMasterFiles[] = {"KC000001.KCT", "MA000001.MTT"};

// Pads to at least four digits, so 12 gives "0012", the form used in both service paths and local
// folder names. A longer number is not cut, and 16 bytes hold any 32-bit int.
std::string Code4(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", code);
  return text;
}

bool IsMasterFile(std::string_view name) {
  for (const char* m : kMasterFiles)
    if (plat::EqualsNoCase(name, m)) return true;
  return false;
}

}  // namespace

// Returns a copy made under the lock, so the caller's string stays valid while a running download
// sets the next name.
std::string CEpgDownloader::CurrentFile() const {
  std::lock_guard lock(currentMutex_);
  return current_;
}

void CEpgDownloader::SetCurrentFile(const std::string& text) {
  std::lock_guard lock(currentMutex_);
  current_ = text;
}

// The file service reports failure as 0. Failed folder creations, deletions and copies are counted
// here as well as failed writes.
void CEpgDownloader::CountFailure(int result) {
  if (!result) ++failedWrites;
}

// Keeps one code per used row, including 0 when neither the row nor the name lookup yields one.
// DownloadByChannel relies on those zeros for its progress total; ChannelStationCodes filters them
// out.
std::vector<int> CEpgDownloader::ChannelList() const {
  chtable::CChannelTable table;
  table.Load(channelTablePath);
  std::vector<int> codes;
  for (const chtable::ChannelTableEntry& e : table.Entries()) {
    if (e.key == -1) continue;
    // A non-zero code stored in the row wins; the name is looked up only when it is 0.
    int code = e.extra;
    // The service's station names are spelt full width.
    if (!code && !e.name.empty())
      code = TVCHMAP_GetAdamsCodeFromAdamsName(plat::Utf8ToCp932(plat::WidenAscii(e.name)).c_str());
    codes.push_back(code);
  }
  return codes;
}

std::vector<int> CEpgDownloader::ChannelStationCodes() const {
  std::vector<int> codes;
  for (int code : ChannelList())
    if (code) codes.push_back(code);
  return codes;
}

// An empty body counts as success and writes nothing, so an existing local file is not replaced by
// an empty one.
bool CEpgDownloader::StoreFile(const EpgBody& body, const std::string& path) {
  if (body.bytes.empty()) return true;
  const int ok = MTEPGRDL_FileWrite(static_cast<int>(body.bytes.size()), body.bytes.data(), path.c_str());
  CountFailure(ok);
  return ok;
}

bool CEpgDownloader::MakeFolder(const std::string& path) {
  const int ok = MTEPGRDL_CreateDirectory(path.c_str());
  CountFailure(ok);
  return ok;
}

// Creates the missing folders level by level, parents first. For "a\b\c.dat" it makes base\a and
// then base\a\b; the part after the last backslash is taken as the file name and gets no folder.
// The base itself is not created, so it must already exist.
void CEpgDownloader::MakeFolderPath(const std::string& base, const std::string& relativeFile) {
  std::string folder = base;
  std::size_t start = 0;
  for (std::size_t sep; (sep = relativeFile.find('\\', start)) != std::string::npos; start = sep + 1) {
    folder += "\\" + relativeFile.substr(start, sep - start);
    if (!plat::fs::IsDirectory(folder)) MakeFolder(folder);
  }
}

// False means the transfer failed. A list that arrives without usable lines still returns true,
// and then no folder is created.
bool CEpgDownloader::FetchList(const std::string& path, const char* prefix, EpgBody& list) {
  if (!HttpGet(path) || !ReadBody(list)) return false;
  list.lines = ParseLineList(list.bytes, prefix);
  if (!list.lines.empty() && !plat::fs::IsDirectory(epgFolder)) MakeFolder(epgFolder);
  return true;
}

// Saves each file directly in the EPG folder under the last part of its path. A file that cannot
// be fetched is skipped but still counted in done, so the counter can reach the announced total.
// Cancellation is checked after each file.
void CEpgDownloader::FetchListedFiles(const EpgBody& list, std::atomic<std::uint32_t>* done) {
  for (const std::string& line : list.lines) {
    if (done) ++*done;
    EpgBody file;
    const std::string name = LastPart(line);
    if (!name.empty() && HttpGet(line) && ReadBody(file)) StoreFile(file, epgFolder + name);
    SetCurrentFile(line);
    if (Cancelled()) break;
  }
}

void CEpgDownloader::DownloadByChannel() {
  progress.Clear();
  if (!Connect(dataBaseUrl)) return;
  const std::vector<int> channels = ChannelList();
  progress.firstAnnounced = static_cast<std::uint32_t>(channels.size());
  for (int code : channels) {
    ++progress.firstDone;
    // The channel was counted above before being skipped, so firstDone still adds up to
    // firstAnnounced.
    if (!code) continue;
    // A failed request ends the channel loop, while an unreadable body only skips this channel.
    if (!HttpGet(Code4(code) + "/epglist.dat")) break;
    EpgBody list;
    if (!ReadBody(list)) continue;
    list.lines = ParseLineList(list.bytes, "data/");
    progress.secondAnnounced = static_cast<std::uint32_t>(list.lines.size());
    progress.secondDone = 0;
    if (!list.lines.empty() && !plat::fs::IsDirectory(epgFolder)) MakeFolder(epgFolder);
    FetchListedFiles(list, &progress.secondDone);
    if (Cancelled()) break;
  }
  EpgBody common;
  // The common list is fetched only if the connection outlived the loop. It passes no counter, so
  // the last channel's progress figures stay as they are.
  if (!Cancelled() && IsOpen() && FetchList("etc/epglist.dat", "data/", common)) FetchListedFiles(common, nullptr);
  Close();
}

void CEpgDownloader::DownloadByPrefecture(int stationCode) {
  progress.Clear();
  if (!Connect(baseUrl)) return;
  const std::string set = "list/" + Code4(stationCode) + "/";
  EpgBody list;
  if (FetchList(set + "epglist.dat", "", list)) {
    progress.firstAnnounced = static_cast<std::uint32_t>(list.lines.size());
    progress.firstDone = 0;
    FetchListedFiles(list, &progress.firstDone);
  }
  EpgBody messages;
  if (!Cancelled() && HttpGet(set + "required.dat") && ReadBody(messages)) {
    messages.lines = ParseLineList(messages.bytes, "");
    const std::string required = epgFolder + "required";
    if (!messages.lines.empty() && !plat::fs::IsDirectory(required)) MakeFolder(required);
    for (const std::string& line : messages.lines) {
      EpgBody file;
      if (HttpGet(line) && ReadBody(file)) {
        const std::string local = MapUrlToPath(line, "data/msg/");
        // Unlike the listed files above, messages keep their subfolders, which must exist before
        // the file is stored.
        MakeFolderPath(required, local);
        StoreFile(file, required + "\\" + local);
      }
      SetCurrentFile(line);
      if (Cancelled()) break;
    }
  }
  Close();
}

// --- Full mode ---

void CEpgDownloader::DownloadFull() {
  const std::vector<int> codes = ChannelStationCodes();
  // The clean-up needs the whole tree listed: a failed or cut-short crawl deletes nothing.
  if (FetchFileList(codes) && !Cancelled()) DeleteUnlisted();
  // Both copies run whatever the crawl returned, and work from what the local data tree holds at
  // that point.
  CopyChannelFiles(codes);
  CopyMasterFiles();
}

bool CEpgDownloader::FetchFileList(const std::vector<int>& codes) {
  progress.Clear();
  // DownloadTree only appends to the list file, so entries of an earlier run must go first;
  // otherwise they would shield stale files from the clean-up.
  plat::fs::RemoveTree(loaderFolder);
  plat::fs::CreateDirectories(loaderFolder);
  listFile_ = loaderFolder + "FILELIST.TXT";
  if (!Connect(dataBaseUrl)) return false;
  EpgBody index;
  // Depth 4 covers the top page and three levels of folders below it.
  bool complete = HttpGet("") && ReadBody(index) && DownloadTree(index, epgFolder + "data\\", "", 4, codes);
  complete = complete && IsOpen();
  Close();
  return complete;
}

// The station files of the user's channels and the two master files are fetched again
// even when a copy exists; the others only when missing.
bool CEpgDownloader::MustRefresh(const std::string& relativeName, const std::vector<int>& codes) const {
  const std::string_view name(relativeName);
  if (plat::EqualsNoCase(name.substr(0, 9), "data\\etc\\") && IsMasterFile(name.substr(9))) return true;
  for (int code : codes) {
    const std::string folder = "data\\" + Code4(code) + "\\";
    // The name must lie directly in the station's folder and start with the same code: for code
    // 12, "data\0012\0012a" matches, but "data\0012\sub\0012a" does not.
    if (plat::EqualsNoCase(name.substr(0, folder.size()), folder) &&
        name.substr(folder.size()).find('\\') == std::string_view::npos &&
        plat::EqualsNoCase(name.substr(folder.size(), 4), Code4(code)))
      return true;
  }
  return false;
}

// Walks one index page and recurses into its folder links, with folder as the local path and
// prefix as the matching service path. The result is true only if every subpage was read and every
// file name was recorded, because DownloadFull deletes on the strength of it.
bool CEpgDownloader::DownloadTree(const EpgBody& page, const std::string& folder, const std::string& prefix, int depth,
                                  const std::vector<int>& codes) {
  if (!plat::fs::IsDirectory(folder)) MakeFolder(folder);
  std::vector<std::string> links;
  for (std::string& link : ParseAnchorList(page.bytes))
    if (IsConfinedLink(link)) links.push_back(std::move(link));
  // A top page without one usable link is an error page, not an empty service.
  if (links.empty()) return !prefix.empty();
  // Set once, from the first page that has links: 30 links give an estimate of 600. The announced
  // total instead grows with each page visited.
  if (progress.firstEstimate == 0) progress.firstEstimate = static_cast<std::uint32_t>(20 * links.size());
  progress.firstAnnounced += static_cast<std::uint32_t>(links.size());
  bool complete = true;
  for (const std::string& link : links) {
    ++progress.firstDone;
    if (link.back() == '/') {
      if (depth >= 2) {
        EpgBody sub;
        const std::string name = link.substr(0, link.size() - 1);
        // The old value of complete stands last so that the remaining folders are still crawled
        // after a failure, while one failure keeps the result false.
        complete = HttpGet(prefix + link) && ReadBody(sub) &&
                   DownloadTree(sub, folder + name + "\\", prefix + link, depth - 1, codes) && complete;
      }
    } else {
      const std::string local = folder + link;
      const std::string relative = local.substr(epgFolder.size());
      if (!plat::fs::IsFile(local) || MustRefresh(relative, codes)) {
        EpgBody file;
        if (HttpGet(prefix + link) && ReadBody(file)) StoreFile(file, local);
      }
      SetCurrentFile(relative);
      // The name is recorded even if its download failed, so the clean-up keeps an older local
      // copy. A name that could not be recorded makes the crawl incomplete, which prevents
      // deletion.
      if (!plat::fs::AppendToFile(listFile_, relative + "\r\n")) complete = false;
    }
    if (Cancelled()) return false;
  }
  return complete;
}

void CEpgDownloader::DeleteUnlisted() {
  std::map<std::string, int> listed;  // upper-cased name -> times listed
  if (auto text = plat::fs::ReadFile(listFile_)) {
    std::size_t start = 0;
    while (start < text->size()) {
      std::size_t end = text->find('\n', start);
      if (end == std::string::npos) end = text->size();
      std::string line = text->substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) ++listed[plat::ToUpperAscii(line)];
    }
  }
  for (const std::string& name : plat::fs::ListFilesRecursive(epgFolder + "data")) {
    const std::string relative = "data\\" + name;
    auto it = listed.find(plat::ToUpperAscii(relative));
    if (it != listed.end() && it->second > 0) {
      // Each listing covers one local file, so of two names differing only in case, a single
      // listing keeps just the first found.
      --it->second;
      continue;
    }
    CountFailure(MTEPGRDL_DeleteFile((epgFolder + relative).c_str()));
  }
}

void CEpgDownloader::CopyChannelFiles(const std::vector<int>& codes) {
  for (int code : codes) {
    const std::string folder = epgFolder + "data\\" + Code4(code) + "\\";
    // Only files whose names begin with '0' are copied, up into the EPG folder itself, where the
    // by-channel mode also stores its files.
    for (const plat::fs::FindEntry& e : plat::fs::FindFiles(folder + "*"))
      if (!e.isDirectory && !e.name.empty() && e.name[0] == '0')
        CountFailure(MTEPGRDL_CopyFile((folder + e.name).c_str(), (epgFolder + e.name).c_str()));
  }
}

void CEpgDownloader::CopyMasterFiles() {
  const std::string folder = epgFolder + "data\\etc\\";
  for (const plat::fs::FindEntry& e : plat::fs::FindFiles(folder + "*"))
    if (!e.isDirectory && IsMasterFile(e.name))
      CountFailure(MTEPGRDL_CopyFile((folder + e.name).c_str(), (epgFolder + e.name).c_str()));
}

}  // namespace epgdl
