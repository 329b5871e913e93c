/*
 * Presents the engine's playback of an audio CD as a device with modes and tracks. Open keeps just
 * the drive letter; IsReady looks at the drive again at each call, so a removed disc makes GetMode
 * answer not ready without a Close. The check flags exist only after GetTrackCount has sized them,
 * so ask for the count before setting any.
 */
#include "app/screens/video/dvd/cd_audio_player.h"

#include <algorithm>

#include "platform/fs/drives.h"

namespace {
bool HoldsAudioCd(char letter) {
  auto d = plat::fs::GetDrive(letter);
  return d && d->kind == plat::fs::DriveKind::Optical && d->mediaPresent && d->fileSystem == "CDFS" &&
         d->label == "Audio CD";
}
}  // namespace

bool CCdAudioPlayer::Open(char drive) {
  Close();
  if (!HoldsAudioCd(drive)) return false;
  drive_ = drive;
  return true;
}

void CCdAudioPlayer::Close() {
  // Stop tests IsReady, which needs the drive letter, so the letter is cleared last.
  if (IsPlaying()) Stop();
  drive_ = 0;
}

bool CCdAudioPlayer::IsReady() const { return engine_ && drive_ && HoldsAudioCd(drive_); }

int CCdAudioPlayer::GetMode() const {
  if (!IsReady()) return kCdModeNotReady;
  // Fast forward (5) and rewind (6) count as playing.
  switch (engine_->DVD_GetCurrentState()) {
    case 1: return kCdModeStop;
    case 2:
    case 5:
    case 6: return kCdModePlay;
    case 3:
    case 4: return kCdModePause;
    default: return kCdModeNotReady;
  }
}

int CCdAudioPlayer::GetTrackCount() {
  // The tracks are the chapters of the CD's one title.
  const int n = IsReady() ? std::max(engine_->DVD_GetNumChapters(1), 0) : 0;
  // A disc with the same number of tracks keeps the flags; a count of 0 falls through and clears
  // them.
  if (n == int(flags_.size()) && n != 0) return n;
  flags_.assign(std::size_t(n), 1);
  checked_ = n;
  return n;
}

int CCdAudioPlayer::GetCurrentTrack() const {
  const int mode = GetMode();
  if (mode != kCdModePlay && mode != kCdModePause) return 0;
  const int c = engine_->DVD_GetChapter();
  return c > 0 ? c : 0;
}

bool CCdAudioPlayer::PlayTrack(int n) {
  if (n < 1 || n > GetTrackCount()) return false;
  return engine_->DVD_SetChapter(n) == 0;
}

void CCdAudioPlayer::Stop() {
  if (IsReady()) engine_->DVD_Stop();
}

bool CCdAudioPlayer::IsTrackChecked(int index) const {
  return index >= 0 && index < int(flags_.size()) && flags_[std::size_t(index)] != 0;
}

void CCdAudioPlayer::SetTrackChecked(int index, bool on) {
  // Setting a flag to the value it has returns early, which keeps checked_ equal to the number of
  // set flags.
  if (index < 0 || index >= int(flags_.size()) || (flags_[std::size_t(index)] != 0) == on) return;
  flags_[std::size_t(index)] = on;
  checked_ += on ? 1 : -1;
}
