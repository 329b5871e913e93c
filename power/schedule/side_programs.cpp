/*
 * Starts the helper and message programs, passes text to the latter through a file in the current
 * folder, and ends them through the process handles it keeps. Program paths come from the registry
 * when both values are there, otherwise from the host folder, and ProgramFile then decides whether
 * the ".exe" stays. The message file is written before its program starts. A stored handle is
 * replaced only after a successful start.
 */
#include "power/schedule/side_programs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/base/text.h"
#include "platform/fs/known_folders.h"
#include "platform/fs/paths.h"
#include "platform/power/power.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"

namespace wakeup {
namespace {

// Settings name programs as "X.exe"; the installed file may lack the ".exe".
std::string ProgramFile(const std::string& path) {
  // A file that exists under the full name wins. With only "MTWakeup2" installed, "MTWakeup2.exe"
  // gives the bare name; with neither there, the path comes back unchanged and the start is tried
  // with it.
  if (plat::IsProgramFile(path) || path.size() < 4 || !plat::EqualsNoCase(path.substr(path.size() - 4), ".exe"))
    return path;
  std::string bare = path.substr(0, path.size() - 4);
  return plat::IsProgramFile(bare) ? bare : path;
}

// The message programs and the scheduler meet in the folder both were started in: these
// files are named relative to it.
constexpr const char* kMessageFile = "timemsgbox.tmp";
constexpr const char* kShutdownDelayFile = "timeshutdown.tmp";

bool WriteMessageFile(const std::string& utf8) {
  std::ofstream out(kMessageFile, std::ios::binary | std::ios::trunc);
  out << plat::Utf8ToCp932(utf8);
  return static_cast<bool>(out.flush());
}

}  // namespace

// An empty answer is the callers' signal to fall back to a program in the host folder.
std::string SideProgramPath(const char* valueName) {
  std::string folder, name;
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, kEpgKey, "Install Path", &folder) || folder.empty()) return "";
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, kEpgKey, valueName, &name) || name.empty()) return "";
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return plat::fs::ToHostPath(folder + name);
}

std::string HostFolder() { return plat::fs::GetProgramFolder() + "/"; }

bool DesktopSessionPresent(const char* uiBackend, const char* display, const char* waylandDisplay) {
  // A variable that is set but empty counts as unset.
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  if (uiBackend != nullptr && std::string(uiBackend) == "headless") return false;
  return set(display) || set(waylandDisplay);
}

bool DesktopSessionPresent() {
  return DesktopSessionPresent(std::getenv("TARVO_UI_BACKEND"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

std::string StartMessageText(const Record& record) {
  char text[128];
  std::snprintf(text, sizeof text, "%02d:%02d から録画を開始します。", record.start().wHour, record.start().wMinute);
  return text;
}

std::string EndMessageText(const Record& record, bool powerOff, const std::string& appName) {
  std::string closing = appName + (powerOff ? "を終了させ、装置の電源をOFFします。" : "を終了します。");
  char head[128];
  // Only the fixed sentence goes through the buffer. The application name comes from the registry
  // with no known length, so it is joined as a string.
  std::snprintf(head, sizeof head, "%02d:%02d に録画が終了しました。&", record.end().wHour, record.end().wMinute);
  return head + closing;
}

int ReadShutdownDelay() {
  // Three bytes are read into four zeroed ones, which leaves the terminator atoi needs. The inner
  // block closes the stream before the file is removed; a file that is too short returns early and
  // stays.
  char bytes[4] = {};
  {
    std::ifstream in(kShutdownDelayFile, std::ios::binary);
    if (!in || !in.read(bytes, 3)) return 0;
  }
  std::remove(kShutdownDelayFile);
  return std::atoi(bytes);
}

SidePrograms::~SidePrograms() {
  // Closing a handle does not end its process, so message programs still on screen outlive this
  // object.
  for (HANDLE h : {startMessage_, endMessage_}) {
    if (h != nullptr) plat::CloseHandle(h);
  }
}

int SidePrograms::StartWakeupHelper(int kind) {
  static const char* const kArguments[4] = {nullptr, "-getmail", "-report", "-reportLCD"};
  // Keeps the index inside kArguments. Kind 0 is valid and starts the program with no argument.
  if (kind < 0 || kind > 3) return 0;
  std::string program = hostFolder_ + "MTWakeup.exe";
  if (!IsExplorerRunning()) {
    program = SideProgramPath("N Wakeup");
    if (program.empty()) program = hostFolder_ + "MTWakeup2.exe";
  }
  std::vector<std::string> argv{ProgramFile(program)};
  if (kArguments[kind]) argv.push_back(kArguments[kind]);
  HANDLE process = plat::StartProcess(argv, {.newProcessGroup = true});
  if (process == nullptr) return 0;
  // The helper is not waited for: 1 means it was started, not that it succeeded.
  plat::CloseHandle(process);
  return 1;
}

HANDLE SidePrograms::StartMessageProgram(const char* valueName, const char* fallback, const std::string& text) {
  // The result is not looked at, so the program is started even when the text could not be
  // written.
  WriteMessageFile(text);
  std::string program = SideProgramPath(valueName);
  if (program.empty()) program = hostFolder_ + fallback;
  return plat::StartProcess({ProgramFile(program)});
}

void SidePrograms::ShowStartMessage(const Record& record) {
  if (HANDLE h = StartMessageProgram("Brevist", "Brevist.exe", StartMessageText(record))) {
    // The earlier program keeps running; from here on CloseStartMessage reaches only the newest
    // one. After a failed start the old handle stays in place.
    if (startMessage_) plat::CloseHandle(startMessage_);
    startMessage_ = h;
  }
}

void SidePrograms::ShowEndMessage(const Record& record, std::int32_t* powerOffRequest) {
  std::string app;
  if (!plat::RegReadString(HKEY_LOCAL_MACHINE, kEpgKey, "N TarvoWendlemarch Name", &app)) app = "Wendlemarch";
  // A null request means no power-off, and the message then speaks only of closing the
  // application.
  bool powerOff = powerOffRequest != nullptr && *powerOffRequest != 0;
  if (HANDLE h = StartMessageProgram("Caldrin", "Caldrin.exe", EndMessageText(record, powerOff, app))) {
    if (endMessage_) plat::CloseHandle(endMessage_);
    endMessage_ = h;
  }
}

void SidePrograms::Close(HANDLE& process) {
  // Null covers both "not started" and "already closed", so repeated calls do nothing. Resetting
  // the caller's handle below also keeps the destructor from closing it twice.
  if (process == nullptr) return;
  plat::TerminateProcess(process, UINT(-1));
  plat::CloseHandle(process);
  process = nullptr;
}

void SidePrograms::KeepAwake() { plat::power::KeepAwake(); }

}  // namespace wakeup
