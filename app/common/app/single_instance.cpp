#include "app/common/app/single_instance.h"

#include "platform/base/win_error.h"
#include "platform/sync/mutex.h"

namespace shell {

bool InstanceMutex::AnotherInstanceRuns() {
  // Only an instance this process may open takes a hand-over; another user's cannot be
  // opened, and the start learns of it when it fails to create the mutex.
  HANDLE h = plat::OpenMutex(kInstanceMutexName);
  if (!h) return false;
  plat::CloseHandle(h);
  return true;
}

InstanceClaim InstanceMutex::Claim() {
  if (handle_) return InstanceClaim::Owned;
  HANDLE h = plat::CreateMutex(TRUE, kInstanceMutexName);
  if (!h) return InstanceClaim::OtherUser;
  if (plat::GetLastError() == ERROR_ALREADY_EXISTS) {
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
