// What the power-off program does: the switch it was given, and the hand-over to the
// desktop's shutdown dialog.
#pragma once

#include <string>
#include <vector>

namespace mkpowoff {

// Exit codes: the request went through; it failed; another hand-over is under way.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kAlreadyRunning = 2;

inline constexpr const char* kMutexName = "MKPOWOFF_EXE_MUTEX_NAME";

// The program's string table.
inline constexpr const char* kProgramManagerTitle = "Program Manager";                                 // 1
inline constexpr const char* kExplorerKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";  // 2
inline constexpr const char* kShutdownSettingValue = "Shutdown Setting";                               // 3
inline constexpr const char* kDvdPlayerTitle = "MGI PURE DIVA";                                        // 4
inline constexpr const char* kBroadcastClass = "infocity_bitcast";                                     // 6

// 'U', 'S', 'H' for the first of "-U", "-S", "-H" found (in that order) anywhere in the
// arguments joined by blanks, with case; 0 for none.
char FindSwitch(const std::vector<std::string>& arguments);

// Shut down, suspend or hibernate (switch 'U', 'S' or 'H').
int EndSession(char which);

// Asks the outside programs to finish and the desktop to show its shutdown dialog.
int HandOver();

}  // namespace mkpowoff
