// Status of a service as it reports it: the state, the controls it accepts, its exit code
// and its progress while a state change is pending. Each report goes to the service's
// status file under the machine root (read by "remove" and by tests) and, when the
// process runs under systemd with a notify socket, to systemd.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

constexpr DWORD SERVICE_WIN32_OWN_PROCESS = 0x10;

constexpr DWORD SERVICE_STOPPED = 1;
constexpr DWORD SERVICE_START_PENDING = 2;
constexpr DWORD SERVICE_STOP_PENDING = 3;
constexpr DWORD SERVICE_RUNNING = 4;
constexpr DWORD SERVICE_CONTINUE_PENDING = 5;
constexpr DWORD SERVICE_PAUSE_PENDING = 6;
constexpr DWORD SERVICE_PAUSED = 7;

constexpr DWORD SERVICE_ACCEPT_STOP = 0x1;
constexpr DWORD SERVICE_ACCEPT_PAUSE_CONTINUE = 0x2;
constexpr DWORD SERVICE_ACCEPT_SHUTDOWN = 0x4;

// The exit code that says "see the service-specific code".
constexpr DWORD ERROR_SERVICE_SPECIFIC_ERROR = 1066;

struct SERVICE_STATUS {
  DWORD dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  DWORD dwCurrentState = SERVICE_STOPPED;
  DWORD dwControlsAccepted = 0;
  DWORD dwWin32ExitCode = 0;
  DWORD dwServiceSpecificExitCode = 0;
  DWORD dwCheckPoint = 0;
  DWORD dwWaitHint = 0;
};

namespace plat {

// <machine root>/run/services/<name>.status
std::string ServiceStatusPath(std::string_view name);

// Records the status of this process's service. False when it cannot be delivered.
bool SetServiceStatus(std::string_view name, const SERVICE_STATUS& status);

struct ServiceState {
  SERVICE_STATUS status;
  int pid = 0;  // the process that reported it
};
// The last report of the service; a process that ended without reporting "stopped" reads
// as stopped. Nothing when the service never reported.
std::optional<ServiceState> QueryServiceStatus(std::string_view name);

}  // namespace plat
