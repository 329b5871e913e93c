// The first start on a machine: the channel set-up program, the time-shift, recording and
// picture folders, and the start at logon for a model with the ring window.
#pragma once

#include <functional>
#include <string>

#include "app/common/settings/drive_search.h"

namespace shell {

struct FirstRunEnv {
  std::function<bool()> canWriteMachineKey;  // the machine-key write test
  std::function<void()> runChannelSetup;     // runs the set-up program and waits for it
  settings::FreeSpaceQuery freeSpace;        // empty: ask the drives
  std::string sharedDataFolder;              // without a trailing backslash
  std::string programPath;                   // this program's host path; "" for none
  bool ringSupported = false;
};

enum class FirstRunResult { Done, NoMachineAccess };

FirstRunResult RunFirstRun(const FirstRunEnv& env);

// The start at logon: the machine's "Run" value named after the program (data: the quoted
// path and " -RING") and an XDG autostart entry of the same command. The entry goes to
// TARVO_XDG_AUTOSTART_DIR, default /etc/xdg/autostart.
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
bool RegisterAutostart(const std::string& programPath);
std::string AutostartFolder();
// The name of the "Run" value and the autostart entry: the program's file name without extension.
std::string AutostartName(const std::string& programPath);
// The desktop entry's text for a program path (Exec quoted as the entry format asks).
std::string AutostartEntry(const std::string& programPath);

}  // namespace shell
