// The content walk: every content of a genre's catalogue, folder by folder in catalogue
// order. The walk's position lives in the caller's record only, so several walks (the
// library, the main view, background music) run side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"

struct CLibItemInfo {
  std::vector<std::string> folders;  // still to walk; the first is the one being walked
  std::int32_t genre = 0;
  std::int32_t nodeId = -1;  // of the content found last
  std::int32_t parentId = -1;
  std::int32_t key = -1;
  std::string folderPath;  // the folder node being walked
  std::string filePath;
  std::string title;
  std::string thumbnailPath;  // empty when the content has no thumbnail folder
  catalogue::CatalogDate start;
  catalogue::CatalogDate end;
  std::int32_t channel = 0;
  std::string fileFolder;
  std::int32_t unwatched = 0;
  std::int32_t expiryDays = 0;
};

namespace libview {

// TRUE: `item` describes the first content of the catalogue. A record filled earlier starts
// afresh.
bool FindFirstContentFile(catalogue::CLibraryCatalog* catalog, int genre, CLibItemInfo* item);
// TRUE: `item` describes the content after the one it described. When that one was deleted
// meanwhile, the rest of its folder is passed over.
bool FindNextContentFile(catalogue::CLibraryCatalog* catalog, CLibItemInfo* item);

}  // namespace libview
