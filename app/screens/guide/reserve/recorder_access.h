// What the reservation window asks of the video view's recording side and of the disks.
// The video view answers through RecorderAccess, which the window is made with; DiskSpace
// reads the drive table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace guide {

class RecorderAccess {
 public:
  virtual ~RecorderAccess() = default;
  virtual bool HasVideoView() const = 0;
  virtual int TunerCount() const = 0;
  virtual int EncoderChipType() const = 0;
  // The composite and S-video input counts of the shown pane; false when it cannot answer.
  virtual bool GetVideoInputCount(int* composite, int* svideo) const = 0;
  // The DVD recording support of the current pane.
  virtual bool NeedsRecordingSdk() = 0;
  virtual int LoadRecordingSdk() = 0;
  virtual int UnloadRecordingSdk() = 0;
  virtual bool IsRecordingSdkLoaded() const = 0;
  // -1 no medium, 0 ready, 1 must be formatted, 2 blank, 3 no usable medium.
  virtual int CheckDvdRecordingDrive(int drive, int* mediaType) = 0;
  virtual void SetDvdMediaType(int mediaType) = 0;
  virtual int GetDvdFreeBlocks() = 0;
  // Whether any pane records now (the DVD support must then stay loaded).
  virtual bool IsAnyPaneRecording() const = 0;
  // The two format dialogs; true when each ended with OK.
  virtual bool ConfirmFormat() = 0;
  virtual bool RunFormat() = 0;
};

class DiskSpace {
 public:
  virtual ~DiskSpace() = default;
  // Bytes free to the caller on the volume of a system path; nothing when unknown.
  virtual std::optional<std::uint64_t> FreeBytes(const std::string& path) const;
  virtual bool Exists(const std::string& path) const;
};

}  // namespace guide
