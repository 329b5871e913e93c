// The programs the schedule starts beside its host: the wake-up program and the start and
// end message programs with their message file.
#pragma once

#include <functional>
#include <string>

#include "platform/sync/handles.h"
#include "power/schedule/schedule.h"

namespace wakeup {

inline constexpr const char* kEpgKey = "Software\\MORVANE\\Vistrum\\EPG";

// The settings' "Install Path" joined with the named value, as a host path; "" when either
// is missing or empty.
std::string SideProgramPath(const char* valueName);
// The host program's folder, ending in '/'.
std::string HostFolder();
// Linux has no "Explorer.EXE"; what the schedule asks of it is whether someone may be at a
// desktop to see the wake-up program, so a graphical session stands in for it: a display
// is set (X11 or Wayland) and the window layer is not held headless (TARVO_UI_BACKEND).
bool DesktopSessionPresent(const char* uiBackend, const char* display, const char* waylandDisplay);
bool DesktopSessionPresent();  // from this process's environment
// The message texts (UTF-8) of the start and end message programs.
std::string StartMessageText(const Record& record);
std::string EndMessageText(const Record& record, bool powerOff, const std::string& appName);
// "timeshutdown.tmp" in the current folder: the number its first 3 bytes begin with; the
// file is deleted once read. 0 when it is missing or short.
int ReadShutdownDelay();

class SidePrograms : public ScheduleHost {
 public:
  // `desktopSession` answers IsExplorerRunning; tests pass their own.
  explicit SidePrograms(
      std::string hostFolder, std::function<bool()> desktopSession = [] { return DesktopSessionPresent(); })
      : hostFolder_(std::move(hostFolder)), desktopSession_(std::move(desktopSession)) {}
  ~SidePrograms() override;

  bool IsExplorerRunning() override { return desktopSession_(); }
  int StartWakeupHelper(int kind) override;
  void ShowStartMessage(const Record& record);
  void ShowEndMessage(const Record& record, std::int32_t* powerOffRequest) override;
  void CloseStartMessage() override { Close(startMessage_); }
  void CloseEndMessage() override { Close(endMessage_); }
  void KeepAwake() override;

 private:
  static void Close(HANDLE& process);
  HANDLE StartMessageProgram(const char* valueName, const char* fallback, const std::string& text);

  std::string hostFolder_;
  std::function<bool()> desktopSession_;
  HANDLE startMessage_ = nullptr;  // handles, not ids: a reused id cannot be hit
  HANDLE endMessage_ = nullptr;
};

}  // namespace wakeup
