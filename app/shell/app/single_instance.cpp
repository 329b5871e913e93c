/*
 * Uses a named mutex, held for as long as the instance runs, to tell a second start that one is
 * already there.
 */
#include "app/shell/app/single_instance.h"

#include "platform/base/win_error.h"
#include "platform/sync/mutex.h"

namespace shell {

bool InstanceMutex::AnotherInstanceRuns() {
  HANDLE h = plat::OpenMutex(kInstanceMutexName);
  if (h) {
    plat::CloseHandle(h);
    return true;
  }
  // Another user's instance cannot be opened, but it exists all the same.
  return plat::MutexExists(kInstanceMutexName);
}

InstanceClaim InstanceMutex::Claim() {
  if (handle_) return InstanceClaim::Owned;
  HANDLE h = plat::CreateMutex(TRUE, kInstanceMutexName);
  if (!h) return InstanceClaim::OtherUser;
  if (plat::GetLastError() == ERROR_ALREADY_EXISTS) {
    // The name existed already, so this handle owns nothing; keeping it open would hold the mutex
    // alive after the other instance ends.
    plat::CloseHandle(h);
    return InstanceClaim::RunningHere;
  }
  handle_ = h;
  return InstanceClaim::Owned;
}

void InstanceMutex::Release() {
  if (!handle_) return;
  plat::ReleaseMutex(handle_);
  plat::CloseHandle(handle_);
  handle_ = nullptr;
}

}  // namespace shell
