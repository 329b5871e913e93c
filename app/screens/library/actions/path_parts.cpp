/*
 * Splits backslash paths into folder and name, and files a folder as a catalogue category whose
 * display name comes from the same kind of splitting.
 */
#include "app/screens/library/actions/path_parts.h"

#include "platform/base/text.h"

namespace libactions {

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

bool EndsWithMpg(const std::string& path) {
  return path.size() >= 3 && plat::EqualsNoCase(std::string_view(path).substr(path.size() - 3), "mpg");
}

std::string CategoryNameOf(const std::string& folder) {
  // "C:" and "C:\" are both short enough to count as a root, and both give a name starting with
  // "C:".
  if (folder.size() <= 3) return folder.substr(0, 2) + "ルートフォルダ";
  const std::string f = folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
  return f.substr(f.rfind('\\') + 1);
}

std::int32_t AddFolderCategory(catalogue::CLibraryCatalog& catalog, const std::string& folder,
                               const std::string& driveName, const std::string& first, std::string* name) {
  const std::string base = CategoryNameOf(folder);
  *name = first.empty() ? base : first;
  for (int n = 1;; ++n) {
    const std::int32_t id = catalog.AddFolder(folder, driveName, *name);
    // Only -2 means the name is taken; an id or any other negative code ends the loop at once.
    if (id != -2) return id;
    *name = base + "(" + std::to_string(n) + ")";
  }
}

}  // namespace libactions
