/*
 * Turns the recording drive's answer code into a message, a format or nothing, and after a
 * successful format leaves the caller to poll. Begin may load the recording support, and Finish,
 * reached from Begin or Poll or called by the owner, unloads it once.
 */
#include "app/screens/guide/reserve/dvd_media_check.h"

#include "platform/framework/message_box.h"

namespace guide {
namespace {
constexpr const char* kCaption = "DVDのフォーマット";
}

DvdMediaCheck::DvdMediaCheck(RecorderAccess& recorder, int drive, MessageFn message)
    : recorder_(recorder), drive_(drive), message_(std::move(message)) {}

bool DvdMediaCheck::Format(int mediaType, bool confirm) {
  recorder_.SetDvdMediaType(mediaType);
  // Code 2 has already asked the user through its own message box, so it passes confirm as false.
  if (confirm && !recorder_.ConfirmFormat()) return false;
  if (!recorder_.RunFormat()) {
    message_("フォーマットに失敗しました.", kCaption, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

bool DvdMediaCheck::Begin() {
  // A load result of 0 counts as success; otherwise loaded_ stays false and Finish has nothing to
  // unload.
  loaded_ = recorder_.NeedsRecordingSdk() && recorder_.LoadRecordingSdk() == 0;
  int mediaType = 0;
  bool wait = false;
  switch (recorder_.CheckDvdRecordingDrive(drive_, &mediaType)) {
    case -1: message_("メディアを確認してください.", kCaption, MB_OK | MB_ICONWARNING); break;
    case 1: wait = Format(mediaType, true); break;
    case 2:
      if (message_("ブランクメディアです.\nメディアをフォーマットしますか?", kCaption, MB_YESNO | MB_ICONWARNING) == IDYES) {
        wait = Format(mediaType, false);
      }
      break;
    case 3: message_("使えるメディアがありません.", kCaption, MB_OK | MB_ICONWARNING); break;
    default: break;
  }
  if (!wait) Finish();
  return wait;
}

bool DvdMediaCheck::Poll() {
  if (finished_) return false;
  ++polls_;
  int mediaType = 0;
  // The 30th poll ends the wait even when the drive still isn't ready.
  if (recorder_.CheckDvdRecordingDrive(drive_, &mediaType) == 0 || polls_ >= kPolls) {
    Finish();
    return false;
  }
  return true;
}

void DvdMediaCheck::Finish() {
  if (finished_) return;
  finished_ = true;
  if (loaded_) recorder_.UnloadRecordingSdk();
}

}  // namespace guide
