// Starting programs (by argument vector, never through a shell), their exit codes, the
// list of running processes and this program's own command line. A process handle is
// waited for with plat::WaitForSingleObject and closed with plat::CloseHandle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/sync/handles.h"

namespace plat {

struct StartOptions {
  bool show = true;              // shown normally or hidden: kept for callers, no effect here
  bool wait = false;             // return only once the program has ended
  bool newProcessGroup = false;  // the program leads a process group of its own
  bool quiet = false;            // its output and errors go nowhere (not to the terminal)
};

// Starts argv[0] (a host path; no search of PATH) with argv[1..] as its arguments, each
// passed as it is. Returns the process handle, or null with the last error set
// (ERROR_FILE_NOT_FOUND for a missing program, ERROR_ACCESS_DENIED ...).
HANDLE StartProcess(const std::vector<std::string>& argv, const StartOptions& options = {});

// STILL_ACTIVE (259) while the program runs, then its exit code; the code given to
// TerminateProcess when it was ended that way; 128 + the signal number when a signal
// ended it otherwise.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
// Ends the program at once; FALSE with ERROR_ACCESS_DENIED when it has ended already.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);

// The host path of a program named by a bare file name (as settings name them:
// "MTWakeup.exe") in the program folder: the name itself, or without its ".exe", matched
// without case. Names with '/', '\\' or ".." are refused (ERROR_INVALID_NAME); "" when
// refused or not found.
std::string FindProgram(std::string_view bareName);
// Whether this process may run the file at a host path, taken as it is (no case matching).
bool IsProgramFile(const std::string& hostPath);

// The permission bits that every file and folder this process makes goes without (the
// mask, 022 or 077 ...); returns the former mask.
unsigned SetFileCreationMask(unsigned mask);

struct ProcessEntry {
  DWORD pid = 0;
  std::string name;  // the executable's file name ("TarvoFenView")
  std::string path;  // its full path where it can be read, else ""
};
// The running processes, by pid.
std::vector<ProcessEntry> ListProcesses();

// This program's command line: the program as started first, then the arguments.
std::vector<std::string> GetCommandLineArgs();

}  // namespace plat
