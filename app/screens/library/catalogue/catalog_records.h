// The media catalogue's records: the tree of nodes, the registered folders and discs, the
// DVD-RAM changers, and the contents with their texts and files. Texts are UTF-8 in memory
// and CP932 in the catalogue file; their limits count CP932 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace catalogue {

// Catalogue types (`CatalogType`): one catalogue per genre.
enum CatalogType : std::int32_t {
  kCatalogVideo = 0,  // recordings, "video.dat"
  kCatalogMovie = 1,  // "movie.dat"
  kCatalogImage = 2,  // "image.dat"
  kCatalogAudio = 3,  // "audio.dat"
  kCatalogLinks = 6,
};

// Node kinds (`CatalogNodeKind`).
enum CatalogNodeKind : std::int32_t {
  kNodeRoot = 1,
  kNodeDrive = 2,
  kNodeDisk = 3,
  kNodeChanger = 4,
  kNodeNetwork = 5,
  kNodeContent = 101,
};

// The changer key of a disk that belongs to no changer. Changer keys are always above it.
constexpr std::int32_t kNoChanger = 1;

// A date-time as the other platform's OLE date keeps it: days since 1899-12-30 and a
// status; two dates are equal when value and status are.
struct CatalogDate {
  enum Status : std::int32_t { kValid = 0, kInvalid = 1, kNull = 2 };
  double value = 0;
  Status status = kValid;

  static CatalogDate FromUnix(std::int64_t unixSeconds);  // local time
  static CatalogDate FromParts(int year, int month, int day, int hour, int minute, int second);
  static CatalogDate Invalid() { return {0, kInvalid}; }
  bool operator==(const CatalogDate&) const = default;
};

struct CCatalogChanger {
  std::int32_t key = 0;
  std::string root;  // "E:"
  std::string name;
};

struct CCatalogNode {
  std::int32_t id = 0;
  std::int32_t parentId = 0;
  std::string name;  // the path: "/", "/ローカルディスク/Pictures"; empty for contents
  std::int32_t contentKey = -1;
  std::int32_t diskKey = -1;
  std::int32_t attribute = -1;
  std::int32_t kind = 0;
};

struct CCatalogDisk {
  std::int32_t key = 0;
  std::string folder;
  std::string mediaName;
  std::string displayName;
  std::int32_t changerKey = kNoChanger;
  std::int32_t slot = 0;  // 16-bit
  std::int32_t serial = 0;
};

struct CCatalogContent {
  std::int32_t key = 0;
  std::string title;
  std::string fileName;
  std::int32_t fileCount = 0;  // 16-bit
  std::string thumbnailFolder;
  CatalogDate start;
  CatalogDate end;
  std::int32_t channel = 0;  // 16-bit
  std::int32_t genre = 0;    // 16-bit
  std::int32_t renewalMark = 0;
  std::int32_t renewalGroup = 0;
  std::int32_t expiryDays = 0;
  std::int32_t unwatched = 0;
  double resume = 0;
};

struct CCatalogContentText {
  std::int32_t key = 0;
  std::string first;
  std::string second;
  std::string third;
};

struct CCatalogContentPart {
  std::int32_t key = 0;
  std::string fileName;
  std::int32_t diskKey = 0;
  std::string folder;
};

// One place of a folder or of a content's file, as the folder and content operations hand
// them out.
struct CCatalogFileLocation {
  std::string mediaName;
  std::int32_t serial = 0;
  std::string displayName;
  std::string folder;
  std::string fileName;  // empty for a folder
  std::int32_t diskKey = 0;
};

// The media names of the drive kinds ("ローカルディスク" ...), "" for none.
std::string MediaNameOfDriveKind(int driveKind);

// A text cut to at most `maxBytes` CP932 bytes, never inside a character.
std::string CutText(std::string_view utf8, std::size_t maxBytes);
inline std::int32_t As16(std::int32_t v) { return static_cast<std::int16_t>(v); }

}  // namespace catalogue
