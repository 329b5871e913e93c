/*
 * Works out a recording's settings from the values passed in, keeping no state between calls.
 * Qualities from kDvdRamQualityOffset up stand for the DVD-RAM drive, and the quality, mode and
 * folder choices all test for that. The folder choice reaches the library and the free-space test
 * through callbacks, either of which may be empty.
 */
#include "app/screens/video/tv/recording/recording_rules.h"

#include <cctype>

#include "platform/base/text.h"
#include "platform/fs/paths.h"

namespace video {

int QualityForDrives(int quality, bool dvdRamSupport, bool hasRecordingDrive) {
  // Quality 6 without DVD-RAM support becomes 2; qualities 0 to 3 pass through whatever the drives
  // are.
  if (quality >= kDvdRamQualityOffset && (!dvdRamSupport || !hasRecordingDrive)) return quality - kDvdRamQualityOffset;
  return quality;
}

EncoderAudio ChooseEncoderAudio(int quality, int encoderChipType, int recAudio, int encoderFlag) {
  EncoderAudio a;
  if (quality == 3) {
    a.samplingRate = 0;
    a.dataRate = 11;
    a.outputType = 9;
    a.audioRate = 224000;
    return a;
  }
  a.samplingRate = recAudio;
  if (encoderChipType == 3) {
    a.dataRate = recAudio != 0 ? 11 : 10;
    a.audioRate = recAudio != 0 ? 224000 : 192000;
    // On chip type 3 a non-zero encoder flag holds the output type at 3 even with recAudio set,
    // while the rates still follow recAudio.
    a.outputType = recAudio != 0 && encoderFlag == 0 ? 8 : 3;
  } else {
    a.dataRate = 10;
    a.audioRate = 192000;
    a.outputType = recAudio != 0 ? 8 : 3;
  }
  return a;
}

EncoderAudio DvdEncoderAudio() { return {1, 10, 8, 192000}; }

RecordMode ChooseRecordMode(int quality, bool dvdramDisable, bool recNoTs, const std::string& folder,
                            std::optional<char> udfDriveLetter) {
  // Tested first, so the disable setting wins over recNoTs and over a DVD-RAM quality.
  if (dvdramDisable) return {false, quality};
  if (recNoTs || quality >= kDvdRamQualityOffset) return {true, quality};
  const std::size_t colon = folder.find(':');
  // A path without a colon, such as "/host/Rec", never matches. DVD-RAM qualities have already
  // returned, so the offset is added at most once: 2 becomes 6.
  if (udfDriveLetter && colon != std::string::npos &&
      plat::EqualsNoCase(folder.substr(0, colon), std::string(1, *udfDriveLetter)))
    return {true, quality + kDvdRamQualityOffset};
  return {false, quality};
}

std::string DriveRoot(int driveNumber) { return std::string(1, char('A' + driveNumber)) + ":\\"; }

bool IsSafeFolderName(const std::string& name) {
  // The test for ".." looks anywhere in the name, so "a..b" is refused as well.
  return name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

FolderChoice ChooseRecordFolder(const FolderInputs& in) {
  FolderChoice c;
  if (in.quality >= kDvdRamQualityOffset) {
    c.folder = DriveRoot(in.dvdRamDrive);
    return c;
  }
  const std::string& base = in.useFirstFolder ? in.firstFolder : in.secondFolder;
  c.folder = base;
  if (in.folderName.empty()) return c;
  // A remotely booked reservation names the folder too: it must stay below the base folder.
  if (!IsSafeFolderName(in.folderName)) {
    c.refusedName = true;
    return c;
  }
  if (in.libraryFolder) {
    // Without a hasRoom callback the category is taken as it is. A category lacking room falls
    // through to a sub-folder of the base folder.
    if (const auto category = in.libraryFolder(in.folderName); category && (!in.hasRoom || in.hasRoom(*category))) {
      c.folder = *category;
      return c;
    }
  }
  c.folder = plat::fs::JoinPath(base, in.folderName);
  c.create = true;
  return c;
}

std::string CutTitleWithEllipsis(const std::string& utf8, std::size_t limit, std::size_t keep) {
  const std::string cp932 = plat::Utf8ToCp932(utf8);
  // The limit counts CP932 bytes, not the UTF-8 bytes of the argument: nine kana are 27 bytes in
  // UTF-8 but 18 here, and stay whole under a limit of 18.
  if (cp932.size() <= limit) return utf8;
  return plat::Cp932ToUtf8(plat::CutCp932(cp932, keep)) + "…";
}

}  // namespace video
