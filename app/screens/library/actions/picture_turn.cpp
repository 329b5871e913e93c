#include "app/screens/library/actions/picture_turn.h"

#include <cstring>
#include <utility>

#include "app/screens/library/actions/path_parts.h"
#include "include/tinympeg.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"

namespace libactions {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

// A system path in the library's 260-byte buffer; false when it does not fit.
bool PathBuffer(const std::string& path, char (&buffer)[kTinyMpegPathBytes]) {
  const std::string cp932 = plat::Utf8ToCp932(path);
  if (cp932.size() >= sizeof buffer) return false;
  std::memset(buffer, 0, sizeof buffer);
  std::memcpy(buffer, cp932.data(), cp932.size());
  return true;
}

}  // namespace

TurnPlan PlanTurn(const std::string& path, bool right, bool keepOriginal,
                  const std::function<bool(const std::string& name)>& isOwnContent) {
  TurnPlan plan;
  if (!keepOriginal) {
    plan.source = plan.target = path;
    plan.code = right ? kTurnRight : kTurnLeft;
    return plan;
  }
  const std::string folder = FolderPart(path), name = NamePart(path);
  const std::string prefix = name.substr(0, 3), x = name.size() > 3 ? name.substr(3) : "";
  const bool turnedCopy = (prefix == "RT_" || prefix == "MT_" || prefix == "LT_") && !x.empty();
  const std::string unturned = Join(folder, x);
  if (!turnedCopy || !plat::fs::IsFile(unturned) || (isOwnContent && isOwnContent(x))) {
    // An unturned picture, or one whose name only looks like a copy: it stays, the copy is new.
    plan.source = path;
    plan.target = Join(folder, (right ? "RT_" : "LT_") + name);
    plan.code = right ? kTurnRight : kTurnLeft;
    return plan;
  }
  plan.source = unturned;
  plan.deleteOld = true;
  struct Step {
    const char* target;
    int code;
  };
  // By the current prefix RT_, MT_, LT_: the next state to the right and to the left.
  const Step rightOf[3] = {{"MT_", kTurnHalf}, {"LT_", kTurnLeft}, {"", 0}};
  const Step leftOf[3] = {{"", 0}, {"RT_", kTurnRight}, {"MT_", kTurnHalf}};
  const int at = prefix == "RT_" ? 0 : prefix == "MT_" ? 1 : 2;
  const Step step = right ? rightOf[at] : leftOf[at];
  plan.target = Join(folder, step.target + x);
  plan.code = step.code;
  return plan;
}

bool TurnPictureFile(const std::string& source, const std::string& target, int code) {
  char from[kTinyMpegPathBytes], temp[kTinyMpegPathBytes];
  if (!PathBuffer(source, from)) return false;
  // What a turn killed part-way left beside the target goes first.
  plat::fs::RemoveStaleTemporaries(target);
  // A name of its own, made new: nothing else can hold it, and no folder scan files it.
  const std::string tempPath = plat::fs::CreateTemporaryBeside(target);
  if (tempPath.empty()) return false;
  bool ok = PathBuffer(tempPath, temp);
  TinyMpegImageInfo info;
  TinyMpegImage* picture = nullptr;
  TinyMpegImage* turned = nullptr;
  if (ok && tinyMPEG_GetImageInfo(from, &info) == 0) {
    ok = tinyMPEG_LoadImage(from, &picture, &info) == 0;
    if (ok && code != kTurnHalf) std::swap(info.width, info.height);
    ok = ok && tinyMPEG_TurnImage(picture, &turned, code) == 0 && tinyMPEG_SaveImage(temp, turned, &info) == 0;
    tinyMPEG_ReleaseImage(&turned);
    tinyMPEG_ReleaseImage(&picture);
  } else {
    ok = false;
  }
  if (ok && target != source && plat::fs::Exists(target)) {
    // Never over another picture. The very picture this turn makes (a turn killed after
    // writing it, before the catalogue was saved) is taken as written.
    ok = plat::fs::CompareContents(tempPath, target) == plat::fs::ContentMatch::kSame;
  } else if (ok) {
    // Into place in one step, flushed first: over the picture itself, or under a name that
    // is still free. The commit removes the temporary when it fails.
    return plat::fs::CommitTemporary(tempPath, target, target == source);
  }
  plat::fs::DeleteFile(tempPath);
  return ok;
}

TurnResult TurnPicture(catalogue::CLibraryCatalog& catalog, std::int32_t key, const std::string& path, bool right,
                       bool keepOriginal, const std::string& thumbnailFolder) {
  TurnResult result;
  result.path = path;
  const TurnPlan plan = PlanTurn(path, right, keepOriginal,
                                 [&catalog](const std::string& name) { return catalog.IsFileRegistered(name) == 1; });
  if (plan.code != 0 && !TurnPictureFile(plan.source, plan.target, plan.code)) return result;
  result.turned = plan.code != 0;
  if (plan.target != path) {
    if (catalog.SetContentFileName(key, NamePart(plan.target)) < 0) {
      // The content keeps its file: a copy written for it goes again.
      if (result.turned) plat::fs::DeleteFile(plan.target);
      result.turned = false;
      return result;
    }
    // The old copy goes only once the saved catalogue names the new one; until a save
    // succeeds it stays, so the file the catalogue names is always there.
    if (plan.deleteOld && catalog.Save()) plat::fs::DeleteFile(path);
  }
  result.changed = true;
  result.path = plan.target;
  for (const std::string& name : {NamePart(path), NamePart(plan.target)}) {
    const std::size_t dot = name.rfind('.');
    const std::string thumb =
        thumbnailFolder + "\\" + (dot == std::string::npos ? name : name.substr(0, dot)) + "_" + std::to_string(key) + ".dat";
    if (plat::fs::Exists(thumb)) plat::fs::DeleteFile(thumb);
  }
  return result;
}

}  // namespace libactions
