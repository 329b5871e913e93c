/*
 * Keeps each event as one flag guarded by the shared WaitLock(): waits read it through TryAcquire,
 * while SetEvent and ResetEvent turn a handle back into its object and change the flag through
 * Set. A name becomes a key into a map of weak references, so open handles keep an event alive and
 * the map merely finds it.
 */
#include "platform/sync/event.h"

#include <map>
#include <optional>
#include <string>

#include "platform/base/win_error.h"
#include "platform/sync/kernel_object.h"
#include "platform/sync/lock_file.h"

namespace plat {

namespace {

class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

  // Runs under WaitLock(), so test and reset are one step: of two waiters on an auto-reset event,
  // the first clears the flag and the second gets WAIT_TIMEOUT.
  DWORD TryAcquire() override {
    if (!signalled_) return WAIT_TIMEOUT;
    if (!manualReset_) signalled_ = false;
    return WAIT_OBJECT_0;
  }

  void Set(bool signalled) {
    std::lock_guard<std::mutex> lock(WaitLock());
    signalled_ = signalled;
    // Clearing the flag lets no waiter through, so only setting it wakes them.
    if (signalled) NotifyWaiters();
  }

 private:
  const bool manualReset_;
  bool signalled_;
};

std::mutex g_namedLock;
std::map<std::string, std::weak_ptr<EventObject>> g_named;

// Call with g_namedLock held, since an entry whose last handle has closed is erased here.
std::shared_ptr<EventObject> FindOpen(const std::string& key) {
  auto it = g_named.find(key);
  if (it == g_named.end()) return nullptr;
  std::shared_ptr<EventObject> object = it->second.lock();
  if (!object) g_named.erase(it);
  return object;
}

}  // namespace

HANDLE CreateEvent(BOOL manualReset, BOOL initialState, const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return NewHandle(std::make_shared<EventObject>(manualReset, initialState));
  }
  // The lock file's path is only the key here: named events do not leave the process.
  std::optional<std::string> key = locks::PathOfName(name);
  if (!key) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  // Held from the lookup to the insertion, so two threads creating the same name end up with one
  // object.
  std::lock_guard<std::mutex> lock(g_namedLock);
  if (std::shared_ptr<EventObject> object = FindOpen(*key)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return NewHandle(object);
  }
  auto object = std::make_shared<EventObject>(manualReset, initialState);
  g_named[*key] = object;
  SetLastError(ERROR_SUCCESS);
  return NewHandle(object);
}

HANDLE OpenEvent(const char* name) {
  std::optional<std::string> key = locks::PathOfName(name ? name : "");
  if (!key) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_namedLock);
  if (std::shared_ptr<EventObject> object = FindOpen(*key)) return NewHandle(object);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

BOOL SetEvent(HANDLE event) {
  std::shared_ptr<EventObject> object = ObjectAs<EventObject>(event);
  if (!object) return FALSE;
  object->Set(true);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  std::shared_ptr<EventObject> object = ObjectAs<EventObject>(event);
  if (!object) return FALSE;
  object->Set(false);
  return TRUE;
}

}  // namespace plat
