// Moving a content to another category of its genre: its files go into the category's
// folder with every side file and, for a turned picture, the unturned one beside it; then
// the content is filed there and its old registration removed. Whatever fails, the files
// this move moved go back and the content stays filed once, where it was.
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

// Moves one file without replacing one at the target (across file systems too).
using MoveFileFn = std::function<bool(const std::string& from, const std::string& to)>;

// The moves done so far, and their undoing.
class FileMoves {
 public:
  explicit FileMoves(MoveFileFn move);
  bool Move(const std::string& from, const std::string& to);
  // Every file back to where it was, the last moved first; false when one could not go back.
  bool Undo();
  std::size_t Count() const { return done_.size(); }

 private:
  MoveFileFn move_;
  std::vector<std::pair<std::string, std::string>> done_;
};

enum class MoveOutcome {
  kMoved,
  kNotFound,        // the content or its texts are gone: nothing to say
  kNoDestination,   // "移動先のフォルダは, 移動または削除されています."
  kSameFolder,      // "移動元と同じフォルダには移動できません."
  kInUse,           // the in-use message
  kFailed,          // "移動できませんでした."
  kRegisterFailed,  // "移動先へＤＢ登録できませんでした."
  kUnregisterFailed,  // "移動元ＤＢの登録を削除できませんでした."
};
// The message of an outcome, "" for none.
std::string MoveMessage(MoveOutcome outcome);

struct MoveOptions {
  MoveFileFn move;                   // default: the no-replace move of the file layer
  std::function<void()> release;     // asks the player to let go of a file
  // Removes the old registration (default: the catalogue's, files kept).
  std::function<bool(std::int32_t key)> unregister;
};
struct MoveResult {
  MoveOutcome outcome = MoveOutcome::kFailed;
  std::int32_t newKey = -1;
};
// Moves content `key` into the folder category `destination` of the same catalogue.
MoveResult MoveContent(catalogue::CLibraryCatalog& catalog, std::int32_t key, std::int32_t destination,
                       MoveOptions options = {});

}  // namespace libactions
