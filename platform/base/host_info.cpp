#include "platform/base/host_info.h"

#include <sys/utsname.h>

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

}  // namespace plat
