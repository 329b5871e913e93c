/*
 * Runs one grab on a worker: read the status, copy the still, begin a session if idle, tune
 * onward, then post the notice. The result is stored before the post, so whoever reacts to the
 * message finds it complete. Finish() moves the result out, so it is good for one call per job.
 */
#include "app/screens/video/strip/grab_thread.h"

#include <algorithm>
#include <system_error>

#include "include/avdeck.h"
#include "platform/base/global_memory.h"
#include "platform/sync/thread_priority.h"

bool CGetTVBitmapThread::CreateThread(const Job& job) {
  job_ = job;
  try {
    return thread_.Start([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
}

void CGetTVBitmapThread::Run() {
  plat::SetCurrentThreadIdle();
  Result r;
  CAvDeck* engine = job_.engine;
  r.status = engine->TV_GetStatus();
  HANDLE dib = nullptr;
  DWORD size = 0;
  if (engine->TV_CaptureStillImage(&dib, &size) == 0 && dib) {
    // The smaller of the reported and the allocated size, so the copy stays inside the block.
    const std::size_t bytes = std::min<std::size_t>(size, plat::GlobalSize(static_cast<HGLOBAL>(dib)));
    if (const void* p = plat::GlobalLock(static_cast<HGLOBAL>(dib))) {
      r.still.assign(static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + bytes);
      r.captured = true;
      plat::GlobalUnlock(static_cast<HGLOBAL>(dib));
    }
    engine->TV_FreeDibHandle(dib);
  }
  // Without a session the live picture needs a new one; its window is started on the UI thread.
  if (r.status == kStatusIdle) engine->TV_Begin(0);
  // Must follow the capture, or the still would show the next channel; -1 leaves the tuner alone.
  if (job_.nextKey != -1) engine->TV_Pellatune(job_.nextKey);
  {
    std::lock_guard lock(mu_);
    result_ = std::move(r);
  }
  ::PostMessage(notify_, message_, 0, 0);
}

CGetTVBitmapThread::Result CGetTVBitmapThread::Finish() {
  thread_.Join(INFINITE);
  std::lock_guard lock(mu_);
  return std::move(result_);
}
