// The programs the schedule starts beside its host: the wake-up program and the start and
// end message programs with their message file.
#pragma once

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
// Whether a process whose path contains "Explorer.EXE" runs (the desktop shell).
bool IsExplorerProcessRunning();
// The message texts (UTF-8) of the start and end message programs.
std::string StartMessageText(const Record& record);
std::string EndMessageText(const Record& record, bool powerOff, const std::string& appName);
// "timeshutdown.tmp" in the current folder: the number its first 3 bytes begin with; the
// file is deleted once read. 0 when it is missing or short.
int ReadShutdownDelay();

class SidePrograms : public ScheduleHost {
 public:
  explicit SidePrograms(std::string hostFolder) : hostFolder_(std::move(hostFolder)) {}
  ~SidePrograms() override;

  bool IsExplorerRunning() override { return IsExplorerProcessRunning(); }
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
  HANDLE startMessage_ = nullptr;  // handles, not ids: a reused id cannot be hit
  HANDLE endMessage_ = nullptr;
};

}  // namespace wakeup
