#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "include/sorvexutil.h"
#include "platform/base/host_info.h"
#include "platform/base/win_error.h"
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
  std::optional<std::string> release = plat::KernelRelease();
  if (!release) return Status(plat::GetLastError());
  unsigned major = 0, minor = 0, build = 0;
  std::sscanf(release->c_str(), "%u.%u.%u", &major, &minor, &build);
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = build;
  return Status(ERROR_SUCCESS);
}
