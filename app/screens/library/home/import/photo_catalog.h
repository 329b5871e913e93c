// The import's way into the still-image catalogue the library has open: the catalogue's own
// look-up and filing calls (the category is the date folder the copy lies in).
#pragma once

#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/home/import/photo_import.h"

namespace home {

class CPhotoCatalog : public IPhotoCatalog {
 public:
  explicit CPhotoCatalog(catalogue::CLibraryCatalog& images) : images_(images) {}
  bool IsImageRegistered(const std::string& fileName) override;
  bool RegisterImportedPhoto(const catalogue::CNewContentRequest& request, const std::string& category) override;
  std::string ImportFolder() override;

 private:
  catalogue::CLibraryCatalog& images_;
};

}  // namespace home
