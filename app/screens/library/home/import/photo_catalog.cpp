#include "app/screens/library/home/import/photo_catalog.h"

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/catalogue/new_content.h"

namespace home {

// The catalogue answers 1 for a filed name and -1 for any other.
bool CPhotoCatalog::IsImageRegistered(const std::string& fileName) { return images_.IsFileRegistered(fileName) == 1; }

bool CPhotoCatalog::RegisterImportedPhoto(const catalogue::CNewContentRequest& request, const std::string&) {
  const bool filed = catalogue::FileNewContent(images_, request) >= 0;
  return filed && images_.Save();
}

std::string CPhotoCatalog::ImportFolder() {
  std::string folder;
  settings::GetWorkFolder(folder);
  return folder;
}

}  // namespace home
