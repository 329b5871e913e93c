#include "app/screens/video/dvd/cd_audio_player.h"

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
  RemakeTrackFlags();
  return true;
}

void CCdAudioPlayer::Close() {
  drive_ = 0;
  flags_.clear();
}

bool CCdAudioPlayer::IsMediaPresent() const { return drive_ && HoldsAudioCd(drive_); }

int CCdAudioPlayer::GetMode() const {
  if (!engine_ || !IsMediaPresent()) return kCdModeNotReady;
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

int CCdAudioPlayer::GetTrackCount() const {
  if (!engine_ || !IsMediaPresent()) return 0;
  // The tracks are the chapters of the CD's one title.
  const int n = engine_->DVD_GetNumChapters(1);
  return n > 0 ? n : 0;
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
  if (engine_ && IsMediaPresent()) engine_->DVD_Stop();
}

void CCdAudioPlayer::RemakeTrackFlags() { flags_.resize(std::size_t(GetTrackCount()), false); }

void CCdAudioPlayer::SetTrackFlag(int n, bool on) {
  if (n >= 1 && n <= int(flags_.size())) flags_[std::size_t(n - 1)] = on;
}
