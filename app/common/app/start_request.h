// What a start of the program asks for: the switches of its command line, and what a second
// start hands over to the instance that already runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/ui/messages.h"

namespace shell {

// The switch words (string table 5000-5012). "VCR" (5006) is no switch.
inline constexpr const char* kSwitchRecord = "Record";
inline constexpr const char* kSwitchTv = "TV";
inline constexpr const char* kSwitchEpg = "EPG";
inline constexpr const char* kSwitchDvd = "DVD";
inline constexpr const char* kSwitchCd = "CD";
inline constexpr const char* kSwitchLib = "LIB";
inline constexpr const char* kSwitchDvdAudio = "DVDA";
inline constexpr const char* kSwitchFen = "FEN";
inline constexpr const char* kSwitchRing = "RING";

// The messages the running instance's frame answers.
inline constexpr UINT WM_APP_MODE_REQUEST = WM_APP + 201;    // wParam mode, lParam drive or logon flag
inline constexpr UINT WM_APP_DVD_AUDIO = WM_APP + 210;       // (0, 0)
inline constexpr UINT WM_APP_EPG_UPDATED = WM_APP + 215;     // (0, 0)
inline constexpr UINT WM_APP_SELECT_CHANNEL = WM_APP + 3;    // lParam ChannelCode
inline constexpr UINT WM_APP_OPEN_CONTENT = WM_APP + 510;    // wParam item, this process only
inline constexpr UINT WM_APP_SCHEDULE_QUERY = WM_APP + 600;  // lParam minutes
inline constexpr UINT WM_APP_IGNORED = WM_APP + 200;

// The main window's class and title (first line of string 128).
inline constexpr const char* kMainWindowName = "TarvoFenView";

struct StartRequest {
  int recordSwitch = 0;    // "Record" was given
  int dvdAudio = 0;        // "DVDA" was given
  int screenRequest = -1;  // 0, 1, 2, 4 or 5; -1 for none
  int libraryDrive = -1;   // upper-case letter after "LIB"; -1 for none
  int startedAtLogon = 0;  // "RING"
  std::string lastSwitch;  // the last word read
};

// The drive type (DRIVE_UNKNOWN 0, DRIVE_NO_ROOT_DIR 1, ...) of an argument after "LIB".
using DriveTypeQuery = std::function<UINT(std::string_view)>;

// Reads every argument, the program path first. Without a query the drive table answers.
StartRequest ReadCommandLine(const std::vector<std::string>& args, const DriveTypeQuery& driveType = {});

struct ModelFlags {
  bool tv = true;
  bool fen = false;
  bool ring = false;
};
ModelFlags ReadModelFlags();

// Whether a second start forwards its last switch to the running instance.
bool ShouldForwardSwitch(std::string_view word, const ModelFlags& model);

struct HandOff {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const HandOff&) const = default;
};
// The message a second start posts to the running instance, or nothing. `request` is
// that start's command line; `hasArguments` whether it had any beyond the program path.
std::optional<HandOff> DecideHandOff(StartRequest request, bool hasArguments, const ModelFlags& model);

// Posts the hand-off to the running instance's main window; false when none was found.
bool PostHandOff(const HandOff& handOff);

}  // namespace shell
