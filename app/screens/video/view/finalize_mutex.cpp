/*
 * Keeps at most one handle to the named mutex, and only when this object created it.
 */
#include "app/screens/video/view/finalize_mutex.h"

#include "platform/sync/mutex.h"

namespace video {

bool FinalizeMutex::Acquire() {
  // Creating it again would find our own mutex existing and be taken for another holder's.
  if (handle_) return true;
  HANDLE h = plat::CreateMutex(TRUE, kFinalizeMutexName);
  if (h && plat::GetLastError() == ERROR_ALREADY_EXISTS) {
    plat::CloseHandle(h);  // someone else's: it holds the shutdown back already
    h = nullptr;
  }
  handle_ = h;
  return handle_ != nullptr;
}

void FinalizeMutex::Release() {
  if (!handle_) return;
  plat::ReleaseMutex(handle_);
  plat::CloseHandle(handle_);
  handle_ = nullptr;
}

}  // namespace video
