// Turning a still picture by a quarter turn. With the unturned picture kept, the content
// points at a turned copy beside it ("RT_", "MT_", "LT_" + its name); otherwise the file
// itself is turned. The turned picture is written to a temporary file of its own first
// (hidden, never filed by a folder scan), flushed and renamed into place, so a turn that
// fails, or is killed part-way, leaves every file and the catalogue as they were; the next
// turn deletes what a killed one left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/screens/library/catalogue/library_catalog.h"

namespace libactions {

struct TurnPlan {
  std::string source;  // the picture that is turned
  std::string target;  // the content's file afterwards
  int code = 0;        // 2 right, 8 left, 4 half; 0: the target is the unturned picture, nothing is written
  bool deleteOld = false;  // the content's former file (a turned copy) goes
};
// The plan for the picture at `path`. `isOwnContent(name)` answers whether a name is filed as
// a content of its own: then "RT_x" is the user's picture, not a copy of x.
TurnPlan PlanTurn(const std::string& path, bool right, bool keepOriginal,
                  const std::function<bool(const std::string& name)>& isOwnContent);

// Writes `source` turned by `code` to `target` through tinyMPEG: a temporary file flushed
// and renamed into place. A target other than the source is never replaced; one that holds
// exactly the turned picture already (written by a turn killed before it was filed) counts
// as written. False, nothing changed, on any failure.
bool TurnPictureFile(const std::string& source, const std::string& target, int code);

// Said when a turn fails: nothing was changed.
inline constexpr const char* kTurnFailed = "画像を回転できませんでした.";

struct TurnResult {
  bool turned = false;   // a turned picture was written
  bool changed = false;  // the content's file changed (turned or back to the unturned one)
  std::string path;      // the content's file afterwards
};
// Turns the picture of content `key` at `path` and files the new name; a turned copy it
// replaces is deleted once the catalogue is saved with the new name. The cached thumbnails
// of the old and new names (in `thumbnailFolder`) are deleted.
TurnResult TurnPicture(catalogue::CLibraryCatalog& catalog, std::int32_t key, const std::string& path, bool right,
                       bool keepOriginal, const std::string& thumbnailFolder);

}  // namespace libactions
