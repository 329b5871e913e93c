#include "app/screens/library/home/import/photo_catalog.h"

#include "app/common/settings/settings_readers.h"
#include "platform/fs/paths.h"

namespace home {

// The catalogue answers 1 for a filed name and -1 for any other.
bool CPhotoCatalog::IsImageRegistered(const std::string& fileName) { return images_.IsFileRegistered(fileName) == 1; }

bool CPhotoCatalog::RegisterImportedPhoto(const catalogue::CNewContentRequest& request, const std::string& category) {
  if (request.files.empty()) return false;
  const std::string& path = request.files.front();
  const std::string folder = plat::fs::FolderOf(path);
  // The date folder is the category; its drive is registered with it when the library has none.
  std::string driveName, folderName;
  int driveKind = 0;
  std::int32_t node = images_.LocateFolder(folder, &driveName, &folderName, &driveKind);
  if (node == -2) {
    driveName = "ディスク";
    if (images_.AddDriveNode(folder, driveName) < 0) return false;
    node = -3;
  }
  if (node < 0 && node != -1) {
    std::string name = category;
    for (int n = 1; n < 100; ++n) {
      node = images_.AddFolder(folder, driveName, name);
      if (node != -2) break;
      name = category + "(" + std::to_string(n) + ")";
    }
  }
  if (node < 0) return false;
  catalogue::CCatalogContent content;
  content.title = request.title;
  content.fileName = plat::fs::FileNameOf(path);
  content.fileCount = 1;
  content.thumbnailFolder = request.thumbnailFolder;
  content.start = request.start;
  content.end = request.end;
  content.unwatched = 1;
  if (images_.RegisterContent(request.files, content, catalogue::CCatalogContentText{}, node) < 0) return false;
  return images_.Save();
}

std::string CPhotoCatalog::ImportFolder() {
  std::string folder;
  settings::GetWorkFolder(folder);
  return folder;
}

}  // namespace home
