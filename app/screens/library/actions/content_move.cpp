#include "app/screens/library/actions/content_move.h"

#include "app/screens/library/actions/library_commands.h"
#include "app/screens/library/actions/path_parts.h"
#include "include/mtmkmtv.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace libactions {

namespace {

bool IsRecordingFile(const std::string& path, std::int32_t catalogType) {
  return catalogType == catalogue::kCatalogVideo && path.size() > 4 && EndsWithMpg(path);
}

// Whether `path` is a file of a content other than `key` (names and folders compared without
// case, as paths are found): then it is that content's own.
bool FiledElsewhere(const catalogue::CLibraryCatalog& catalog, const std::string& path, std::int32_t key) {
  const std::string folder = FolderPart(path), name = NamePart(path);
  for (const catalogue::CCatalogContentPart& part : catalog.Parts()) {
    if (part.key == key || !plat::EqualsNoCase(part.fileName, name)) continue;
    if (plat::EqualsNoCase(part.folder, folder)) return true;
    for (const catalogue::CCatalogDisk& disk : catalog.Disks())
      if (disk.key == part.diskKey && plat::EqualsNoCase(disk.folder, folder)) return true;
  }
  return false;
}

// Clears the way to `to` for a copy of `from` of content `key`: the temporaries a killed move
// left there, and a file that belongs to no other content and holds `from`'s bytes or a part
// of them (a killed move's copy, or a source left behind after a move was saved). False when
// another file holds the name.
bool ClearLeftover(const catalogue::CLibraryCatalog& catalog, const std::string& from, const std::string& to,
                   std::int32_t key) {
  plat::fs::RemoveStaleTemporaries(to);
  if (!plat::fs::Exists(to)) return true;
  if (plat::fs::ToHostPath(to) == plat::fs::ToHostPath(from) || FiledElsewhere(catalog, to, key)) return false;
  const auto match = plat::fs::CompareContents(to, from);
  return (match == plat::fs::ContentMatch::kSame || match == plat::fs::ContentMatch::kLeadingPart) &&
         plat::fs::DeleteFile(to);
}

}  // namespace

std::vector<std::string> SideFilesOf(const std::string& path, std::int32_t catalogType) {
  if (path.size() <= 4) return {};
  if (path.ends_with("_qvn")) return {path + ".BMK"};
  if (!IsRecordingFile(path, catalogType)) return {};
  const std::string stem = path.substr(0, path.size() - 4);
  return {stem + ".BMK", stem + ".MTV", stem + ".EPG"};
}

std::string ImageVariantOf(const std::string& path) {
  const std::string name = NamePart(path);
  if (name.size() <= 3) return "";
  const std::string prefix = name.substr(0, 3);
  if (prefix != "RT_" && prefix != "MT_" && prefix != "LT_") return "";
  const std::string folder = FolderPart(path);
  return (folder.empty() ? "" : folder + "\\") + name.substr(3);
}

PlacedCopies::PlacedCopies(PlaceFileFn place) : place_(std::move(place)) {}

bool PlacedCopies::Place(const std::string& from, const std::string& to) {
  if (!place_(from, to)) return false;
  done_.emplace_back(from, to);
  return true;
}

void PlacedCopies::Discard() {
  for (auto it = done_.rbegin(); it != done_.rend(); ++it) plat::fs::DeleteFile(it->second);
  done_.clear();
}

bool PlacedCopies::DropSources() {
  bool all = true;
  for (const auto& [from, to] : done_)
    if (!plat::fs::DeleteFile(from) && plat::fs::Exists(from)) all = false;
  done_.clear();
  return all;
}

std::string MoveMessage(MoveOutcome outcome) {
  switch (outcome) {
    case MoveOutcome::kNoDestination: return "移動先のフォルダは, 移動または削除されています.";
    case MoveOutcome::kSameFolder: return "移動元と同じフォルダには移動できません.";
    case MoveOutcome::kInUse: return kInUse;
    case MoveOutcome::kFailed: return "移動できませんでした.";
    case MoveOutcome::kRegisterFailed: return "移動先へＤＢ登録できませんでした.";
    case MoveOutcome::kUnregisterFailed: return "移動元ＤＢの登録を削除できませんでした.";
    default: return "";
  }
}

MoveResult MoveContent(catalogue::CLibraryCatalog& catalog, std::int32_t key, std::int32_t destination,
                       MoveOptions options) {
  using catalogue::CCatalogContent;
  MoveResult result;
  CCatalogContent content;
  catalogue::CCatalogContentText texts;
  if (!catalog.GetContent(key, &content, 1) || !catalog.GetContentText(key, &texts, 1)) {
    result.outcome = MoveOutcome::kNotFound;
    return result;
  }
  std::vector<std::string> sources;
  for (const catalogue::CCatalogFileLocation& f : catalog.GetContentFiles(key))
    sources.push_back(f.folder + "\\" + f.fileName);
  const std::vector<catalogue::CCatalogFileLocation> disks = catalog.GetFolderDisks(destination);
  const std::string target = disks.empty() ? "" : disks.front().folder;
  if (target.empty() || !plat::fs::IsDirectory(target)) {
    result.outcome = MoveOutcome::kNoDestination;
    return result;
  }
  if (!options.place)
    options.place = [](const std::string& a, const std::string& b) { return plat::fs::LinkOrCopyFile(a, b); };
  if (!options.unregister)
    options.unregister = [&catalog](std::int32_t k) { return catalog.DeleteContent(k, false) >= 0; };
  if (!options.save) options.save = [&catalog] { return catalog.Save(); };

  PlacedCopies copies(options.place);
  std::vector<std::string> moved;
  const auto fail = [&](MoveOutcome outcome) {
    copies.Discard();
    result.outcome = outcome;
    return result;
  };
  const auto place = [&](const std::string& from, const std::string& to) {
    return ClearLeftover(catalog, from, to, key) && copies.Place(from, to);
  };
  const auto placeAlong = [&](const std::string& from, const std::string& to) {
    // A side file that is not there is not missed; one that is there goes, or the move fails.
    return !plat::fs::Exists(from) || place(from, to);
  };
  for (const std::string& source : sources) {
    if (!FilesAreFree({source}, options.release)) return fail(MoveOutcome::kInUse);
    const std::string to = target + "\\" + NamePart(source);
    if (plat::EqualsNoCase(FolderPart(source), target) && plat::fs::Exists(to)) return fail(MoveOutcome::kSameFolder);
    if (!place(source, to)) return fail(MoveOutcome::kFailed);
    moved.push_back(to);
    const std::vector<std::string> sides = SideFilesOf(source, catalog.Type());
    const std::vector<std::string> sideTargets = SideFilesOf(to, catalog.Type());
    for (std::size_t i = 0; i < sides.size(); ++i)
      if (!placeAlong(sides[i], sideTargets[i])) return fail(MoveOutcome::kFailed);
    if (catalog.Type() == catalogue::kCatalogImage) {
      // The unturned picture beside a turned copy, unless it is a content of its own.
      const std::string variant = ImageVariantOf(source);
      if (!variant.empty() && !FiledElsewhere(catalog, variant, key) &&
          !placeAlong(variant, target + "\\" + NamePart(variant)))
        return fail(MoveOutcome::kFailed);
    }
  }

  // Filed anew, the old registration removed and saved, or none of it.
  catalogue::CLibraryCatalog::Tables kept = catalog.KeepTables();
  const auto undo = [&](MoveOutcome outcome) {
    catalog.PutBack(std::move(kept));
    return fail(outcome);
  };
  const std::int32_t newKey = catalog.RegisterContent(moved, content, texts, destination);
  if (newKey < 0) return undo(MoveOutcome::kRegisterFailed);
  if (!options.unregister(key)) return undo(MoveOutcome::kUnregisterFailed);
  if (!options.save()) return undo(MoveOutcome::kRegisterFailed);
  // Saved: the sources go. One that stays is a leftover the next move of the content clears.
  copies.DropSources();
  // The moved recording's ".MTV" names its new place.
  for (const std::string& to : moved)
    if (IsRecordingFile(to, catalog.Type())) {
      const std::string mtv = plat::Utf8ToCp932(to);
      MTMKMTV_MakeMtvEpgFile(mtv.c_str(), MTMKMTV_GetMtvType(mtv.c_str()), nullptr);
    }
  result.outcome = MoveOutcome::kMoved;
  result.newKey = newKey;
  return result;
}

}  // namespace libactions
