// Camera photo import: the pictures of a camera card (DCF layout: "DCIM\<100ABCDE>\<ABCD0001>.JPG")
// copied into the picture folder under a name made of their time stamp, sorted into a folder
// per month or day and filed in the still-image catalogue under a category of that name.
// The worker copies and checks files; every catalogue call runs on the UI thread through
// `PhotoImportUi`, and an original is deleted only after its copy is flushed, verified and
// filed. What an import killed part-way left under a picture's name (never filed: a copy
// cut short, an empty file, a whole copy) is cleared by the next import of that picture.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/library/actions/photo_import.h"
#include "app/screens/library/catalogue/media_lib.h"

namespace home {

struct PhotoImportSettings {
  std::string copyPath;   // "m_Pic_DcfCopyPath" (the shared data folder's "Image" when empty)
  bool perMonth = false;  // "m_Pic_YMFolder": a folder per month, else per day
  bool deleteOriginals = false;  // "m_Pic_DelOrg"
  static PhotoImportSettings Read();
};

struct ImportEntry {
  std::string source;
  std::int64_t time = 0;  // local last-write time, seconds
  std::string title;      // file name without extension
  std::string target;
  std::string category;
};

// Names made from a local time (broken down in the machine's zone).
std::string DateFolderName(std::int64_t time, bool perMonth);
std::string PhotoFileName(std::int64_t time, const std::string& title);
std::string PhotoCategoryName(std::int64_t time, bool perMonth);
using libactions::IsDcfFileName;
using libactions::IsDcfFolderName;

// What the import asks of the still-image catalogue; called on the UI thread only.
class IPhotoCatalog {
 public:
  virtual ~IPhotoCatalog() = default;
  virtual bool IsImageRegistered(const std::string& fileName) = 0;
  // Files the copy in the category; false when nothing was filed.
  virtual bool RegisterImportedPhoto(const catalogue::CNewContentRequest& request, const std::string& category) = 0;
  // The folder the library keeps its imported thumbnails under.
  virtual std::string ImportFolder() = 0;
};

// The card's pictures in time order (a later one after every earlier or equal one), without
// those the catalogue already holds. False when the card's volume cannot be read.
bool ScanCameraCard(const std::string& driveRoot, const PhotoImportSettings& settings, IPhotoCatalog& catalog,
                    std::vector<ImportEntry>& entries);

// The worker's side: runs on its thread, reaches the UI only through these.
struct PhotoImportUi {
  // Runs `call` on the UI thread and answers its result (the worker waits).
  std::function<bool(std::function<bool()> call)> onUi;
  // A message for the user (posted; the worker goes on).
  std::function<void(const std::string& text)> tell;
  // Copies a file without overwriting (tests make it fail).
  std::function<bool(const std::string& from, const std::string& to)> copy;
  // One more picture imported (the count is in the progress; posted, the worker goes on).
  std::function<void()> stepped;
};

struct PhotoImportProgress {
  std::atomic<int> imported{0};
  std::atomic<int> total{0};
};

// Imports `entries` in order; the number imported.
int ImportPhotos(const std::vector<ImportEntry>& entries, const PhotoImportSettings& settings, IPhotoCatalog& catalog,
                 PhotoImportUi& ui, PhotoImportProgress& progress, const std::atomic<bool>& stop);

}  // namespace home
