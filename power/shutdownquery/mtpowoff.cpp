#include "include/mtpowoff.h"

#include "platform/sync/mutex.h"
#include "platform/ui/window.h"

extern "C" __attribute__((visibility("default"))) int MTPOWOFF_IsPendingShutdown(void) {
  if (FindWindow("MTEPGVBI", nullptr) != nullptr) return 0;
  if (FindWindow("MTWAKEUP", nullptr) != nullptr) return 0;
  // Existence, not access: a finalize mutex of another user still holds the shutdown back.
  if (plat::MutexExists("Global\\TARVOEPG_FINALIZE_MUTEX_NAME")) return 0;
  return 1;
}
