#include "app/screens/library/home/import/photo_import.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/common/settings/settings_readers.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace home {

namespace {

std::tm Local(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}


std::string HostOf(const std::string& path) { return path.empty() || path[0] == '/' ? path : plat::fs::ToHostPath(path); }

// The copy has the original's bytes.
bool SameContent(const std::string& copy, const std::string& original) {
  return plat::fs::CompareContents(HostOf(copy), HostOf(original)) == plat::fs::ContentMatch::kSame;
}

// Clears the way for the copy of `e` from what an import killed part-way left: its temporary,
// or a copy under the picture's name that was never filed, whole or cut short (an empty file
// too). A file of that name that is filed, or holds another picture, stays; false then.
bool ClearLeftovers(const ImportEntry& e, IPhotoCatalog& catalog, PhotoImportUi& ui) {
  plat::fs::RemoveStaleTemporaries(HostOf(e.target));
  if (!plat::fs::Exists(HostOf(e.target))) return true;
  const auto match = plat::fs::CompareContents(HostOf(e.target), HostOf(e.source));
  if (match != plat::fs::ContentMatch::kSame && match != plat::fs::ContentMatch::kLeadingPart) return false;
  const std::string name = plat::fs::FileNameOf(e.target);
  const bool filed = ui.onUi && ui.onUi([&] { return catalog.IsImageRegistered(name); });
  return !filed && ui.onUi && plat::fs::DeleteFile(HostOf(e.target));
}

}  // namespace

PhotoImportSettings PhotoImportSettings::Read() {
  using namespace settings;
  PhotoImportSettings s;
  s.copyPath = GetRegString(kMachineKey, kSection, "m_Pic_DcfCopyPath");
  if (s.copyPath.empty()) s.copyPath = plat::fs::JoinPath(GetSharedDataFolder(), "Image");
  s.perMonth = GetRegDword(kMachineKey, kSection, "m_Pic_YMFolder", 0) != 0;
  s.deleteOriginals = GetRegDword(kMachineKey, kSection, "m_Pic_DelOrg", 0) != 0;
  return s;
}

std::string DateFolderName(std::int64_t time, bool perMonth) {
  const std::tm t = Local(time);
  char text[32];
  if (perMonth)
    std::snprintf(text, sizeof text, "%04d%02d", t.tm_year + 1900, t.tm_mon + 1);
  else
    std::snprintf(text, sizeof text, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

std::string PhotoFileName(std::int64_t time, const std::string& title) {
  const std::tm t = Local(time);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d_", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return text + (title.size() > 4 ? title.substr(title.size() - 4) : title) + ".JPG";
}

std::string PhotoCategoryName(std::int64_t time, bool perMonth) {
  const std::tm t = Local(time);
  char text[64];
  if (perMonth)
    std::snprintf(text, sizeof text, "%04d年%02d月", t.tm_year + 1900, t.tm_mon + 1);
  else
    std::snprintf(text, sizeof text, "%04d年%02d月%02d日", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

bool ScanCameraCard(const std::string& driveRoot, const PhotoImportSettings& settings, IPhotoCatalog& catalog,
                    std::vector<ImportEntry>& entries) {
  entries.clear();
  const std::string root = HostOf(driveRoot);
  if (root.empty() || !plat::fs::IsDirectory(root)) return false;
  const std::string dcim = plat::fs::JoinPath(driveRoot, "DCIM");
  if (!plat::fs::IsRealDirectory(dcim)) return true;  // none, or a link that may lead off the card
  for (const plat::fs::FindEntry& folder : plat::fs::FindFiles(plat::fs::JoinPath(dcim, "*.*"))) {
    if (!folder.isDirectory || !IsDcfFolderName(folder.name)) continue;
    const std::string dir = plat::fs::JoinPath(dcim, folder.name);
    if (!plat::fs::IsRealDirectory(dir)) continue;  // a link may lead off the card
    // "*.JPG" matches "dsc00001.jpg" too: the card's names keep whatever case the camera wrote.
    for (const plat::fs::FindEntry& file : plat::fs::FindFiles(plat::fs::JoinPath(dir, "*.JPG"))) {
      if (file.isDirectory) continue;
      ImportEntry e;
      e.title = plat::fs::StemOf(file.name);
      if (!IsDcfFileName(e.title)) continue;
      e.source = plat::fs::JoinPath(dir, file.name);
      // Only a plain file of the card itself: a pipe would hold the copy for ever.
      if (!plat::fs::IsRealFile(HostOf(e.source))) continue;
      e.time = file.writeTime;
      const std::string name = PhotoFileName(e.time, e.title);
      if (catalog.IsImageRegistered(name)) continue;
      e.target = plat::fs::JoinPath(plat::fs::JoinPath(settings.copyPath, DateFolderName(e.time, settings.perMonth)), name);
      e.category = PhotoCategoryName(e.time, settings.perMonth);
      auto at = entries.begin();
      while (at != entries.end() && at->time <= e.time) ++at;
      entries.insert(at, std::move(e));
    }
  }
  return true;
}

int ImportPhotos(const std::vector<ImportEntry>& entries, const PhotoImportSettings& settings, IPhotoCatalog& catalog,
                 PhotoImportUi& ui, PhotoImportProgress& progress, const std::atomic<bool>& stop) {
  int imported = 0;
  for (const ImportEntry& e : entries) {
    if (stop) break;
    const std::string folder = plat::fs::FolderOf(e.target);
    if (!plat::fs::IsDirectory(HostOf(folder)) && !plat::fs::CreateDirectories(HostOf(folder)) && ui.tell)
      ui.tell("Error Code = " + std::to_string(errno));
    if (!ClearLeftovers(e, catalog, ui)) continue;  // another picture has the name: skipped
    // Under a temporary name, flushed, then named: a copy cut short never has the name.
    const bool copied = ui.copy ? ui.copy(e.source, e.target) : plat::fs::CopyFile(HostOf(e.source), HostOf(e.target), true);
    if (!copied) continue;
    // Only a copy with the original's bytes is filed, and only a filed copy frees the original.
    if (!SameContent(e.source, e.target)) {
      plat::fs::DeleteFile(HostOf(e.target));
      continue;
    }
    std::error_code ec;
    std::filesystem::permissions(HostOf(e.target), std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
    bool filed = false;
    if (ui.onUi) {
      filed = ui.onUi([&] {
        catalogue::CNewContentRequest request;
        request.files = {e.target};
        request.title = e.title;
        request.thumbnailFolder = plat::fs::JoinPath(catalog.ImportFolder(), "image");
        request.start = request.end = catalogue::CatalogDate::FromUnix(e.time);
        return catalog.RegisterImportedPhoto(request, e.category);
      });
    }
    if (!filed) {
      // Unfiled, the copy would only block the next import of the same picture.
      plat::fs::DeleteFile(HostOf(e.target));
      continue;
    }
    if (settings.deleteOriginals) plat::fs::DeleteFile(HostOf(e.source));
    ++imported;
    progress.imported = imported;
    if (ui.stepped) ui.stepped();
  }
  return imported;
}

}  // namespace home
