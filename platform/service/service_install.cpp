/*
 * Installs a service in three steps, the registry record, the unit file and the link that enables
 * it, and returns at the first step that fails. Removal stops the service first, then deletes the
 * link, the unit and last the record. Both sides build their paths from the service name with the
 * same helpers, so a change to a path there holds for installing and removing alike.
 */
#include "platform/service/service_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/win_error.h"
#include "platform/registry/registry.h"
#include "platform/service/service_control.h"
#include "platform/service/service_status.h"

namespace plat {

namespace {

constexpr DWORD kAutoStart = 2;
constexpr DWORD kErrorNormal = 1;

std::string UnitPath(std::string_view name) { return SystemdUnitFolder() + "/" + std::string(name) + ".service"; }
std::string WantsLink(std::string_view name) {
  return SystemdUnitFolder() + "/multi-user.target.wants/" + std::string(name) + ".service";
}

// One word of a unit's command line: quoted, with the characters systemd treats
// specially escaped ('%' starts a specifier).
std::string UnitWord(std::string_view text) {
  // For example, a path ending in "100%" is written as "100%%", and a quote or backslash gets a
  // backslash in front.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string UnitText(const ServiceConfig& config) {
  std::string text = "[Unit]\nDescription=" + config.displayName +
                     "\n\n[Service]\nType=notify\nNotifyAccess=main\nExecStart=" + UnitWord(config.imagePath) + "\n";
  // A service installed for another machine root keeps serving that root.
  if (const char* root = std::getenv("TARVO_MACHINE_ROOT"); root && *root)
    text += "Environment=" + UnitWord(std::string("TARVO_MACHINE_ROOT=") + root) + "\n";
  text += "\n[Install]\nWantedBy=multi-user.target\n";
  return text;
}

// The text goes to a temporary file that is renamed over the target, so a reader finds the old
// unit or the complete new one, not a partial one. O_NOFOLLOW makes the open fail if the temporary
// name is a symbolic link.
LONG WriteText(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return ErrorFromErrno(errno);
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  int err = errno;
  // close() can still report a failed write. Its error counts only if the write itself succeeded,
  // so the first failure is the one returned.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return ERROR_SUCCESS;
  if (ok) err = errno;
  ::unlink(temp.c_str());
  // A short write need not set errno, so EIO stands in when no error code was left.
  return ErrorFromErrno(err ? err : EIO);
}

}  // namespace

std::string SystemdUnitFolder() {
  const char* dir = std::getenv("TARVO_SYSTEMD_UNIT_DIR");
  return dir && *dir ? dir : "/etc/systemd/system";
}

std::string ServiceKeyPath(std::string_view name) {
  return "SYSTEM\\CurrentControlSet\\Services\\" + std::string(name);
}

LONG InstallService(const ServiceConfig& config) {
  // The name becomes both a file name and one level of a registry path, so a slash of either kind
  // would point somewhere else.
  if (config.name.empty() || config.name.find_first_of("/\\") != std::string::npos) return ERROR_INVALID_NAME;
  RegKey key;
  if (LONG rc = key.create(HKEY_LOCAL_MACHINE, ServiceKeyPath(config.name)); rc != ERROR_SUCCESS) return rc;
  // The braced list is evaluated completely before the loop starts: all six values are attempted,
  // and the first error in list order is returned.
  for (LONG rc : {key.WriteDword("Type", SERVICE_WIN32_OWN_PROCESS), key.WriteDword("Start", kAutoStart),
                  key.WriteDword("ErrorControl", kErrorNormal), key.WriteString("ImagePath", config.imagePath),
                  key.WriteString("DisplayName", config.displayName), key.WriteString("ObjectName", "LocalSystem")})
    if (rc != ERROR_SUCCESS) return rc;
  std::string folder = SystemdUnitFolder();
  ::mkdir(folder.c_str(), 0755);
  if (LONG rc = WriteText(UnitPath(config.name), UnitText(config)); rc != ERROR_SUCCESS) return rc;
  ::mkdir((folder + "/multi-user.target.wants").c_str(), 0755);
  ::unlink(WantsLink(config.name).c_str());
  // symlink() fails if the name exists, which is why any earlier link is removed just before; this
  // lets a service be installed again.
  if (::symlink(UnitPath(config.name).c_str(), WantsLink(config.name).c_str()) != 0) return ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}

LONG RemoveService(std::string_view name, int maxPolls) {
  RegKey key;
  bool recorded = key.open(HKEY_LOCAL_MACHINE, ServiceKeyPath(name)) == ERROR_SUCCESS;
  key.reset();
  struct stat st;
  // lstat() also finds a unit that is a dangling link.
  bool unit = ::lstat(UnitPath(name).c_str(), &st) == 0;
  if (!recorded && !unit) return ERROR_SERVICE_DOES_NOT_EXIST;
  if (ControlService(name, SERVICE_CONTROL_STOP)) {
    // A process that dies while stopping reads as stopped and ends the wait. Once the polls run
    // out, the removal goes on whatever the state.
    for (int i = 0; i < maxPolls; ++i) {
      std::optional<ServiceState> state = QueryServiceStatus(name);
      if (!state || state->status.dwCurrentState == SERVICE_STOPPED) break;
      ::usleep(1000 * 1000);
    }
  }
  ::unlink(WantsLink(name).c_str());
  // The unit or the record alone is enough for a removal; only the part that was found is deleted.
  if (unit && ::unlink(UnitPath(name).c_str()) != 0) return ErrorFromErrno(errno);
  if (recorded) return RegDeleteTree(HKEY_LOCAL_MACHINE, ServiceKeyPath(name));
  return ERROR_SUCCESS;
}

}  // namespace plat
