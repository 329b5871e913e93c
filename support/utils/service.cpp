#include <sys/utsname.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "include/sorvexutil.h"
#include "platform/fs/files.h"
#include "support/utils/status.h"

using sorvex::Status;

namespace {
// What the other platform answers for a file without version information.
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
}  // namespace

CService& CService::operator=(const CService&) = default;

// Files of this system (ELF programs and libraries) carry no version resource, so there is
// never a translation table to find.
DWORD CService::ReadVersionResource(char* file, VS_FIXEDFILEINFO& /*info*/) {
  if (!file || !plat::fs::IsFile(file)) return Status(ERROR_FILE_NOT_FOUND);
  return Status(ERROR_RESOURCE_TYPE_NOT_FOUND);
}

DWORD CService::GetOSVersion(OSVERSIONINFOA* info) {
  if (!info) return Status(ERROR_INVALID_PARAMETER);
  std::memset(info, 0, sizeof *info);
  info->dwOSVersionInfoSize = sizeof *info;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  struct utsname name {};
  if (::uname(&name) != 0) return Status(plat::ErrorFromErrno(errno));
  unsigned major = 0, minor = 0, build = 0;
  std::sscanf(name.release, "%u.%u.%u", &major, &minor, &build);
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = build;
  return Status(ERROR_SUCCESS);
}
