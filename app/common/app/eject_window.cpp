/*
 * Turns the stored local time into Unix seconds and compares: an eject at 1000 covers starts up to
 * 1029.
 */
#include "app/common/app/eject_window.h"

#include "platform/base/time.h"

namespace shell {

bool IsWithinEjectWindow(std::string_view stored, std::int64_t nowUnix) {
  if (stored.empty()) return false;
  SYSTEMTIME st = plat::MakeSystemTime(2000, 1, 1);
  if (!plat::ParseSystemTime(stored, kEjectTimeFormat, &st)) return false;
  return plat::UnixFromLocalTime(st) + kEjectWindowSeconds > nowUnix;
}

}  // namespace shell
