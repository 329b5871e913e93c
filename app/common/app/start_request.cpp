/*
 * Turns command-line words into a request and, for a second start, into a window message for the
 * running instance. ReadCommandLine fills the StartRequest, DecideHandOff weighs it against the
 * model's features, and PostHandOff sends the result to the main window.
 */
#include "app/common/app/start_request.h"

#include <strings.h>

#include "app/common/settings/settings_readers.h"
#include "platform/fs/drives.h"
#include "platform/ui/window.h"

namespace shell {

namespace {

bool Is(std::string_view word, const char* text) {
  return word.size() == std::char_traits<char>::length(text) && strncasecmp(word.data(), text, word.size()) == 0;
}

std::string_view WithoutLead(std::string_view word) {
  if (!word.empty() && (word.front() == '/' || word.front() == '-')) word.remove_prefix(1);
  return word;
}

}  // namespace

StartRequest ReadCommandLine(const std::vector<std::string>& args, const DriveTypeQuery& driveType) {
  const DriveTypeQuery query =
      driveType ? driveType : [](std::string_view root) { return static_cast<UINT>(plat::fs::GetDriveType(root)); };
  StartRequest r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = WithoutLead(args[i]);
    r.lastSwitch = std::string(word);
    if (Is(word, kSwitchRecord)) r.recordSwitch = 1;
    // Runs for each word after "Record" too, before the tests below. "Record EPG" ends with screen
    // 1, while "EPG Record" ends with 0.
    if (r.recordSwitch) r.screenRequest = 0;
    if (Is(word, kSwitchDvdAudio)) r.dvdAudio = 1;
    if (Is(word, kSwitchRing)) r.screenRequest = 5, r.startedAtLogon = 1;
    if (Is(word, kSwitchFen)) r.screenRequest = 5;
    if (Is(word, kSwitchTv)) r.screenRequest = 0;
    if (Is(word, kSwitchDvd)) r.screenRequest = 2;
    if (Is(word, kSwitchLib)) {
      r.screenRequest = 4;
      if (i + 1 >= args.size()) {
        r.libraryDrive = -1;
      } else {
        const std::string& next = args[i + 1];
        const UINT type = next.empty() ? 0 : query(next);
        if (type != 0 /* DRIVE_UNKNOWN */ && type != 1 /* DRIVE_NO_ROOT_DIR */) {
          r.libraryDrive = std::toupper(static_cast<unsigned char>(next.front()));
          // Reading stops at a usable drive, so "LIB" stays the last switch. Otherwise the loop
          // goes on and reads the next argument as a word of its own.
          return r;
        }
      }
    }
    if (Is(word, kSwitchCd)) r.screenRequest = 2;
    if (Is(word, kSwitchEpg)) r.screenRequest = 1;
  }
  return r;
}

ModelFlags ReadModelFlags() {
  return {settings::IsTvSupported() != FALSE, settings::IsFenSupported() != FALSE,
          settings::IsRingSupported() != FALSE};
}

bool ShouldForwardSwitch(std::string_view word, const ModelFlags& model) {
  if (Is(word, kSwitchRing)) return model.ring;
  if (Is(word, kSwitchFen)) return model.fen;
  if (Is(word, kSwitchTv) || Is(word, kSwitchEpg)) return model.tv;
  for (const char* w : {kSwitchDvd, kSwitchLib, kSwitchCd, kSwitchDvdAudio, kSwitchRecord})
    if (Is(word, w)) return true;
  return false;
}

std::optional<HandOff> DecideHandOff(StartRequest request, bool hasArguments, const ModelFlags& model) {
  // The last word alone decides whether anything is forwarded: "TV foo" is dropped, "foo TV" goes
  // through on a model with TV.
  if (hasArguments && !ShouldForwardSwitch(request.lastSwitch, model)) return std::nullopt;
  if (!hasArguments && model.fen && model.ring) request.screenRequest = 5;
  // The audio request wins over any screen request.
  if (request.dvdAudio) return HandOff{WM_APP_DVD_AUDIO, 0, 0};
  if (request.screenRequest == -1) return std::nullopt;
  // "LIB d:\" sends mode 4 with 68, the code of 'D'; "RING" sends mode 5 with 1.
  const LPARAM l =
      request.screenRequest == 4 && request.libraryDrive != -1 ? request.libraryDrive : request.startedAtLogon;
  return HandOff{WM_APP_MODE_REQUEST, static_cast<WPARAM>(request.screenRequest), l};
}

bool PostHandOff(const HandOff& handOff) {
  // The same text serves as class and title, and both must match.
  HWND running = ::FindWindow(kMainWindowName, kMainWindowName);
  if (!running) return false;
  return ::PostMessage(running, handOff.message, handOff.wParam, handOff.lParam) != FALSE;
}

}  // namespace shell
