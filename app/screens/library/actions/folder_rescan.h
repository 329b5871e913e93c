// Bringing a category's folder up to date with the files on its disks: the files of the
// genre's patterns in each location grouped, the groups of every location in one list, and
// the catalogue's folder reconciled with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"
#include "platform/ui/messages.h"

namespace libactions {

inline constexpr const char* kFolderUnknown = "フォルダの情報がありません. フォルダを登録しなおしてください.";

// The groups of a further location joined to those found so far: a DVD-VR recording's group
// ("..._qvn.mav") goes right after the last group of its name, which it continues (a
// recording split over several discs); any other group goes to the end.
void MergeLocationGroups(std::vector<QvnFileGroup>& groups, std::vector<QvnFileGroup> more);

// Rescans category `id`: its disc made present first (the user asked; a refusal ends it), a
// category without a location told over `parent`. False when nothing was scanned.
bool RescanCategoryFolder(HWND parent, catalogue::CLibraryCatalog& catalog, std::int32_t id,
                          const std::vector<std::string>& patterns);

}  // namespace libactions
