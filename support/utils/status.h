// Each status function reports the outcome of its own work: the thread's last error is set
// to it on the way out, so a value left by an earlier call never reads as this call's.
#pragma once

#include "platform/base/win_error.h"

namespace sorvex {

inline DWORD Status(DWORD code) {
  plat::SetLastError(code);
  return code;
}

}  // namespace sorvex
