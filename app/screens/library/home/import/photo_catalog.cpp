#include "app/screens/library/home/import/photo_catalog.h"

#include "app/common/settings/settings_readers.h"
#include "app/screens/library/actions/photo_import.h"

namespace home {

// The library's own look-up and filing, so an import files exactly as the library does.
bool CPhotoCatalog::IsImageRegistered(const std::string& fileName) {
  return libactions::IsImageRegistered(images_, fileName);
}

bool CPhotoCatalog::RegisterImportedPhoto(const catalogue::CNewContentRequest& request, const std::string& category) {
  return libactions::FilePhotoInCatalog(images_, request, category) > 0;
}

std::string CPhotoCatalog::ImportFolder() {
  std::string folder;
  settings::GetWorkFolder(folder);
  return folder;
}

}  // namespace home
