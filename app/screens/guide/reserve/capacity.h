// The recording capacity estimate: free disk, DVD-RAM and DVD space as recording minutes of
// each quality, the size and state columns of the reservation lists, and the answers
// whether a reservation fits a folder or a disc and which record folder it goes to.
#pragma once

#include <cstdint>
#include <string>

#include "app/screens/guide/quality/quality.h"
#include "app/screens/guide/reserve/recorder_access.h"
#include "include/epg_reservation.h"
#include "platform/base/win_types.h"

namespace guide {

struct CapacitySettings {
  QualitySettings quality;
  DWORD recVrLpcm = 0;
  std::string recordDir1;     // m_VCRRecFileDir
  std::string recordDir2;     // m_VCRRecFileDir2
  int dvdRamDrive = 3;        // m_VCRRecFileDrv3, 0 = A:
  std::string programFolder;  // measured when the first folder is missing
};

// The settings from the settings store and the application's recording drives.
CapacitySettings ReadCapacitySettings(const RecorderAccess& recorder);

// The audio bits per second of quality q (the DVD qualities ask the drive for linear PCM).
int GetQualityAudioRate(unsigned q, const CapacitySettings& s, RecorderAccess& recorder);

// Length in minutes of [start, end): whole minutes, a rounding half-second allowed.
int LengthMinutes(const SYSTEMTIME& start, const SYSTEMTIME& end);

class CapacityEstimate {
 public:
  CapacityEstimate(RecorderAccess& recorder, const DiskSpace& disks);

  // Fresh settings, then the rate table and the minutes (the DVD itself only when
  // `measureDvd`; at construction the DVD minutes come from the DVD-RAM drive).
  void Refresh(const CapacitySettings& s, bool measureDvd);
  void InitialFill(const CapacitySettings& s);

  std::uint64_t Rate(unsigned q) const { return q < 10 ? rates_[q] : rates_[0]; }
  int FolderMinutes(std::uint64_t rate, const std::string* path) const;
  int SecondFolderMinutes(std::uint64_t rate) const;
  int DvdRamMinutes(std::uint64_t rate);
  int DvdMinutes(std::uint64_t rate);

  struct RowFigures {
    std::string size;   // "%.1fGB"
    std::string state;  // "OK", "NG"
  };
  // One reservation row of the all-reservations list, in start order; empty for memos.
  RowFigures AccountRow(const EpgReservation& r);

  bool HasRecordFolderSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, unsigned q, const std::string& path) const;
  // 1: the first record folder, 0: the second. 1 also when neither has room.
  int ChooseRecordFolder(const SYSTEMTIME& start, const SYSTEMTIME& end, unsigned q) const;
  bool HasDvdSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, unsigned q);

  // The DVD's free 2048-byte blocks; -1 until measured again.
  int dvdFreeBlocks = -1;

  int firstFolderMinutes[4] = {};
  int secondFolderMinutes[4] = {};
  int dvdRamMinutes[3] = {};
  int dvdMinutes[3] = {};
  // Minutes left as rows are charged: first folder and second folder (at q 0), DVD-RAM (q 4),
  // DVD (q 7). Fractions are kept, so short rows add up as they should.
  double counters[4] = {};

 private:
  void ComputeRates();
  RecorderAccess& recorder_;
  const DiskSpace& disks_;
  CapacitySettings settings_;
  std::uint64_t rates_[10] = {};
};

}  // namespace guide
