// The DVD writer, shared by every instance of the process: medium checks, format and
// finalize jobs that take a while (10 and 20 seconds of the media clock), recording and
// copying onto the medium, and the tray.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "outside/avdeck/deck_impl.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/media/clock.h"

// Runs the disc writer's jobs against the clock and reads or updates the medium's recorded state
// through the avdeck helpers. TV_ChkVRRecodingDrive remembers a drive, and the format, finalize,
// capture and copy calls then work on that one. A format or finalize job sits in one process-wide
// slot; nothing runs in the background, so its result reaches the medium when a percentage or end
// call finds the time used up. Where both locks are needed, the deck's is taken before the
// writer's.
int StartDiscRecording(CAvDeck::Impl& d, WORD kbps, int resolution, bool play, const std::string& hostPath);

namespace {
using Lock = std::lock_guard<DeckMutex>;
using avdeck::MediumState;

constexpr std::int64_t kFormatMs = 10000;
constexpr std::int64_t kFinalizeMs = 20000;

struct DiscJob {
  enum Op { kNone, kFormat, kFinalize } op = kNone;
  int drive = -1;
  int type = 0;
  std::int64_t startMs = 0;
  bool committed = false;
};

std::mutex& WriterMutex() {
  static std::mutex mu;
  return mu;
}
DiscJob& Job() {
  static DiscJob job;
  return job;
}

// Percentage of the running job; at 100 its result is written to the medium once.
int Progress(DiscJob::Op op) {
  // Callers hold WriterMutex, since this reads and changes the shared job.
  DiscJob& j = Job();
  if (j.op != op) return 0;
  const std::int64_t total = op == DiscJob::kFormat ? kFormatMs : kFinalizeMs;
  // Whole percent, rounded down and capped: 2500 ms into a format gives 25, into a finalize 12,
  // and 9999 ms of a format still gives 99.
  const std::int64_t pct = std::min<std::int64_t>(100, (media::NowMs() - j.startMs) * 100 / total);
  if (pct == 100 && !j.committed) {
    avdeck::Medium m = avdeck::ReadMedium(j.drive);
    if (op == DiscJob::kFormat) {
      std::error_code ec;
      // Empties the root but keeps the folder itself.
      for (const auto& e : std::filesystem::directory_iterator(m.root, ec)) std::filesystem::remove_all(e.path(), ec);
      avdeck::WriteMedium(m, MediumState::kFormatted, j.type);
    } else {
      avdeck::WriteMedium(m, MediumState::kFinalized, m.type);
    }
    j.committed = true;
  }
  return int(pct);
}

// Returns 0 once the job is in the slot, otherwise -1. A blank, foreign or finalized medium can be
// formatted, but finalizing needs a formatted or recorded one.
int StartJob(DiscJob::Op op, int drive, int type) {
  if (drive < 0) return -1;
  const avdeck::Medium m = avdeck::ReadMedium(drive);
  if (m.state == MediumState::kNone || m.state == MediumState::kPressed) return -1;
  if (op == DiscJob::kFinalize && m.state != MediumState::kRecorded && m.state != MediumState::kFormatted) return -1;
  std::lock_guard lock(WriterMutex());
  // The slot stays taken after 100 percent, until the matching end call clears it.
  if (Job().op != DiscJob::kNone) return -1;
  Job() = {op, drive, type, media::NowMs(), false};
  return 0;
}

int EndJob(DiscJob::Op op) {
  std::lock_guard lock(WriterMutex());
  if (Job().op != op) return -1;
  // This call also commits a finished job that nobody polled, so it must come before the slot is
  // cleared. Ending a format after 5 seconds sees 50 and returns -1.
  const bool done = Progress(op) == 100;
  Job() = {};
  return done ? 0 : -1;  // ended early: the medium is left as it was
}

// The next free title file on the medium.
std::string NextTitleFile(const avdeck::Medium& m) {
  const std::string folder = m.root + "/DVD_RTAV";
  plat::fs::CreateDirectories(folder);
  // Takes the lowest unused number, so with TITLE01 and TITLE03 present the answer is TITLE02. The
  // file itself is not created here.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/TITLE%02d.VRO", n);
    if (!plat::fs::Exists(folder + name)) return folder + name;
  }
}
}  // namespace

int CAvDeck::TV_ChkVRRecodingDrive(int drive, int* mediaType) {
  const avdeck::Medium m = avdeck::ReadMedium(drive);
  Lock l(d_->mu);
  // Stored whatever the outcome, so a failed check also changes the drive used by later calls.
  d_->checkedDrive = drive;
  if (mediaType) *mediaType = m.type;
  switch (m.state) {
    case MediumState::kNone: return -1;
    case MediumState::kBlank: return 2;
    case MediumState::kForeign: return 1;
    case MediumState::kFinalized:
    case MediumState::kPressed: return 3;  // nothing can be recorded on it
    default: return 0;
  }
}

DWORD CAvDeck::TV_GetFreeBlocks(int drive) { return avdeck::FreeBlocks(avdeck::ReadMedium(drive)); }
DWORD CAvDeck::TV_GetRecFreeBlocks() {
  int drive;
  {
    // The lock covers only the copy of the drive number, not the reading of the medium.
    Lock l(d_->mu);
    drive = d_->checkedDrive;
  }
  return avdeck::FreeBlocks(avdeck::ReadMedium(drive));
}

int CAvDeck::TV_IsInitializeRecordingSDK() {
  Lock l(d_->mu);
  return d_->sdkLoaded;
}
int CAvDeck::TV_LoadRecordingSDK() {
  Lock l(d_->mu);
  d_->sdkLoaded = true;
  return 0;
}
int CAvDeck::TV_UnLoadRecordingSDK() {
  Lock l(d_->mu);
  d_->sdkLoaded = false;
  return 0;
}

int CAvDeck::TV_IsFinalizeMedium() {
  int drive;
  {
    Lock l(d_->mu);
    drive = d_->checkedDrive;
  }
  // Gives 1 only for a recorded medium; a formatted one with no titles gives 0.
  return avdeck::ReadMedium(drive).state == MediumState::kRecorded;
}

int CAvDeck::TV_StartFormat(int type) {
  Lock l(d_->mu);
  // Any type other than 0 is passed on as 1.
  return StartJob(DiscJob::kFormat, d_->checkedDrive, type == 0 ? 0 : 1);
}
int CAvDeck::TV_EndFormat() { return EndJob(DiscJob::kFormat); }
int CAvDeck::TV_GetFormatPercentage() {
  std::lock_guard lock(WriterMutex());
  return Progress(DiscJob::kFormat);
}
int CAvDeck::TV_StartFinalize() {
  Lock l(d_->mu);
  return StartJob(DiscJob::kFinalize, d_->checkedDrive, 0);
}
int CAvDeck::TV_EndFinalize() { return EndJob(DiscJob::kFinalize); }
int CAvDeck::TV_GetFinalizePercentage() {
  std::lock_guard lock(WriterMutex());
  return Progress(DiscJob::kFinalize);
}

int CAvDeck::TV_OpenTray(int drive) {
  {
    std::lock_guard lock(WriterMutex());
    // Only the job's own drive is held shut, and it stays so until the job is ended.
    if (Job().op != DiscJob::kNone && Job().drive == drive) return -1;  // busy writing
  }
  return avdeck::EjectMedium(drive) ? 0 : -1;
}

namespace {
int Capture(CAvDeck::Impl& d, WORD kbps, int resolution) {
  Lock l(d.mu);
  const avdeck::Medium m = avdeck::ReadMedium(d.checkedDrive);
  if (m.state != MediumState::kFormatted && m.state != MediumState::kRecorded) return -1;
  if (StartDiscRecording(d, kbps, resolution, true, NextTitleFile(m)) != 0) return -1;
  // Set only after recording has started, so a failed start leaves the flag alone.
  d.recordToDisc = true;
  return 0;
}
}  // namespace

int CAvDeck::TV_StartCaptureDR(const char*, WORD kbps, int resolution, bool, int, int, int) {
  return Capture(*d_, kbps, resolution);
}
int CAvDeck::TV_StartCaptureDRNoTs(const char*, WORD kbps, int resolution, bool, int, int, int) {
  return Capture(*d_, kbps, resolution);
}

// Copies a recording onto the medium as its next title, then reports the copy ended.
int CAvDeck::TV_StartFileDRPreview(const char* path, int, int) {
  if (!path) return -1;
  Lock l(d_->mu);
  const avdeck::Medium m = avdeck::ReadMedium(d_->checkedDrive);
  if (m.state != MediumState::kFormatted && m.state != MediumState::kRecorded) return -1;
  const std::string from = plat::fs::ToHostPath(plat::Cp932ToUtf8(path));
  // The source is tested first, so a missing file does not create the title folder.
  if (!plat::fs::IsFile(from) || !plat::fs::CopyFile(from, NextTitleFile(m), true)) return -1;
  avdeck::WriteMedium(m, MediumState::kRecorded, m.type);
  HWND to = d_->fileCopyNotify ? d_->fileCopyNotify : d_->notify;
  if (to) {
    // The copy is already complete here; both messages are queued in this order for the window to
    // handle later.
    PostMessage(to, WM_AVDECK_PLAYSTATE, kPlayStatePlaying, 0);
    PostMessage(to, WM_AVDECK_PLAYSTATE, kPlayStateStopped, 0);  // the end of the source
  }
  return 0;
}

void CAvDeck::TV_SetFileCopyNotifyWindow(HWND window) {
  Lock l(d_->mu);
  d_->fileCopyNotify = window;
}

// The medium's title fields: 19 CP932 bytes in the menu (18, or 17 and "…"), 64 in the
// programme information. A longer title is refused, never cut.
constexpr std::size_t kMenuTitleBytes = 19;
constexpr std::size_t kProgramTitleBytes = 64;

int CAvDeck::TV_SetPVRMenuInformation(int, const char*, const char* title, int, int, int, int, int, int) {
  Lock l(d_->mu);
  // The length is counted in CP932 bytes, before conversion: 19 pass, 20 are refused and the old
  // title stays. Success is 1 here, but 0 in TV_SetProgramInfo.
  if (title != nullptr && std::strlen(title) > kMenuTitleBytes) return 0;
  d_->programTitle = title ? plat::Cp932ToUtf8(title) : "";
  return 1;
}
int CAvDeck::TV_SetProgramInfo(const char* title, int, int, int, int, int, int) {
  Lock l(d_->mu);
  if (title != nullptr && std::strlen(title) > kProgramTitleBytes) return -1;
  // Shares its field with the menu title, so the later call wins; null clears it.
  d_->programTitle = title ? plat::Cp932ToUtf8(title) : "";
  return 0;
}
int CAvDeck::TV_LockDevice() { return 0; }
