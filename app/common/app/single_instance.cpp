#include "app/common/app/single_instance.h"

#include "platform/base/win_error.h"
#include "platform/sync/lock_file.h"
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
  if (!h) {
    // Only another user's live instance is refused as such; anything else is a fault to name.
    error_ = plat::GetLastError();
    return error_ == DWORD(ERROR_ACCESS_DENIED) ? InstanceClaim::OtherUser : InstanceClaim::Unusable;
  }
  if (plat::GetLastError() == ERROR_ALREADY_EXISTS) {
    plat::CloseHandle(h);
    return InstanceClaim::RunningHere;
  }
  handle_ = h;
  return InstanceClaim::Owned;
}

std::string InstanceMutex::Problem() const {
  const std::string file = plat::locks::PathOfName(kInstanceMutexName).value_or(kInstanceMutexName);
  if (error_ == DWORD(ERROR_INVALID_DATA))
    return "起動の確認に使うファイルの場所に別のものが置かれていて使えません.\n管理者に削除を依頼してください.\n" + file;
  return "起動の確認に使うファイルを使えません.\n" + file + "\n" + plat::ErrorText(LONG(error_));
}

void InstanceMutex::Release() {
  if (!handle_) return;
  plat::ReleaseMutex(handle_);
  plat::CloseHandle(handle_);
  handle_ = nullptr;
}

}  // namespace shell
