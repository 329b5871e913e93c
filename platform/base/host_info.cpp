/*
 * Asks the kernel through uname, getpid and stat at each call, keeping no result, and reports
 * failure as nullopt.
 */
#include "platform/base/host_info.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/win_error.h"

namespace plat {

std::optional<std::string> KernelRelease() {
  struct utsname name {};
  if (::uname(&name) != 0) {
    SetLastError(static_cast<DWORD>(ErrorFromErrno(errno)));
    return std::nullopt;
  }
  return std::string(name.release);
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

std::optional<HostFileIdentity> IdentifyHostFile(const std::string& hostPath) {
  struct stat st;
  // stat follows links, so a link has the identity of its target. Every failure, not just a
  // missing file, gives nullopt.
  if (::stat(hostPath.c_str(), &st) != 0) return std::nullopt;
  return HostFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace plat
