// The base of every object a HANDLE names, for the modules that add kinds of objects
// (processes). All object state is guarded by one lock, so that a wait can look at several
// objects at once and sleep on one condition.
#pragma once

#include <memory>
#include <mutex>

#include "platform/base/win_error.h"
#include "platform/sync/handles.h"

namespace plat {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Takes the object when it is signalled: WAIT_OBJECT_0, WAIT_ABANDONED, else
  // WAIT_TIMEOUT. Called with WaitLock() held.
  virtual DWORD TryAcquire() = 0;
  // True when the object can become signalled by something outside this process (another
  // process releasing a lock, a child ending); waits on it look again every few ms.
  virtual bool ChangesOutsideProcess() const { return false; }
};

// The lock over every object's state.
std::mutex& WaitLock();
// Wakes the waiters to look again; call after making an object signalled.
void NotifyWaiters();

// A new handle to the object (never null).
HANDLE NewHandle(std::shared_ptr<KernelObject> object);
// The object a handle names, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<KernelObject> ObjectOf(HANDLE handle);

// The object as a given kind, or null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> ObjectAs(HANDLE handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(ObjectOf(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace plat
