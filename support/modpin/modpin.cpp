// The token is the existence of a named mutex: creating it answers whether it existed,
// in one step for every process, and the last handle's close (or its process's end)
// removes it.
#include "include/modpin.h"

#include "platform/base/win_error.h"
#include "platform/sync/mutex.h"

namespace {
// No "Global\" prefix: the token is one per session, as the processes sharing the outside
// library run in one user's session.
constexpr const char* kTokenName = "FLOWCORE";
}  // namespace

extern "C" BOOL FCLock(HANDLE* token) {
  if (!token) {
    plat::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HANDLE mutex = plat::CreateMutex(FALSE, kTokenName);
  if (!mutex) return FALSE;  // no token was made: the caller must not think it holds one
  if (plat::GetLastError() == ERROR_ALREADY_EXISTS) {
    plat::CloseHandle(mutex);
    plat::SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  *token = mutex;
  return TRUE;
}

extern "C" BOOL FCUnlock(HANDLE token) { return plat::CloseHandle(token); }
