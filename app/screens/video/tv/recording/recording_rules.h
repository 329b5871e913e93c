// The choices a recording start makes before it calls the engine: the quality after the
// drive rules, the folder, recording without time shift, and the encoder's sound and output
// settings. No engine and no window here.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace video {

// Quality indexes 0-3 record files to the hard disk, 4-7 the same qualities to the DVD-RAM
// drive; a direct DVD-VR recording gets the index + 7.
inline constexpr int kDvdRamQualityOffset = 4;
inline constexpr int kDvdQualityOffset = 7;

// A DVD-RAM quality drops to its hard-disk one without DVD-RAM support or without any
// recording drive number.
int QualityForDrives(int quality, bool dvdRamSupport, bool hasRecordingDrive);

// The encoder's settings for a file recording.
struct EncoderAudio {
  int samplingRate = 0;  // TV_SetAudioSamplingRate
  int dataRate = 10;     // TV_SetAudioDataRate: 10 = 192 kbit/s, 11 = 224 kbit/s
  int outputType = 3;    // TV_SetOutputType
  int audioRate = 192000;
};
EncoderAudio ChooseEncoderAudio(int quality, int encoderChipType, int recAudio, int encoderFlag);
// A direct DVD-VR recording: 48 kHz, 192 kbit/s, output type 8.
EncoderAudio DvdEncoderAudio();

// Whether the recording runs without time-shift playback, and its quality after that
// choice: never with `m_DvdramDisable`; always with `m_RecNoTs` or a DVD-RAM quality; and
// for a folder on the first UDF optical drive (the quality then becomes its DVD-RAM one).
struct RecordMode {
  bool dvdRecordMode = false;
  int quality = 0;
};
RecordMode ChooseRecordMode(int quality, bool dvdramDisable, bool recNoTs, const std::string& folder,
                            std::optional<char> udfDriveLetter);

// "%c:\" of a drive number (0 = A).
std::string DriveRoot(int driveNumber);

// Whether a reservation's folder name may name a folder below the record folder: one
// component, no separator, no "..", no drive.
bool IsSafeFolderName(const std::string& name);

struct FolderInputs {
  int quality = 0;
  std::string folderName;  // a reservation's sub-folder, "" for none
  bool useFirstFolder = true;
  std::string firstFolder;   // m_VCRRecFileDir
  std::string secondFolder;  // m_VCRRecFileDir2
  int dvdRamDrive = -1;      // m_VCRRecFileDrv3
  // The folder of the library's video category of that name, if there is one.
  std::function<std::optional<std::string>(const std::string& name)> libraryFolder;
  // Whether a folder has room for the recording at its quality.
  std::function<bool(const std::string& folder)> hasRoom;
};
struct FolderChoice {
  std::string folder;
  bool create = false;       // the folder is made before the recording starts
  bool refusedName = false;  // the folder name was refused and the base folder taken
};
FolderChoice ChooseRecordFolder(const FolderInputs& in);

// A title for an engine field: unchanged when it has at most `limit` CP932 bytes, else its
// first whole characters within `keep` bytes followed by "…" (so never longer than
// keep + 2 bytes). The menu information takes (18, 17), the programme information (64, 61).
std::string CutTitleWithEllipsis(const std::string& utf8, std::size_t limit, std::size_t keep);
inline constexpr std::size_t kMenuTitleLimit = 18;
inline constexpr std::size_t kMenuTitleKeep = 17;
inline constexpr std::size_t kProgramTitleLimit = 64;
inline constexpr std::size_t kProgramTitleKeep = 61;

}  // namespace video
