// Small helpers on the system's paths ("C:\Rec\a.mpg") and the filing of a folder as a
// category, shared by the library's commands.
#pragma once

#include <cstdint>
#include <string>

#include "app/screens/library/catalogue/library_catalog.h"

namespace libactions {

std::string FolderPart(const std::string& path);  // before the last '\', "" without one
std::string NamePart(const std::string& path);    // after the last '\'
bool EndsWithMpg(const std::string& path);        // without case
// A drive's root is "X:ルートフォルダ", any other folder its last part.
std::string CategoryNameOf(const std::string& folder);
// Files `folder` (on a drive already filed as `driveName`) as a category: named `first`
// when given, else after the folder; a name taken is retried as "<folder name>(1)", "(2)" ...
// The category id (its name in `name`), or negative when it could not be filed.
std::int32_t AddFolderCategory(catalogue::CLibraryCatalog& catalog, const std::string& folder,
                               const std::string& driveName, const std::string& first, std::string* name);

}  // namespace libactions
