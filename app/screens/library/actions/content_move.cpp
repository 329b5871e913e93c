#include "app/screens/library/actions/content_move.h"

#include "app/screens/library/actions/library_commands.h"
#include "app/screens/library/actions/path_parts.h"
#include "include/mtmkmtv.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"

namespace libactions {

namespace {


bool IsRecordingFile(const std::string& path, std::int32_t catalogType) {
  return catalogType == catalogue::kCatalogVideo && path.size() > 4 && EndsWithMpg(path);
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

FileMoves::FileMoves(MoveFileFn move) : move_(std::move(move)) {}

bool FileMoves::Move(const std::string& from, const std::string& to) {
  if (!move_(from, to)) return false;
  done_.emplace_back(from, to);
  return true;
}

bool FileMoves::Undo() {
  bool all = true;
  for (auto it = done_.rbegin(); it != done_.rend(); ++it)
    if (!plat::fs::MoveFile(it->second, it->first)) all = false;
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
  if (!options.move) options.move = [](const std::string& a, const std::string& b) { return plat::fs::MoveFile(a, b); };
  if (!options.unregister)
    options.unregister = [&catalog](std::int32_t k) { return catalog.DeleteContent(k, false) >= 0; };

  FileMoves moves(options.move);
  std::vector<std::string> moved;
  const auto fail = [&](MoveOutcome outcome) {
    moves.Undo();
    result.outcome = outcome;
    return result;
  };
  const auto moveAlong = [&](const std::string& from, const std::string& to) {
    // A side file that is not there is not missed; one that is there goes, or the move fails.
    return !plat::fs::Exists(from) || moves.Move(from, to);
  };
  for (const std::string& source : sources) {
    if (!FilesAreFree({source}, options.release)) return fail(MoveOutcome::kInUse);
    const std::string to = target + "\\" + NamePart(source);
    if (plat::fs::Exists(to) && plat::EqualsNoCase(FolderPart(source), target)) return fail(MoveOutcome::kSameFolder);
    if (!moves.Move(source, to)) return fail(MoveOutcome::kFailed);
    moved.push_back(to);
    const std::vector<std::string> sides = SideFilesOf(source, catalog.Type());
    const std::vector<std::string> sideTargets = SideFilesOf(to, catalog.Type());
    for (std::size_t i = 0; i < sides.size(); ++i)
      if (!moveAlong(sides[i], sideTargets[i])) return fail(MoveOutcome::kFailed);
    if (catalog.Type() == catalogue::kCatalogImage) {
      const std::string variant = ImageVariantOf(source);
      if (!variant.empty() && !moveAlong(variant, target + "\\" + NamePart(variant))) return fail(MoveOutcome::kFailed);
    }
  }

  const std::int32_t lastKey = catalog.Contents().empty() ? -1 : catalog.Contents().back().key;
  const std::int32_t newKey = catalog.RegisterContent(moved, content, texts, destination);
  if (newKey < 0) {
    // A half-made registration must not stay beside the old one.
    if (!catalog.Contents().empty() && catalog.Contents().back().key != lastKey)
      catalog.DeleteContent(catalog.Contents().back().key, false);
    return fail(MoveOutcome::kRegisterFailed);
  }
  if (!options.unregister(key)) {
    catalog.DeleteContent(newKey, false);
    return fail(MoveOutcome::kUnregisterFailed);
  }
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
