// The machine root: the one folder that stands for "this machine" outside the program
// folder. The registry hives, the drive table and the drives' folders and the run-time
// endpoints (locks, sockets) live below it.
#pragma once

#include <string>

namespace plat {

// Default when TARVO_MACHINE_ROOT is not set (a real install).
inline constexpr const char* kDefaultMachineRoot = "/var/lib/tarvo";

// The machine root's host path, without a trailing '/'. Its layout is created on first use
// for each root (the environment variable is read on every call, so a test can switch).
std::string MachineRoot();

// A sub-folder of the machine root, created if missing ("hives", "run", "drives/c" ...).
std::string MachineFolder(const std::string& relative);

// Whether `folder` is a real folder (not a link) that no one but root and this process's
// user can write: only then may what lies in it (a service's status, a socket) be trusted.
bool IsTrustedFolder(const std::string& folder);

// Whether this process counts as an administrator of the machine: root, or a member of the
// group named in <root>/admin-group. TARVO_AS_USER=1 makes any process an ordinary user
// (tests use it to exercise the refusals).
bool IsAdministrator();

// A name for the current user: the login name, else "uid<n>".
std::string CurrentUserName();

// The session of this process (the other platform's console session id). TARVO_SESSION
// overrides it; default 1.
int CurrentSessionId();

}  // namespace plat
