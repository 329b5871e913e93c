// The content walk: every content of a genre's catalogue, folder by folder in catalogue
// order. The walk's position lives in the caller's record only, so several walks (the
// library, the main view, background music) run side by side.
#pragma once

#include "app/screens/library/catalogue/lib_item_info.h"
#include "app/screens/library/catalogue/library_catalog.h"

namespace libview {

// TRUE: `item` describes the first content of the catalogue. A record filled earlier starts
// afresh.
bool FindFirstContentFile(catalogue::CLibraryCatalog* catalog, int genre, CLibItemInfo* item);
// TRUE: `item` describes the content after the one it described. When that one was deleted
// meanwhile, the rest of its folder is passed over.
bool FindNextContentFile(catalogue::CLibraryCatalog* catalog, CLibItemInfo* item);

}  // namespace libview
