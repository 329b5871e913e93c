// The catalogue object: its folders, opening (with damage handling and the default
// catalogue) and saving.
#include "app/screens/library/catalogue/library_catalog.h"

#include <algorithm>
#include <cstring>

#include "app/common/settings/settings_readers.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/sync/mutex.h"

namespace catalogue {

CLibraryCatalog::CLibraryCatalog() = default;
CLibraryCatalog::~CLibraryCatalog() = default;

void CLibraryCatalog::SetFolders(std::string workFolder, std::string programFolder) {
  workFolder_ = std::move(workFolder);
  programFolder_ = std::move(programFolder);
  foldersSet_ = true;
}

std::string CLibraryCatalog::GenreFolder() const {
  const char* leaf = nullptr;
  switch (type_) {
    case kCatalogVideo: leaf = "\\video"; break;
    case kCatalogMovie: leaf = "\\movie"; break;
    case kCatalogImage: leaf = "\\image"; break;
    case kCatalogAudio: leaf = "\\audio"; break;
    case kCatalogLinks: leaf = "\\links"; break;
    default: return "";
  }
  return workFolder_ + leaf;
}

void CLibraryCatalog::ShowError(const std::string& text) {
  if (ui_ != nullptr) ui_->ShowError(text);
}

int CLibraryCatalog::Ask(const std::string& text, CatalogButtons buttons) {
  return ui_ != nullptr ? ui_->Ask(text, buttons) : kAnswerCancel;
}

std::string CLibraryCatalog::FilingRefusal(const std::string& path) {
  if (path.find_first_of("\r\n") != std::string::npos) return "名前に改行を含むため登録できません.\n" + path;
  // The name as it will be read back from the file must find the same entry.
  std::string readBack = plat::Cp932ToUtf8(plat::Utf8ToCp932(path));
  if (readBack == path) return "";
  std::string host = plat::fs::ToHostPath(path);
  if (host.empty() || plat::fs::ToHostPath(readBack) != host)
    return kUnusableName + path;
  return "";
}

void CLibraryCatalog::Clear() {
  changers_.clear();
  nodes_.clear();
  disks_.clear();
  contents_.clear();
  texts_.clear();
  parts_.clear();
}

namespace {

// A save writes the file in pieces of about this size.
constexpr std::size_t kSavePieceBytes = 256 * 1024;

// A free name beside the file for keeping a damaged copy.
std::string AsideName(const std::string& path) {
  std::string base = path + ".damaged";
  std::string name = base;
  for (int n = 1; plat::fs::Exists(name) && n < 1000; ++n) name = base + "." + std::to_string(n);
  return name;
}

// The stamp of a file's bytes (nothing for a missing file): a save checks that the file is
// still the one this catalogue read or wrote last. Taken piece by piece as a save writes,
// eight bytes a step: a catalogue of 20,000 contents is some megabytes.
class StampMaker {
 public:
  void Add(std::string_view bytes) {
    size_ += bytes.size();
    if (held_ > 0) {
      const std::size_t n = std::min(bytes.size(), 8 - held_);
      std::memcpy(word_ + held_, bytes.data(), n);
      held_ += n;
      bytes.remove_prefix(n);
      if (held_ < 8) return;
      Mix(word_);
      held_ = 0;
    }
    for (; bytes.size() >= 8; bytes.remove_prefix(8)) Mix(bytes.data());
    if (!bytes.empty()) std::memcpy(word_, bytes.data(), held_ = bytes.size());
  }
  std::uint64_t Value() const {
    StampMaker last = *this;
    std::memset(last.word_ + held_, 0, 8 - held_);
    last.Mix(last.word_);
    last.h_ ^= size_ * 0x9E3779B97F4A7C15ULL;
    return last.h_ ^ (last.h_ >> 29);
  }

 private:
  void Mix(const char* eight) {
    std::uint64_t w;
    std::memcpy(&w, eight, 8);
    h_ ^= w * 0xFF51AFD7ED558CCDULL;
    h_ = ((h_ << 31) | (h_ >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  }

  std::uint64_t h_ = 0x9E3779B97F4A7C15ULL;
  std::uint64_t size_ = 0;
  char word_[8] = {};
  std::size_t held_ = 0;  // bytes of `word_` waiting for a whole word
};

std::optional<std::uint64_t> Stamp(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  StampMaker stamp;
  stamp.Add(*bytes);
  return stamp.Value();
}

// Saves of one catalogue file by this user's processes, one at a time.
class SaveLock {
 public:
  explicit SaveLock(const std::string& path) {
    std::string host = plat::fs::ToHostPath(path);
    char name[64];
    std::snprintf(name, sizeof name, "Local\\TarvoCatalog-%016zx", std::hash<std::string>{}(host.empty() ? path : host));
    mutex_ = plat::CreateMutex(FALSE, name);
    if (mutex_ == nullptr) return;
    // A holder that never lets go (a hung process) is not waited for without end.
    DWORD wait = plat::WaitForSingleObject(mutex_, 30000);
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  ~SaveLock() {
    if (held_) plat::ReleaseMutex(mutex_);
    if (mutex_ != nullptr) plat::CloseHandle(mutex_);
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  bool held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

}  // namespace

bool CLibraryCatalog::Open(const std::string& path, std::int32_t type) {
  if (!foldersSet_) {
    std::string work, program;
    settings::GetWorkFolder(work);
    settings::GetProgramFolder(program);
    SetFolders(std::move(work), std::move(program));
  }
  Clear();
  path_ = path;
  type_ = type;
  open_ = false;
  keptAside_.clear();
  {
    // Not the temporary of a save running now in another process.
    SaveLock lock(path);
    if (lock.held()) plat::fs::RemoveStaleTemporaries(path);
  }
  std::optional<std::string> bytes = plat::fs::ReadFile(path);
  stamp_ = Stamp(bytes);
  int result = 1;
  if (!bytes) {
    if (plat::fs::Exists(path)) result = -1;  // there but unreadable: never replace it unseen
  } else {
    result = ReadCatalogText(*this, *bytes);
  }
  if (result == 0) {
    Clear();
    return false;
  }
  if (result < 0) {
    Clear();
    std::string aside = AsideName(path);
    if (!plat::fs::MoveFile(path, aside)) {
      ShowError("登録情報ファイルを読み込めませんでした.\n" + path);
      return false;
    }
    stamp_.reset();
    keptAside_ = aside;
    ShowError("登録情報ファイルが壊れていたため, 新しく作成しました.\n元のファイルは次の名前で残しました.\n" + aside);
  }
  if (result == 2) {
    // The tree was mended; the file as it was stays beside it.
    std::string aside = AsideName(path);
    std::string kept;
    if (plat::fs::CopyFile(path, aside, true)) {
      keptAside_ = aside;
      kept = "\n元のファイルは次の名前で残しました.\n" + aside;
    }
    ShowError("登録情報ファイルのフォルダ構成が壊れていたため, 修復しました." + kept);
  }
  if (!bytes || result < 0) BuildDefault();
  open_ = true;
  return true;
}

bool CLibraryCatalog::Save() {
  // The format cannot hold a table whose last id is below 2: such a file would not open.
  if (!open_ || nodes_.empty() || nodes_.back().id < 2) return false;
  SaveLock lock(path_);
  // Another process that saved since this catalogue was read would lose its changes.
  const std::optional<std::string> onDisk = lock.held() ? plat::fs::ReadFile(path_) : std::nullopt;
  if (!lock.held() || Stamp(onDisk) != stamp_) {
    ShowError("登録情報ファイルが他のプログラムによって更新されたため, 保存できませんでした.\n" + path_);
    return false;
  }
  plat::fs::RemoveStaleTemporaries(path_);
  // The text is made a piece at a time and each piece written as it is made: a small buffer
  // used again and again instead of fresh memory for the whole file.
  CatalogTextMaker maker(*this);
  std::string piece;
  piece.reserve(kSavePieceBytes + 4096);
  StampMaker stamp;
  const std::string_view disk = onDisk ? std::string_view(*onDisk) : std::string_view();
  // The library saves when it closes, changed or not: a file that holds these bytes already
  // stays as it is. While the text matches the file on disk nothing is written.
  std::size_t same = 0;
  bool more = maker.Next(piece, kSavePieceBytes);
  while (onDisk && more && disk.substr(same, piece.size()) == piece) {
    stamp.Add(piece);
    same += piece.size();
    piece.clear();
    more = maker.Next(piece, kSavePieceBytes);
  }
  if (onDisk && !more && same == disk.size()) return true;
  const bool written = plat::fs::WriteFileAtomicInPieces(path_, [&](const plat::fs::PieceWriter& write) {
    if (!write(disk.substr(0, same))) return false;  // the part that matched, as it was
    for (; more; piece.clear(), more = maker.Next(piece, kSavePieceBytes)) {
      stamp.Add(piece);
      if (!write(piece)) return false;
    }
    return true;
  });
  if (!written) return false;
  stamp_ = stamp.Value();
  return true;
}

bool CLibraryCatalog::Close() {
  bool saved = open_ ? Save() : true;
  Clear();
  open_ = false;
  return saved;
}

void CLibraryCatalog::BuildDefault() {
  nodes_.push_back({1, 0, "/", -1, -1, -1, kNodeRoot});
  nodes_.push_back({2, 1, "/ローカルディスク", -1, -12, -1, kNodeDrive});
  std::vector<const char*> patterns;
  const char* folderName = nullptr;
  if (type_ == kCatalogImage) {
    patterns = {"*.jpeg", "*.jpg"};
    folderName = "スライドショー";
  } else if (type_ == kCatalogAudio) {
    patterns = {"*.wav", "*.wma", "*.mp3"};
    folderName = "サンプル音楽";
  } else {
    return;
  }
  std::string folder = programFolder_ + "\\Slide";
  if (!folder.empty() && folder[0] == '/') folder = plat::fs::ToSystemPath(plat::fs::ToHostPath(folder));
  if (!plat::fs::IsAbsoluteSystemPath(folder) || folder[0] == '/') return;  // on no drive
  std::vector<plat::fs::FindEntry> found;
  int count = 0;
  for (const char* p : patterns) count += ScanFolderFiles(p, folder, found);
  if (count == 0) return;
  std::int32_t id = AddFolder(folder, "ローカルディスク", folderName);
  if (id < 0) return;
  for (const CCatalogFileLocation& location : GetFolderDisks(id)) {
    std::vector<QvnFileGroup> groups;
    for (const char* p : patterns) BuildQvnFileGroups(p, location.folder, location.diskKey, groups);
    SyncFolder(id, {location.diskKey}, groups);
    FreeQvnFileGroups(groups);
  }
}

}  // namespace catalogue
