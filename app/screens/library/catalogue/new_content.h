// Filing a finished recording in the recordings catalogue: the category of its folder
// (made when missing), the content with its files, and its ".MTV"/".EPG" side files.
#pragma once

#include <cstdint>

#include "app/screens/library/catalogue/library_catalog.h"
#include "app/screens/library/catalogue/media_lib.h"

namespace catalogue {

// What IMediaLib::RegistoryNewContent does without the library windows: the new content's
// key, or -1 when nothing was filed (no file, a path without a folder, a folder or drive
// that could not be registered). Earlier watched recordings of the same series are deleted
// with their files first, the catalogue saved without them before their files go (one that
// cannot be saved keeps them all). Files stay where they are on any failure.
std::int32_t FileNewContent(CLibraryCatalog& recordings, const CNewContentRequest& request);

}  // namespace catalogue
