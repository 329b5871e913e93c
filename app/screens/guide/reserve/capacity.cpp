/*
 * Estimates how many minutes of recording fit in the record folders and on DVD, and whether a
 * reservation fits its destination. InitialFill or Refresh must come first: they store the
 * settings, derive bytes per minute for ten quality indexes and measure the destinations. Refresh
 * also sets the counters that AccountRow draws down, so the order of its calls decides which rows
 * fit, and a new pass over the rows needs a new Refresh. The remaining checks measure space again
 * and leave the counters alone.
 */
#include "app/screens/guide/reserve/capacity.h"

#include <cmath>
#include <cstdio>

#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "platform/base/text.h"
#include "platform/base/time.h"
#include "platform/fs/drives.h"
#include "platform/fs/files.h"

namespace guide {

std::optional<std::uint64_t> DiskSpace::FreeBytes(const std::string& path) const {
  std::uint64_t free = 0;
  // An empty result means that the query failed, which differs from a full disk reporting 0;
  // FolderMinutes turns both into 0 minutes.
  if (!plat::fs::GetDiskFreeSpaceEx(path, &free, nullptr, nullptr)) return std::nullopt;
  return free;
}

bool DiskSpace::Exists(const std::string& path) const { return plat::fs::Exists(path); }

CapacitySettings ReadCapacitySettings(const RecorderAccess& recorder) {
  const settings::CSettingDlg setting;
  CapacitySettings s;
  s.quality.hasVideoView = recorder.HasVideoView();
  s.quality.encoderChipType = recorder.EncoderChipType();
  s.quality.trqNHBitrate = static_cast<DWORD>(setting.m_TrqNHBitrate);
  s.quality.trqHHBitrate = static_cast<DWORD>(setting.m_TrqHHBitrate);
  s.quality.trqLHBitrate = static_cast<DWORD>(setting.m_TrqLHBitrate);
  s.quality.recAudio = static_cast<DWORD>(setting.m_RecAudio);
  s.recVrLpcm = static_cast<DWORD>(setting.m_RecVrLpcm);
  s.recordDir1 = setting.m_VCRRecFileDir;
  s.recordDir2 = setting.m_VCRRecFileDir2;
  s.dvdRamDrive = setting.m_VCRRecFileDrv3;
  // The fallback folder that FolderMinutes measures when a record folder is empty or missing.
  settings::GetProgramFolder(s.programFolder);
  return s;
}

namespace {

bool LinearPcm(const CapacitySettings& s, RecorderAccess& recorder) {
  if (!s.recVrLpcm) return false;
  // Only a load made here is undone here; support that was already loaded may be in use by a
  // recording.
  const bool loadHere = !recorder.IsRecordingSdkLoaded();
  if (loadHere && recorder.LoadRecordingSdk() != 0) return false;
  int mediaType = 0;
  recorder.CheckDvdRecordingDrive(s.dvdRamDrive, &mediaType);
  if (loadHere) recorder.UnloadRecordingSdk();
  return mediaType != 0;
}

std::string DriveOf(const std::string& path) {
  // "d:\rec" gives "D". Without a colon the whole text is kept, so such paths are the same only if
  // they are equal apart from ASCII case.
  return plat::ToUpperAscii(std::string_view(path).substr(0, path.find(':')));
}

}  // namespace

int GetQualityAudioRate(unsigned q, const CapacitySettings& s, RecorderAccess& recorder) {
  if (!s.quality.hasVideoView) return 192000;
  // Only these three qualities can use linear PCM, so the drive is not examined for the others.
  if (q >= 7 && q <= 9) return LinearPcm(s, recorder) ? 1536000 : 192000;
  if (s.quality.encoderChipType == 3) {
    if (q == 3 || q > 9) return 192000;
    return s.quality.recAudio ? 224000 : 192000;
  }
  return q == 3 ? 224000 : 192000;
}

int LengthMinutes(const SYSTEMTIME& start, const SYSTEMTIME& end) {
  const double days = static_cast<double>(plat::SecondsBetween(start, end)) / 86400.0;
  // Part minutes are dropped: 90 seconds gives 1. The small addition keeps a length that rounding
  // left just under a whole minute from losing that minute.
  return static_cast<int>(std::floor(days * 1440 + 0.000005787037037037037));
}

CapacityEstimate::CapacityEstimate(RecorderAccess& recorder, const DiskSpace& disks)
    : recorder_(recorder), disks_(disks) {}

void CapacityEstimate::ComputeRates() {
  for (unsigned q = 0; q < 10; ++q) {
    // The product is held in 32 bits, so the data rate must stay below 4096. A data rate of 400
    // gives 1048576 bits per second; with 192000 for audio, the result is 1240576 * 60 / 8 =
    // 9304320 bytes per minute.
    const std::uint32_t video = static_cast<std::uint32_t>(GetQualityDataRate(q, settings_.quality)) * 1048576u;
    const std::uint32_t sum = video / 400 + static_cast<std::uint32_t>(GetQualityAudioRate(q, settings_, recorder_));
    rates_[q] = static_cast<std::uint64_t>(sum) * 60 / 8;
  }
}

int CapacityEstimate::FolderMinutes(std::uint64_t rate, const std::string* path) const {
  // A null path stands for the first record folder.
  std::string folder = path ? *path : settings_.recordDir1;
  if (folder.empty() || !disks_.Exists(folder)) folder = settings_.programFolder;
  const auto free = disks_.FreeBytes(settings::RemoveTrailingBackslash(folder));
  if (!free || rate == 0) return 0;
  return static_cast<int>(*free / rate);
}

int CapacityEstimate::SecondFolderMinutes(std::uint64_t rate) const {
  const std::string& dir2 = settings_.recordDir2;
  if (dir2.empty() || !disks_.Exists(dir2)) return 0;
  // A second folder on the first one's drive shares its free space, so counting it would report
  // the same bytes twice.
  if (DriveOf(dir2) == DriveOf(settings_.recordDir1)) return 0;
  return FolderMinutes(rate, &dir2);
}

int CapacityEstimate::DvdRamMinutes(std::uint64_t rate) {
  // The support stays while any pane records: another tuner may be writing the DVD.
  if (recorder_.IsRecordingSdkLoaded() && !recorder_.IsAnyPaneRecording()) recorder_.UnloadRecordingSdk();
  char root[8];
  // The drive number counts from 0 for A, so 3 gives "D:\".
  std::snprintf(root, sizeof root, "%c:\\", 'A' + settings_.dvdRamDrive);
  // Checked here because FolderMinutes would otherwise fall back to the program folder and report
  // its space as the disc's.
  if (!disks_.Exists(root)) return 0;
  const std::string path = root;
  return FolderMinutes(rate, &path);
}

int CapacityEstimate::DvdMinutes(std::uint64_t rate) {
  if (!recorder_.HasVideoView()) return DvdRamMinutes(rate);
  // -1 means not measured yet. The value is kept between calls, so the three qualities in Refresh
  // share one measurement; if loading fails it stays -1 and the next call tries again.
  if (dvdFreeBlocks == -1) {
    const bool loadHere = !recorder_.IsRecordingSdkLoaded();
    if (!loadHere || recorder_.LoadRecordingSdk() == 0) {
      dvdFreeBlocks = recorder_.GetDvdFreeBlocks();
      if (loadHere) recorder_.UnloadRecordingSdk();
    }
  }
  if (dvdFreeBlocks <= 0 || rate == 0) return 0;
  // Widened to 64 bits before the multiplication by the 2048-byte block size.
  return static_cast<int>(static_cast<std::uint64_t>(dvdFreeBlocks) * 2048 / rate);
}

void CapacityEstimate::InitialFill(const CapacitySettings& s) {
  settings_ = s;
  ComputeRates();
  for (unsigned q = 0; q < 4; ++q) {
    firstFolderMinutes[q] = FolderMinutes(rates_[q], nullptr);
    secondFolderMinutes[q] = SecondFolderMinutes(rates_[q]);
  }
  for (unsigned q = 0; q < 3; ++q) {
    dvdRamMinutes[q] = DvdRamMinutes(rates_[4 + q]);
    // Uses the drive's file-system space and so does not ask the recorder for free blocks;
    // DvdMinutes does that later.
    dvdMinutes[q] = DvdRamMinutes(rates_[7 + q]);
  }
  // With counters at zero, a row longer than zero minutes reads "NG" until Refresh has run.
  for (double& c : counters) c = 0;
}

void CapacityEstimate::Refresh(const CapacitySettings& s, bool measureDvd) {
  settings_ = s;
  ComputeRates();
  for (unsigned q = 0; q < 4; ++q) {
    firstFolderMinutes[q] = FolderMinutes(rates_[q], nullptr);
    secondFolderMinutes[q] = SecondFolderMinutes(rates_[q]);
  }
  for (unsigned q = 0; q < 3; ++q) dvdRamMinutes[q] = DvdRamMinutes(rates_[4 + q]);
  // Without measuring, the earlier DVD minutes stay and feed the counter below.
  if (measureDvd) {
    for (unsigned q = 0; q < 3; ++q) dvdMinutes[q] = DvdMinutes(rates_[7 + q]);
  }
  // The first entry of each group belongs to quality index 0, 4 or 7, the same references that
  // AccountRow charges in.
  counters[0] = firstFolderMinutes[0];
  counters[1] = secondFolderMinutes[0];
  counters[2] = dvdRamMinutes[0];
  counters[3] = dvdMinutes[0];
}

CapacityEstimate::RowFigures CapacityEstimate::AccountRow(const EpgReservation& r) {
  if (r.quality == kEpgQualityMemo || r.quality < 1 || r.quality > 10 || !r.start || !r.end) return {};
  const unsigned q = static_cast<unsigned>(r.quality - 1);
  int length = (r.end->hour * 60 + r.end->minute) - (r.start->hour * 60 + r.start->minute);
  // A row past midnight comes out negative: 23:30 to 00:30 gives -1380, and adding 1440 makes 60.
  if (length < 0) length += 1440;
  const std::uint64_t rate = rates_[q];
  char size[32];
  std::snprintf(size, sizeof size, "%.1fGB", static_cast<double>(rate) * length / 1073741824.0);
  // A row is charged to the destination it goes to, in minutes of that destination's
  // reference quality; it reads "NG" when that destination cannot hold it.
  auto charge = [&](double& counter, unsigned referenceQ) {
    // A 60-minute row at half the reference rate needs 30 reference minutes.
    const double need = rates_[referenceQ] ? static_cast<double>(length) * rate / rates_[referenceQ] : 0;
    const bool fits = counter >= need;
    // Subtracted even when the row does not fit, so the counter can go negative and later rows
    // read "NG" as well.
    counter -= need;
    return fits;
  };
  bool fits = false;
  if (q <= 3) {
    // Worked out before charging, to pick a folder without touching a counter. When neither folder
    // has room, the first one is charged and the row reads "NG".
    const double need = rates_[0] ? static_cast<double>(length) * rate / rates_[0] : 0;
    if (counters[0] >= need) {
      fits = charge(counters[0], 0);
    } else if (counters[1] >= need) {
      fits = charge(counters[1], 0);
    } else {
      fits = charge(counters[0], 0);
    }
  } else if (q <= 6) {
    fits = charge(counters[2], 4);
  } else {
    fits = charge(counters[3], 7);
  }
  return {size, fits ? "OK" : "NG"};
}

bool CapacityEstimate::HasRecordFolderSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, unsigned q,
                                            const std::string& path) const {
  const int free = FolderMinutes(Rate(q), &path);
  // Zero free minutes is refused even for a reservation shorter than a minute, since 0 also stands
  // for an unreadable disk.
  return free != 0 && free >= LengthMinutes(start, end);
}

int CapacityEstimate::ChooseRecordFolder(const SYSTEMTIME& start, const SYSTEMTIME& end, unsigned q) const {
  const int length = LengthMinutes(start, end);
  const int f1 = FolderMinutes(Rate(q), nullptr);
  // 1 names the first folder and 0 the second; 1 is also the answer when neither has room.
  if (f1 != 0 && f1 >= length) return 1;
  const int f2 = SecondFolderMinutes(Rate(q));
  if (f2 != 0 && f2 >= length) return 0;
  return 1;
}

bool CapacityEstimate::HasDvdSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, unsigned q) {
  int free = 0;
  if (q > 6) {
    // Discards the kept block count, so the disc now in the drive is measured.
    dvdFreeBlocks = -1;
    free = DvdMinutes(Rate(q));
  } else {
    free = DvdRamMinutes(Rate(q));
  }
  return free != 0 && free >= LengthMinutes(start, end);
}

}  // namespace guide
