// Disc and changer checks for the media library: classify the drive of a folder, check
// that the expected disc is in it and writable, switch the DVD-RAM changer's folder mode,
// and list a folder's media files with a recording's thumbnails grouped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/devices/devices.h"
#include "platform/fs/files.h"

// Drive kinds as MNGetDriveType answers them.
constexpr int MEDIATYPE_UNKOWN = -11;
constexpr int MEDIATYPE_LOCALDISK = -12;
constexpr int MEDIATYPE_DVDRAM = -14;
constexpr int MEDIATYPE_DVDCHANGER = -15;
constexpr int MEDIATYPE_NETWORK = -16;

// MNDiskCheck mode bits.
constexpr int kDiskCheckWritable = 1;
constexpr int kDiskCheckSerial = 2;
constexpr int kDiskCheckStoreSerial = 4;

// MNDiskCheck answers.
constexpr int kDiskOk = 0;
constexpr int kDiskUnreadable = 1;
constexpr int kDiskOtherDisc = 3;
constexpr int kDiskWriteProtected = 19;
constexpr int kDiskNotReady = 21;

// Where the checks' messages go when they are asked to show them (the main frame's error
// box); without a reporter they are dropped.
void SetDiscErrorReporter(std::function<void(const std::string& text)> reporter);

// The changer's device, or null (in this system normally null).
std::unique_ptr<plat::devices::Device> MNDVDChangerOpen();
void MNDVDChangerClose(std::unique_ptr<plat::devices::Device> handle);
// The changer's drive number (0 = A), or -1.
int MNDVDChangerGetDrive();
// 1 when the changer is in (or was put into) folder mode `mode` (0 or 1), else 0.
BOOL MNDVDChangerSetFolderMode(int mode);

// Checks the disc of `path` (its first character is the drive letter; the write test makes
// its file inside `path`): 0, 1, 3, 19 or 21.
int MNDiskCheck(std::string_view path, int mode, std::int32_t* serial, bool showMessages);
// Classifies the drive of `path` and reads its serial; FALSE for an unknown drive kind or
// a volume that cannot be read.
BOOL MNGetDriveType(std::string_view path, int* kind, std::int32_t* serial);

// Appends the files of `folder` matching `pattern` to `list`; the number appended.
int ScanFolderFiles(std::string_view pattern, std::string_view folder, std::vector<plat::fs::FindEntry>& list);

// A content's files as a folder scan finds them.
struct QvnFileGroup {
  std::string name;            // the base name: the file's name, or "<recording>_qvn.mav"
  std::int64_t writeTime = 0;  // seconds since 1970 of the (first) file's last write
  int tag = 0;                 // the caller's value (the disk key)
  int count = 0;
  std::vector<std::string> files;
  int continued = 0;  // the next group continues this content
};

void BuildQvnFileGroups(std::string_view pattern, std::string_view folder, int tag, std::vector<QvnFileGroup>& groups);
void FreeQvnFileGroups(std::vector<QvnFileGroup>& groups);
