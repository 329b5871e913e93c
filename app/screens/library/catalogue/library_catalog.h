// CLibraryCatalog: one genre's catalogue of the media library: its record tables, the
// query objects over them, the operations on contents, drives and folders, and its file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/catalog_queries.h"
#include "app/screens/library/catalogue/catalog_records.h"
#include "app/common/discs/disc_checks.h"

namespace catalogue {

// Message-box answers and button sets of the catalogue's questions.
enum CatalogAnswer { kAnswerCancel = 2, kAnswerRetry = 4, kAnswerYes = 6, kAnswerNo = 7 };
enum CatalogButtons { kButtonsRetryCancel, kButtonsYesNoCancel };

// What the catalogue tells or asks its user; the library windows implement it. Without
// one, errors are dropped and every question is answered Cancel.
class ICatalogUi {
 public:
  virtual ~ICatalogUi() = default;
  virtual void ShowError(const std::string& text) = 0;
  // A warning question with the given buttons; the answer.
  virtual int Ask(const std::string& text, CatalogButtons buttons) = 0;
};

// The part of a content and the disk (and changer) it lies on.
struct CatalogPartInfo {
  std::string fileName;
  std::string partFolder;  // the part record's folder
  std::int32_t diskKey = 0;
  std::string folder;  // the disk record's folder
  std::string mediaName;
  std::string displayName;
  std::int32_t changerKey = kNoChanger;
  std::int32_t slot = 0;
  std::int32_t serial = 0;
  std::string changerRoot;
  std::string changerName;
};

class CLibraryCatalog;
std::string WriteCatalogText(const CLibraryCatalog& catalog);
int ReadCatalogText(CLibraryCatalog& catalog, const std::string& bytes);

class CLibraryCatalog {
 public:
  CLibraryCatalog();
  ~CLibraryCatalog();
  CLibraryCatalog(const CLibraryCatalog&) = delete;
  CLibraryCatalog& operator=(const CLibraryCatalog&) = delete;

  // Folders the catalogue uses (thumbnails below the work folder, the sample "Slide" folder
  // below the program folder); by default the settings' answers. Set before Open.
  void SetFolders(std::string workFolder, std::string programFolder);
  void SetUi(ICatalogUi* ui) { ui_ = ui; }

  // --- File (loading and saving) -------------------------------------------------------
  // TRUE when ready: read from the file, or the default catalogue for a missing file. A
  // damaged file is first renamed aside (and the user told); a file whose tree had to be
  // mended is read and a copy of it kept aside (the user told). FALSE, with empty tables,
  // when the file's last-id line is below 2; such a catalogue is never saved. Temporaries
  // of saves killed part-way are deleted.
  bool Open(const std::string& path, std::int32_t type);
  // Writes through a temporary file; false (the old file kept) when any step fails or
  // the last node's id is below 2 (a file that could not be opened again). Saves of one
  // file take turns; a file that another process saved since this one read or wrote it is
  // kept, the user told and false answered: its changes are never overwritten unseen.
  bool Save();
  // Saves (unless the open failed) and empties the tables.
  bool Close();
  // The path a damaged or mended file was kept as by the last Open, or "".
  const std::string& DamagedFileKeptAs() const { return keptAside_; }

  // The record tables as they stand, to put back when a change cannot be saved: a change
  // that deletes or moves files must reach the file before the files go.
  struct Tables {
    std::vector<CCatalogChanger> changers;
    std::vector<CCatalogNode> nodes;
    std::vector<CCatalogDisk> disks;
    std::vector<CCatalogContent> contents;
    std::vector<CCatalogContentText> texts;
    std::vector<CCatalogContentPart> parts;
  };
  Tables KeepTables() const;
  // The tables as kept; every query starts afresh.
  void PutBack(Tables tables);

  // --- Tables and their queries ------------------------------------------------------------
  std::int32_t Type() const { return type_; }
  const std::string& Path() const { return path_; }
  std::string GenreFolder() const;
  CCatalogChangerQuery& ChangerQuery() { return changerQuery_; }
  CCatalogContentQuery& ContentQuery() { return contentQuery_; }
  CCatalogTextQuery& TextQuery() { return textQuery_; }
  CCatalogPartQuery& PartQuery() { return partQuery_; }
  CCatalogDiskQuery& DiskQuery() { return diskQuery_; }
  CCatalogQuery& NodeQuery() { return nodeQuery_; }
  const std::vector<CCatalogNode>& Nodes() const { return nodes_; }
  const std::vector<CCatalogDisk>& Disks() const { return disks_; }
  const std::vector<CCatalogChanger>& Changers() const { return changers_; }
  const std::vector<CCatalogContent>& Contents() const { return contents_; }
  const std::vector<CCatalogContentText>& Texts() const { return texts_; }
  const std::vector<CCatalogContentPart>& Parts() const { return parts_; }

  // --- Contents ----------------------------------------------------------------------------
  std::int32_t AddContentRecords(CCatalogContent content, const CCatalogContentText& texts);
  // Files a content with its first file-count files below a folder (or changer) node; -1,
  // nothing filed and the user told, when a file's name cannot be kept (see AddFolder).
  std::int32_t RegisterContent(const std::vector<std::string>& filePaths, CCatalogContent content,
                               const CCatalogContentText& texts, std::int32_t folderNodeId);
  std::int32_t AddContentNode(std::int32_t folderNodeId, std::int32_t contentKey);
  bool GetContent(std::int32_t key, CCatalogContent* out, int mode);
  bool GetContentText(std::int32_t key, CCatalogContentText* out, int mode);
  bool GetContentPart(std::int32_t key, CatalogPartInfo* out, int mode);
  // Every file of the content (up to its file count).
  std::vector<CCatalogFileLocation> GetContentFiles(std::int32_t key);
  int SetContentTitle(std::int32_t key, const std::string& title);
  int SetContentFileName(std::int32_t key, const std::string& fileName);
  int IsFileRegistered(const std::string& fileName);
  // Reconciles a registered folder with the file groups found in it. A content whose name
  // the scan finds in another spelling with the same CP932 form stays; a new file whose
  // name cannot be kept is not filed (the user told).
  bool SyncFolder(std::int32_t folderNodeId, const std::vector<std::int32_t>& diskKeys,
                  const std::vector<QvnFileGroup>& groups);
  // Removes a content; with `deleteFiles`, first its files, side files and thumbnail. -1,
  // the content kept, when a file of it stays on disk or may stay (its name cannot be
  // resolved: a drive not ready, a name that lost characters in CP932).
  int DeleteContent(std::int32_t key, bool deleteFiles);
  // Runs a removal (DeleteContent or DeleteFolder, with files or not) and saves, so that
  // the saved catalogue never names a file that is gone: the files the removal takes are
  // only noted, and deleted once the save has succeeded. A failed save puts every record
  // back and deletes nothing (`saved` false); `filesStayed` counts files that could not be
  // deleted after the save.
  struct SavedRemoval {
    bool saved = false;
    int filesStayed = 0;
  };
  SavedRemoval RemoveAndSave(const std::function<void()>& removal);

  // --- Drives, folders and the changer -------------------------------------------------------
  std::int32_t AddDriveNode(const std::string& path, const std::string& driveName);
  // -1, the user told, when the folder's path cannot be kept: the catalogue file holds
  // names in CP932 and a line per text, so a name with a line break, or one whose CP932
  // form does not lead back to the same entry ("café", but not "〜"), is refused.
  std::int32_t AddFolder(const std::string& path, const std::string& driveName, const std::string& folderName);
  std::int32_t AddDiskNode(std::int32_t parentNodeId, std::int32_t kind, const std::string& mediaName,
                           const std::string& name, std::int32_t serial, const std::string& folder);
  std::int32_t AddDiskRecords(std::int32_t kind, const std::string& mediaName, const std::string& name,
                              std::int32_t serial, const std::string& folder);
  std::int32_t LocateFolder(const std::string& path, std::string* driveName, std::string* folderName, int* driveKind);
  int RenameFolder(std::int32_t nodeId, const std::string& newName);
  // With `deleteFiles`, -1 when a file stays: its content, and the folders above it, stay.
  int DeleteFolder(std::int32_t nodeId, bool deleteFiles);
  int RemoveDiskRecord(std::int32_t kind, std::int32_t key);
  std::vector<CCatalogFileLocation> GetFolderDisks(std::int32_t nodeId);
  bool CheckFolderMedia(std::int32_t nodeId, bool writeCheck, bool showMessages, bool allowContinue);

 private:
  friend class CatalogTextMaker;
  friend std::string WriteCatalogText(const CLibraryCatalog& catalog);
  friend int ReadCatalogText(CLibraryCatalog& catalog, const std::string& bytes);
  void Clear();
  void BuildDefault();
  void ShowError(const std::string& text);
  int Ask(const std::string& text, CatalogButtons buttons);
  void AddGroupParts(std::int32_t key, const std::vector<const QvnFileGroup*>& run);
  // The folder of the first disk record with the key, or "".
  std::string DiskFolder(std::int32_t diskKey) const;
  // Why a file or folder at `path` cannot be filed, or "".
  static std::string FilingRefusal(const std::string& path);
  static constexpr const char* kUnusableName = "名前に使用できない文字を含むため登録できません.\n";

  std::vector<CCatalogChanger> changers_;
  std::vector<CCatalogNode> nodes_;
  std::vector<CCatalogDisk> disks_;
  std::vector<CCatalogContent> contents_;
  std::vector<CCatalogContentText> texts_;
  std::vector<CCatalogContentPart> parts_;
  CCatalogChangerQuery changerQuery_{&changers_};
  CCatalogContentQuery contentQuery_{&contents_};
  CCatalogTextQuery textQuery_{&texts_};
  CCatalogPartQuery partQuery_{&parts_};
  CCatalogDiskQuery diskQuery_{&disks_};
  CCatalogQuery nodeQuery_{&nodes_};
  std::string path_;
  std::int32_t type_ = -1;
  bool open_ = false;
  std::string keptAside_;
  std::optional<std::uint64_t> stamp_;  // the file as last read or written (none: missing)
  std::string workFolder_;
  std::string programFolder_;
  bool foldersSet_ = false;
  ICatalogUi* ui_ = nullptr;
  std::vector<std::string>* deferred_ = nullptr;  // files a removal takes once it is saved
};

// The catalogue file's text a run of nodes at a time, for a save that writes the file as
// the text is made instead of holding all of it. The catalogue must not change meanwhile.
class CatalogTextMaker {
 public:
  explicit CatalogTextMaker(const CLibraryCatalog& catalog);
  ~CatalogTextMaker();
  CatalogTextMaker(const CatalogTextMaker&) = delete;
  CatalogTextMaker& operator=(const CatalogTextMaker&) = delete;
  // Appends the next nodes' lines to `out` until `size` bytes or more were appended or the
  // text ends; false when nothing was left to append.
  bool Next(std::string& out, std::size_t size);

 private:
  struct Lookups;
  const CLibraryCatalog& c_;
  std::unique_ptr<Lookups> lookups_;
  std::size_t next_ = 0;  // the next node to write
  bool started_ = false;  // the version and last-id lines are written
};

// The catalogue file's text (CP932, LF) and its reader, for the catalogue, the tool and
// the fuzz target.
std::string WriteCatalogText(const CLibraryCatalog& catalog);
// 1 read, 2 read with nodes whose parent was missing or made a cycle moved below the root,
// 0 last id below 2, -1 damaged (the tables are to be emptied).
int ReadCatalogText(CLibraryCatalog& catalog, const std::string& bytes);

}  // namespace catalogue
