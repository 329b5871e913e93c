/*
 * Reads the files of a category's locations into one list of groups and reconciles the catalogue's
 * folder with it. Each location is scanned with every pattern and merged in turn, and the
 * catalogue is synchronised once, after the last location, so it sees a split recording as one run
 * of groups.
 */
#include "app/screens/library/actions/folder_rescan.h"

#include "platform/base/text.h"
#include "platform/framework/message_box.h"

namespace libactions {

namespace {
bool EndsWithMav(const std::string& name) {
  return name.size() >= 3 && plat::EqualsNoCase(std::string_view(name).substr(name.size() - 3), "mav");
}
}  // namespace

void MergeLocationGroups(std::vector<QvnFileGroup>& groups, std::vector<QvnFileGroup> more) {
  for (QvnFileGroup& group : more) {
    // The list's size stands for "no group of this name". The search runs to the end to find the
    // last match, so a third disc lands behind the second: [a.mav, b] joined by a.mav gives
    // [a.mav, a.mav, b], the first marked as continued.
    std::size_t last = groups.size();
    if (EndsWithMav(group.name))
      for (std::size_t i = 0; i < groups.size(); ++i)
        if (plat::EqualsNoCase(groups[i].name, group.name)) last = i;
    if (last == groups.size()) {
      groups.push_back(std::move(group));
      continue;
    }
    groups[last].continued = 1;
    groups.insert(groups.begin() + std::ptrdiff_t(last + 1), std::move(group));
  }
}

bool RescanCategoryFolder(HWND parent, catalogue::CLibraryCatalog& catalog, std::int32_t id,
                          const std::vector<std::string>& patterns) {
  if (!catalog.CheckFolderMedia(id, false, true, false)) return false;
  const std::vector<catalogue::CCatalogFileLocation> locations = catalog.GetFolderDisks(id);
  if (locations.empty()) {
    ::MessageBox(parent, kFolderUnknown, "", MB_OK);
    return false;
  }
  std::vector<QvnFileGroup> groups;
  std::vector<std::int32_t> disks;
  for (const catalogue::CCatalogFileLocation& where : locations) {
    std::vector<QvnFileGroup> found;
    for (const std::string& pattern : patterns) BuildQvnFileGroups(pattern, where.folder, where.diskKey, found);
    // True for the first location alone, as each pass adds a key below; its groups are taken over
    // as found, without chaining.
    if (disks.empty()) groups = std::move(found);
    else MergeLocationGroups(groups, std::move(found));
    // Recorded even when the location yielded no groups, so the sync knows it was scanned.
    disks.push_back(where.diskKey);
  }
  catalog.SyncFolder(id, disks, groups);
  FreeQvnFileGroups(groups);
  return true;
}

}  // namespace libactions
