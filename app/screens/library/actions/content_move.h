// Moving a content to another category of its genre: its files go into the category's
// folder with every side file and, for a turned picture, the unturned one beside it; then
// the content is filed there and its old registration removed. Whatever fails, the files
// this move moved go back and the content stays filed once, where it was.
//
// So that a crash at any moment loses nothing and leaves the catalogue naming files that are
// there, the files are first placed in the folder as copies (a second name on the same file
// system, else a copy flushed under a temporary name and then named), the catalogue is
// saved, and only then the sources are deleted. A later move of the content clears what a
// killed one left in the folder: temporaries, and unfiled copies with the source's bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/library_catalog.h"

namespace libactions {

// The files that belong to a content file and go where it goes: ".BMK" for a "_qvn" file;
// ".BMK", ".MTV" and ".EPG" beside a recording's ".mpg".
std::vector<std::string> SideFilesOf(const std::string& path, std::int32_t catalogType);
// The unturned picture beside a turned copy ("C:\P\RT_a.jpg" -> "C:\P\a.jpg"), "" for none.
std::string ImageVariantOf(const std::string& path);

// Puts a copy of a file at a target without replacing one there (across file systems too).
using PlaceFileFn = std::function<bool(const std::string& from, const std::string& to)>;

// The copies placed so far: all of them go again when the move fails, or their sources when
// it is saved.
class PlacedCopies {
 public:
  explicit PlacedCopies(PlaceFileFn place);
  bool Place(const std::string& from, const std::string& to);
  // Every copy deleted, the last placed first; the sources are as they were.
  void Discard();
  // Every source deleted (the copies stay); false when one could not go.
  bool DropSources();

 private:
  PlaceFileFn place_;
  std::vector<std::pair<std::string, std::string>> done_;
};

enum class MoveOutcome {
  kMoved,
  kNotFound,        // the content or its texts are gone: nothing to say
  kNoDestination,   // "移動先のフォルダは, 移動または削除されています."
  kSameFolder,      // "移動元と同じフォルダには移動できません."
  kInUse,           // the in-use message
  kFailed,          // "移動できませんでした."
  kRegisterFailed,  // "移動先へＤＢ登録できませんでした." (also when the catalogue cannot be saved)
  kUnregisterFailed,  // "移動元ＤＢの登録を削除できませんでした."
};
// The message of an outcome, "" for none.
std::string MoveMessage(MoveOutcome outcome);

struct MoveOptions {
  PlaceFileFn place;                 // default: the file layer's no-replace link or copy
  std::function<void()> release;     // asks the player to let go of a file
  // Removes the old registration (default: the catalogue's, files kept).
  std::function<bool(std::int32_t key)> unregister;
  std::function<bool()> save;        // default: the catalogue's
};
struct MoveResult {
  MoveOutcome outcome = MoveOutcome::kFailed;
  std::int32_t newKey = -1;
};
// Moves content `key` into the folder category `destination` of the same catalogue and saves
// the catalogue.
MoveResult MoveContent(catalogue::CLibraryCatalog& catalog, std::int32_t key, std::int32_t destination,
                       MoveOptions options = {});

}  // namespace libactions
