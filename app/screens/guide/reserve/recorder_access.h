// What the reservation window asks of the video view's recording side and of the disks.
// The video view answers through RecorderAccess once it exists; until then the defaults
// answer as a program without a video view does. DiskSpace reads the drive table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace guide {

class RecorderAccess {
 public:
  virtual ~RecorderAccess() = default;
  virtual bool HasVideoView() const { return false; }
  virtual int TunerCount() const { return 0; }
  virtual int EncoderChipType() const { return 0; }
  // The composite and S-video input counts of the shown pane; false when it cannot answer.
  virtual bool GetVideoInputCount(int* composite, int* svideo) const {
    (void)composite, (void)svideo;
    return false;
  }
  // The DVD recording support of the current pane.
  virtual bool NeedsRecordingSdk() { return false; }
  virtual int LoadRecordingSdk() { return -1; }
  virtual int UnloadRecordingSdk() { return 0; }
  virtual bool IsRecordingSdkLoaded() const { return false; }
  // -1 no medium, 0 ready, 1 must be formatted, 2 blank, 3 no usable medium.
  virtual int CheckDvdRecordingDrive(int drive, int* mediaType) {
    (void)drive;
    *mediaType = 0;
    return -1;
  }
  virtual void SetDvdMediaType(int mediaType) { (void)mediaType; }
  virtual int GetDvdFreeBlocks() { return 0; }
  // Whether any pane records now (the DVD support must then stay loaded).
  virtual bool IsAnyPaneRecording() const { return false; }
  // The two format dialogs; true when each ended with OK.
  virtual bool ConfirmFormat() { return false; }
  virtual bool RunFormat() { return false; }
};

class DiskSpace {
 public:
  virtual ~DiskSpace() = default;
  // Bytes free to the caller on the volume of a system path; nothing when unknown.
  virtual std::optional<std::uint64_t> FreeBytes(const std::string& path) const;
  virtual bool Exists(const std::string& path) const;
};

}  // namespace guide
