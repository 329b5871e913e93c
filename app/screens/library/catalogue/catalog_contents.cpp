// Contents: filing, reading, renaming, the folder scan and deletion with side files.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/screens/library/catalogue/library_catalog.h"
#include "include/mtmkmtv.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/base/win_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace catalogue {
namespace {

// The last '\\' and what follows are cut, so a file at a drive's root, "D:\show.mpg", gives "D:"
// without a separator. A path without any '\\' gives an empty folder.
std::string FolderPart(const std::string& path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The length test comes first: with a tail longer than `s` the subtraction would wrap around and
// substr would throw.
bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && plat::EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

// The side file of a recording: its extension replaced (a name without one gets it added).
std::string SideFile(const std::string& path, const char* extension) {
  // The dot is looked for in the name alone, so a dot in a folder is not taken for an extension.
  // For "D:\v1.2\show.mpg" the name has 8 characters and its dot is at 4: the last 4 characters
  // go, and ".EPG" gives "D:\v1.2\show.EPG".
  std::string name = NamePart(path);
  std::size_t dot = name.rfind('.');
  std::string stem = dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
  return stem + extension;
}

// Deletes a file; false only when it is still there afterwards.
bool DeleteIfPresent(const std::string& path) { return plat::fs::DeleteFile(path) || !plat::fs::Exists(path); }

// Where the file a part filed is now. The lookup that finds a name read back from CP932
// ("～" for "〜") or spelt in another case serves reading; a deletion takes only the entry
// that was filed: the exact name, or, for a name as CP932 reads it back, the one entry
// whose CP932 form it is. Several such entries, or one CP932 cannot spell ("café.jpg" for
// "caf?.jpg"), may each be it: unknown.
enum class Filed { kFound, kGone, kUnknown };
// Lists the whole folder and counts the entries that may be the filed one. `host` is meaningful
// only with kFound: it may also be written when the answer ends as kUnknown.
Filed FindFiledFile(const std::string& folder, const std::string& name, std::string* host) {
  // A host name with a '\\' is a path here, reaching past the folder: never taken for it.
  if (name.find('\\') != std::string::npos) return Filed::kUnknown;
  // A folder that cannot be probed must not count as missing: kGone lets DeleteContent drop the
  // records, while kUnknown keeps them.
  plat::fs::PathPresence presence = plat::fs::ProbePath(folder);
  if (presence == plat::fs::PathPresence::kMissing) return Filed::kGone;
  if (presence == plat::fs::PathPresence::kUnknown) return Filed::kUnknown;
  std::vector<plat::fs::FindEntry> entries = plat::fs::FindFiles(folder + "\\*");
  // An empty list means an empty folder only with ERROR_FILE_NOT_FOUND; after another error the
  // file may still be there. The error is read before any other call can replace it.
  if (entries.empty() && plat::GetLastError() != ERROR_FILE_NOT_FOUND) return Filed::kUnknown;
  std::string form = plat::Utf8ToCp932(name);
  // Only a name that survives the way to CP932 and back can have been read from the catalogue
  // file. For other names just the exact entry counts.
  bool readBack = plat::Cp932ToUtf8(form) == name;
  int candidates = 0;
  bool lossy = false;
  for (const plat::fs::FindEntry& e : entries) {
    if (e.name == name) {
      *host = plat::fs::ToHostPath(folder) + "/" + e.name;
      // An exact match does not end the walk: a second entry with the same CP932 form raises the
      // count to 2, and the answer becomes kUnknown.
      ++candidates;
    } else if (readBack && plat::Utf8ToCp932(e.name) == form) {
      // A character CP932 lacks became "?".
      lossy = lossy || std::count(form.begin(), form.end(), '?') != std::count(e.name.begin(), e.name.end(), '?');
      *host = plat::fs::ToHostPath(folder) + "/" + e.name;
      ++candidates;
    }
  }
  if (candidates == 0) return Filed::kGone;
  return candidates == 1 && !lossy ? Filed::kFound : Filed::kUnknown;
}

// Names compare as the catalogue file keeps them: a host name and the same name read back
// from CP932 ("〜" and "～") are one name.
bool SameName(const std::string& a, const std::string& b) {
  return a == b || plat::Utf8ToCp932(a) == plat::Utf8ToCp932(b);
}

// "%04d:%02d:%02d:%02d:%02d" of the ".EPG" file.
CatalogDate EpgDate(const char* text) {
  // The text has no seconds, so they are set to 0. Text that does not parse gives an invalid date,
  // not a zero one.
  SYSTEMTIME st{};
  if (!plat::ParseSystemTime(text, "%Y:%m:%d:%H:%M", &st)) return CatalogDate::Invalid();
  st.wSecond = 0;
  return {plat::OleDateFromSystemTime(st), CatalogDate::kValid};
}

}  // namespace

// Files the content and its text under one key, the one contentQuery_ hands out. Parts and the
// tree node are left to the caller, which needs the returned key for them. The genre passed in is
// overwritten with this catalogue's type.
std::int32_t CLibraryCatalog::AddContentRecords(CCatalogContent content, const CCatalogContentText& texts) {
  if (content.thumbnailFolder.empty()) content.thumbnailFolder = GenreFolder();
  content.genre = type_;
  std::int32_t key = contentQuery_.Add(std::move(content));
  CCatalogContentText text = texts;
  text.key = key;
  textQuery_.Add(std::move(text));
  return key;
}

std::int32_t CLibraryCatalog::RegisterContent(const std::vector<std::string>& filePaths, CCatalogContent content,
                                              const CCatalogContentText& texts, std::int32_t folderNodeId) {
  // Bounded by both numbers, so a file count of 3 with 2 paths files 2 parts and the index stays
  // inside `filePaths`.
  std::int32_t files = std::min<std::int32_t>(As16(content.fileCount), static_cast<std::int32_t>(filePaths.size()));
  for (std::int32_t i = 0; i < files; ++i) {
    // All names are checked before the first record is added, so a refused one leaves the tables
    // as they were.
    std::string refusal = FilingRefusal(filePaths[i]);
    if (!refusal.empty()) {
      ShowError(refusal);
      return -1;
    }
  }
  std::int32_t key = AddContentRecords(std::move(content), texts);
  if (key < 0) return -1;
  CCatalogNode folder;
  if (!nodeQuery_.GetNode(folderNodeId, &folder)) return -1;
  if (folder.kind == kNodeDisk) {
    for (std::int32_t i = 0; i < files; ++i)
      partQuery_.Add({key, NamePart(filePaths[i]), folder.diskKey, FolderPart(filePaths[i])});
  } else if (folder.kind == kNodeChanger) {
    // The files of a changer are spread over its disks: for each slot the disk record is looked
    // up, then the files that lie in that slot are filed with its key. The first slot without a
    // record ends the walk.
    for (int slot = 1; slot <= 5; ++slot) {
      CCatalogDisk want;
      want.changerKey = folder.attribute;
      want.slot = slot;
      if (!diskQuery_.Find(kFindAll | kDiskChangerKey | kDiskSlot, want, 1)) break;
      std::int32_t diskKey = diskQuery_.Current().key;
      for (std::int32_t i = 0; i < files; ++i) {
        std::string dir = FolderPart(filePaths[i]);
        // The slot number is read right after the drive, at index 3: "E:\2" has 4 characters and
        // gives 2. A folder without a number there gives 0, which matches no slot, so that file
        // gets no part.
        if (dir.size() > 3 && std::atoi(dir.c_str() + 3) == slot)
          partQuery_.Add({key, NamePart(filePaths[i]), diskKey, dir});
      }
    }
  } else {
    return -1;
  }
  return nodeQuery_.AddContentNode(folder.name, key) < 0 ? -1 : key;
}

// The new node is attached by the folder's name, not its id, so a folder without a name is
// refused.
std::int32_t CLibraryCatalog::AddContentNode(std::int32_t folderNodeId, std::int32_t contentKey) {
  CCatalogNode folder;
  if (!nodeQuery_.GetNode(folderNodeId, &folder) || folder.name.empty()) return -1;
  return nodeQuery_.AddContentNode(folder.name, contentKey);
}

// Mode 1 looks from the start, mode 0 goes on from the last match. `out` is written only on
// success.
bool CLibraryCatalog::GetContent(std::int32_t key, CCatalogContent* out, int mode) {
  CCatalogContent want;
  want.key = key;
  if (!contentQuery_.Find(kFieldKey, want, mode)) return false;
  *out = contentQuery_.Current();
  return true;
}

bool CLibraryCatalog::GetContentText(std::int32_t key, CCatalogContentText* out, int mode) {
  CCatalogContentText want;
  want.key = key;
  if (!textQuery_.Find(kFieldKey, want, mode)) return false;
  *out = textQuery_.Current();
  return true;
}

// Joins a part with its disk and, for a changer's disk, with the changer. The position in
// partQuery_ outlives the call: a caller walking the parts with mode 0 must not use that query in
// between. A missing disk or changer record also gives false, with `out` partly filled by then.
bool CLibraryCatalog::GetContentPart(std::int32_t key, CatalogPartInfo* out, int mode) {
  CCatalogContentPart wantPart;
  wantPart.key = key;
  if (!partQuery_.Find(kFieldKey, wantPart, mode)) return false;
  const CCatalogContentPart& part = partQuery_.Current();
  *out = CatalogPartInfo{};
  out->fileName = part.fileName;
  // Two folders are handed on: this one was filed with the part, `folder` below comes from the
  // disk record.
  out->partFolder = part.folder;
  out->diskKey = part.diskKey;
  CCatalogDisk wantDisk;
  wantDisk.key = part.diskKey;
  if (!diskQuery_.Find(kFieldKey, wantDisk, 1)) return false;
  const CCatalogDisk& disk = diskQuery_.Current();
  out->folder = disk.folder;
  out->mediaName = disk.mediaName;
  out->displayName = disk.displayName;
  out->changerKey = disk.changerKey;
  out->slot = disk.slot;
  out->serial = disk.serial;
  if (disk.changerKey != kNoChanger) {
    CCatalogChanger wantChanger;
    wantChanger.key = disk.changerKey;
    if (!changerQuery_.Find(kFieldKey, wantChanger, 1)) return false;
    out->changerRoot = changerQuery_.Current().root;
    out->changerName = changerQuery_.Current().name;
  }
  return true;
}

std::vector<CCatalogFileLocation> CLibraryCatalog::GetContentFiles(std::int32_t key) {
  std::vector<CCatalogFileLocation> files;
  CCatalogContent content;
  if (!GetContent(key, &content, 1)) return files;
  CatalogPartInfo part;
  // The walk ends at the file count or at the first part that cannot be read, whichever comes
  // first. The folder given is the disk's, not the part's own.
  for (int i = 0; i < content.fileCount && GetContentPart(key, &part, i == 0 ? 1 : 0); ++i)
    files.push_back({part.mediaName, part.serial, part.displayName, part.folder, part.fileName, part.diskKey});
  return files;
}

// The lookup places the query on the record; the mask then limits the update to the title. 1 when
// stored, -1 otherwise.
int CLibraryCatalog::SetContentTitle(std::int32_t key, const std::string& title) {
  CCatalogContent want;
  want.key = key;
  if (!contentQuery_.Find(kFieldKey, want, 1)) return -1;
  want.title = title;
  return contentQuery_.Update(kContentTitle, want) ? 1 : -1;
}

// The name is kept twice, in the content and in the part, and both are set here. Only the first
// part is renamed, and a content without parts gives -1 after its own name was changed.
int CLibraryCatalog::SetContentFileName(std::int32_t key, const std::string& fileName) {
  CCatalogContent want;
  want.key = key;
  if (!contentQuery_.Find(kFieldKey, want, 1)) return -1;
  want.fileName = fileName;
  contentQuery_.Update(kContentFileName, want);
  CCatalogContentPart wantPart;
  wantPart.key = key;
  if (!partQuery_.Find(kFieldKey, wantPart, 1)) return -1;
  wantPart.fileName = fileName;
  return partQuery_.Update(kPartFileName, wantPart) ? 1 : -1;
}

// Gives 1 or -1, not 0, so the result must be compared: as a condition both would be true.
int CLibraryCatalog::IsFileRegistered(const std::string& fileName) {
  CCatalogContent want;
  want.fileName = fileName;
  return contentQuery_.Find(kContentFileName, want, 1) ? 1 : -1;
}

// Walks the table itself instead of using diskQuery_, so no query position moves under a caller's
// walk. An unknown key gives an empty folder.
std::string CLibraryCatalog::DiskFolder(std::int32_t diskKey) const {
  for (const CCatalogDisk& d : disks_)
    if (d.key == diskKey) return d.folder;
  return "";
}

// A group's tag is the key of the disk it lies on, so a run may span several disks and each part
// still gets its own.
void CLibraryCatalog::AddGroupParts(std::int32_t key, const std::vector<const QvnFileGroup*>& run) {
  for (const QvnFileGroup* g : run) {
    std::string folder = DiskFolder(g->tag);
    for (const std::string& file : g->files) partQuery_.Add({key, file, g->tag, folder});
  }
}

// Brings the folder's records in line with the groups found on its disks. False only for a folder
// that is missing or nameless; refused names are gathered, shown in one message, and the result is
// still true.
bool CLibraryCatalog::SyncFolder(std::int32_t folderNodeId, const std::vector<std::int32_t>& diskKeys,
                                 const std::vector<QvnFileGroup>& groups) {
  CCatalogNode folder;
  if (!nodeQuery_.GetNode(folderNodeId, &folder) || folder.name.empty()) return false;

  // 1. Records of files that are gone. The parts are collected first: the walk must not
  // depend on the order of the part table, which removals and re-adds change.
  std::vector<std::int32_t> partKeys;
  for (const CCatalogContentPart& p : parts_)
    if (std::find(diskKeys.begin(), diskKeys.end(), p.diskKey) != diskKeys.end() &&
        std::find(partKeys.begin(), partKeys.end(), p.key) == partKeys.end())
      partKeys.push_back(p.key);
  for (std::int32_t key : partKeys) {
    auto content =
        std::find_if(contents_.begin(), contents_.end(), [&](const CCatalogContent& c) { return c.key == key; });
    if (content == contents_.end()) {
      // Remove takes one record at a time, hence the loop until it finds none.
      while (partQuery_.Remove(key)) {}
      continue;
    }
    bool present = std::any_of(groups.begin(), groups.end(),
                               [&](const QvnFileGroup& g) { return SameName(g.name, content->fileName); });
    if (!present) {
      contentQuery_.Remove(key);
      textQuery_.Remove(key);
      nodeQuery_.RemoveByContentKey(key);
    }
  }

  // 2. Groups: the ones already filed are brought up to date, the others queued.
  auto runOf = [&](std::size_t i) {
    // A run is one content spread over several groups, at most 5, joined as long as the last one
    // taken is marked `continued`. With groups 0 and 1 marked and 2 not, the run from 0 is {0, 1,
    // 2}. The pointers stay good because `groups` is not changed.
    std::vector<const QvnFileGroup*> run{&groups[i]};
    while (run.size() < 5 && run.back()->continued && i + run.size() < groups.size())
      run.push_back(&groups[i + run.size()]);
    return run;
  };
  std::vector<std::vector<const QvnFileGroup*>> queued;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    std::vector<const QvnFileGroup*> run = runOf(i);
    CatalogDate groupDate = CatalogDate::FromUnix(groups[i].writeTime);
    std::int32_t key = -1;
    CCatalogNode child;
    for (std::int32_t id = nodeQuery_.FindFirstChild(folder.name, &child); id != -1;
         id = nodeQuery_.FindNextChild(&child)) {
      CCatalogContent want;
      want.key = child.contentKey;
      // Children without a content key are skipped. On a match the loop is left at once, so
      // contentQuery_ stays on the matching record, which is read again below.
      if (child.contentKey != -1 && contentQuery_.Find(kFieldKey, want, 1) &&
          SameName(contentQuery_.Current().fileName, groups[i].name)) {
        key = child.contentKey;
        break;
      }
    }
    if (key == -1) {
      queued.push_back(run);
    } else {
      CCatalogContent values = contentQuery_.Current();
      // Outside the video catalogue the start follows the file's write time, unless that already
      // equals the start or the end. Videos are left alone, since their dates may come from the
      // ".EPG" file.
      if (type_ != kCatalogVideo && values.fileName.size() > 4 && !(groupDate == values.start) &&
          !(groupDate == values.end)) {
        values.start = groupDate;
        contentQuery_.Update(kContentStart, values);
      }
      int sum = 0;
      bool complete = true;
      for (const QvnFileGroup* g : run) {
        sum += g->count;
        for (const std::string& file : g->files)
          complete = complete && std::any_of(parts_.begin(), parts_.end(), [&](const CCatalogContentPart& p) {
                       return p.key == key && SameName(p.fileName, file) && p.diskKey == g->tag;
                     });
      }
      // The parts are rebuilt when the count differs or a file has no part on its group's disk;
      // the second test catches a file renamed or moved with the count unchanged. The sum goes
      // through As16 because it is compared with the stored count.
      if (As16(sum) != values.fileCount || !complete) {
        while (partQuery_.Remove(key)) {}
        AddGroupParts(key, run);
        CCatalogContent want;
        want.key = key;
        if (contentQuery_.Find(kFieldKey, want, 1)) {
          want.fileCount = sum;
          contentQuery_.Update(kContentFileCount, want);
        }
      }
    }
    // The groups of the run are used up. For a run of 3 this adds 2 and the loop's own step the
    // third.
    i += run.size() - 1;
  }

  // 3. New contents, unless a name cannot be kept.
  std::string refused;
  for (const std::vector<const QvnFileGroup*>& run : queued) {
    const QvnFileGroup& g = *run.front();
    std::string refusal;
    for (const QvnFileGroup* r : run)
      for (const std::string& file : r->files)
        if (refusal.empty()) {
          const std::string path = DiskFolder(r->tag) + "\\" + file;
          // A '\\' in the name is a separator in the system's paths.
          refusal = file.find('\\') == std::string::npos ? FilingRefusal(path) : kUnusableName + path;
        }
    if (!refusal.empty()) {
      refused += (refused.empty() ? "" : "\n") + refusal;
      continue;
    }
    CCatalogContent content;
    // Name and write time are the defaults; for a video a readable ".EPG" file replaces title and
    // dates below.
    content.title = content.fileName = g.name;
    content.fileCount = g.count;
    content.start = content.end = CatalogDate::FromUnix(g.writeTime);
    if (type_ == kCatalogVideo) {
      std::string epg = SideFile(DiskFolder(g.tag) + "\\" + g.name, ".EPG");
      MtvEpgInfo2 info{};
      if (plat::fs::Exists(epg) && MTMKMTV_ReadEpgFile2(plat::Utf8ToCp932(epg).c_str(), &info) == 1) {
        // The title may fill its array without a closing zero, so its length is bounded by the
        // array's size.
        content.title =
            plat::Cp932ToUtf8(std::string_view(info.info.title, strnlen(info.info.title, sizeof info.info.title)));
        content.channel = info.info.channel;
        content.start = EpgDate(info.info.startTime);
        content.end = EpgDate(info.info.endTime);
      }
    }
    std::int32_t key = AddContentRecords(std::move(content), {});
    if (key < 0) continue;
    AddGroupParts(key, run);
    // The content was filed with the first group's count. For a longer run the total is stored
    // afterwards: counts of 2, 2 and 1 give 5.
    if (run.size() > 1) {
      int sum = 0;
      for (const QvnFileGroup* r : run) sum += r->count;
      CCatalogContent want;
      want.key = key;
      if (contentQuery_.Find(kFieldKey, want, 1)) {
        want.fileCount = sum;
        contentQuery_.Update(kContentFileCount, want);
      }
    }
    nodeQuery_.AddContentNode(folder.name, key);
  }
  if (!refused.empty()) ShowError(refused);
  return true;
}

// Files go first, records last, and the records go only when every part's file is gone or noted.
// After -1 the content is still listed and can be tried again: files already deleted then count as
// kGone and do not stop it.
int CLibraryCatalog::DeleteContent(std::int32_t key, bool deleteFiles) {
  if (deleteFiles) {
    CCatalogContent content;
    bool haveContent = GetContent(key, &content, 1);
    bool switched = false, allGone = true;
    // Noted instead of deleted while a removal waits for its save (RemoveAndSave); then only
    // the files of a content that goes are taken.
    std::vector<std::string> taken;
    // `mustGo` marks the recording itself, whose failure keeps the content. Results for side files
    // and thumbnails are ignored by the callers below.
    const auto take = [&](const std::string& path, bool mustGo) {
      if (!deferred_) return mustGo ? plat::fs::DeleteFile(path) : DeleteIfPresent(path);
      if (mustGo && plat::fs::IsDirectory(path)) return false;  // it would stay
      taken.push_back(path);
      return true;
    };
    CatalogPartInfo part;
    // Mode 1 takes the first part, mode 0 the following ones. Nothing in the body may move
    // partQuery_, or parts would be skipped or met twice.
    for (int mode = 1; GetContentPart(key, &part, mode); mode = 0) {
      if (part.mediaName == "DVD-RAMチェンジャ" && !switched) {
        MNDVDChangerSetFolderMode(1);
        switched = true;
      }
      std::string path;
      Filed filed = FindFiledFile(part.folder, part.fileName, &path);
      if (filed == Filed::kUnknown || (filed == Filed::kFound && !take(path, true))) {
        allGone = false;  // its side files and thumbnail stay with it
        continue;
      }
      // Without a file there is no host path, so the filed name serves to find side files left
      // behind. A found file gives them its spelling on disk instead.
      if (filed == Filed::kGone) path = part.folder + "\\" + part.fileName;
      if (path.size() > 4) {
        // Here ".BMK" is added to the full name: "a_qvn" has "a_qvn.BMK". For a video the
        // extension is replaced: "show.mpg" has "show.BMK", "show.MTV" and "show.EPG".
        if (path.ends_with("_qvn")) {
          take(path + ".BMK", false);
        } else if (EndsWithNoCase(path, "mpg") && type_ == kCatalogVideo) {
          for (const char* side : {".BMK", ".MTV", ".EPG"}) take(SideFile(path, side), false);
        }
      }
      // The thumbnail cache lies where it was written: the content's thumbnail folder.
      std::string thumbFolder =
          haveContent && !content.thumbnailFolder.empty() ? content.thumbnailFolder : GenreFolder();
      // The key in the name keeps contents with equal file names apart: "show.mpg" with key 12 has
      // "show_12.dat".
      std::size_t dot = part.fileName.rfind('.');
      std::string stem = dot == std::string::npos ? part.fileName : part.fileName.substr(0, dot);
      take(thumbFolder + "\\" + stem + "_" + std::to_string(key) + ".dat", false);
    }
    if (!allGone) return -1;
    if (deferred_) deferred_->insert(deferred_->end(), taken.begin(), taken.end());
  }
  nodeQuery_.RemoveByContentKey(key);
  contentQuery_.Remove(key);
  textQuery_.Remove(key);
  while (partQuery_.Remove(key)) {}
  return 1;
}

// Full copies of all six tables, so later removals do not reach them.
CLibraryCatalog::Tables CLibraryCatalog::KeepTables() const {
  return {changers_, nodes_, disks_, contents_, texts_, parts_};
}

void CLibraryCatalog::PutBack(Tables tables) {
  changers_ = std::move(tables.changers);
  nodes_ = std::move(tables.nodes);
  disks_ = std::move(tables.disks);
  contents_ = std::move(tables.contents);
  texts_ = std::move(tables.texts);
  parts_ = std::move(tables.parts);
  // The queries may still hold positions from before the tables were replaced, so each one starts
  // over.
  changerQuery_.Rewind();
  contentQuery_.Rewind();
  textQuery_.Rewind();
  partQuery_.Rewind();
  diskQuery_.Rewind();
  nodeQuery_.Rewind();
}

CLibraryCatalog::SavedRemoval CLibraryCatalog::RemoveAndSave(const std::function<void()>& removal) {
  // The copy must be taken before `removal` runs, as it is the only way back when the save fails.
  Tables kept = KeepTables();
  std::vector<std::string> files;
  // While this is set, DeleteContent adds paths to `files` instead of deleting. It points to a
  // local list, so it is cleared before the save and before any return.
  deferred_ = &files;
  removal();
  deferred_ = nullptr;
  SavedRemoval result;
  // On failure the records return and no noted file has been touched, so catalogue and disk still
  // agree.
  if (!Save()) {
    PutBack(std::move(kept));
    return result;
  }
  result.saved = true;
  // Now the saved catalogue no longer names these files. One that is already absent counts as
  // deleted; the others that remain are counted, side files included.
  for (const std::string& file : files)
    if (!DeleteIfPresent(file)) ++result.filesStayed;
  return result;
}

}  // namespace catalogue
