/*
 * Maps handle values to shared objects and runs the waits on them. A wait first turns its handles
 * into object references under the table lock, then loops under the wait lock: it tries each
 * object in order and sleeps on one condition shared by all objects until NotifyWaiters, a poll
 * step or the deadline makes it look again.
 */
#include "platform/sync/handles.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/sync/kernel_object.h"

namespace plat {

namespace {

std::mutex g_waitLock;
std::condition_variable g_changed;

std::mutex g_tableLock;
std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> g_table;
// Starts above zero, so no handle equals the null that signals failure.
std::uintptr_t g_nextHandle = 0x100;

}  // namespace

std::mutex& WaitLock() { return g_waitLock; }

void NotifyWaiters() { g_changed.notify_all(); }

HANDLE NewHandle(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> lock(g_tableLock);
  // Handle values are never reused, so a stale handle cannot name a newer object.
  std::uintptr_t value = g_nextHandle;
  g_nextHandle += 4;
  g_table.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

// Returns a reference of its own, so the object outlives a CloseHandle on another thread while the
// caller uses it.
std::shared_ptr<KernelObject> ObjectOf(HANDLE handle) {
  {
    std::lock_guard<std::mutex> lock(g_tableLock);
    auto it = g_table.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it != g_table.end()) return it->second;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object;
  {
    std::lock_guard<std::mutex> lock(g_tableLock);
    auto it = g_table.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == g_table.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Moved out before the erase, so that erasing the entry does not run the object's destructor
    // under the lock.
    object = std::move(it->second);
    g_table.erase(it);
  }
  // The object may end here, outside the table's lock.
  object.reset();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  if (waitAll) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  // These references keep the objects alive for the whole wait, even if their handles are closed
  // meanwhile.
  std::vector<std::shared_ptr<KernelObject>> objects;
  bool poll = false;
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<KernelObject> object = ObjectOf(handles[i]);
    if (!object) return WAIT_FAILED;
    // One object that can change outside the process makes the whole wait poll, as no notification
    // would come for it.
    poll = poll || object->ChangesOutsideProcess();
    objects.push_back(std::move(object));
  }

  using Clock = std::chrono::steady_clock;
  const bool forever = milliseconds == INFINITE;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  std::chrono::milliseconds pollStep(1);
  std::unique_lock<std::mutex> lock(g_waitLock);
  for (;;) {
    for (DWORD i = 0; i < count; ++i) {
      DWORD result = objects[i]->TryAcquire();
      // The lowest index wins and later objects stay untouched. An abandoned mutex at index 2
      // gives 0x80 + 2 = 0x82; with at most 64 objects, plain results end at 63 and cannot be
      // mistaken for it.
      if (result != WAIT_TIMEOUT) return result + i;
    }
    Clock::time_point now = Clock::now();
    // Checked after the objects, so a wait of 0 ms still tries each once.
    if (!forever && now >= deadline) return WAIT_TIMEOUT;
    if (poll) {
      Clock::time_point wake = now + pollStep;
      if (!forever) wake = std::min(wake, deadline);
      g_changed.wait_until(lock, wake);
      // Sleeps grow 1, 2, 4, 8, then 16 ms: quick at first, cheap in a long wait.
      pollStep = std::min(pollStep * 2, std::chrono::milliseconds(16));
    } else if (forever) {
      g_changed.wait(lock);
    } else {
      g_changed.wait_until(lock, deadline);
    }
  }
}

}  // namespace plat
