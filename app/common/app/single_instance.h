// The one instance per machine: the global mutex "Global\TARVOEPG_EXE_MUTEX_NAME", owned by
// the running instance from its start to its end.
#pragma once

#include <string>

#include "platform/sync/handles.h"

namespace shell {

inline constexpr const char* kInstanceMutexName = "Global\\TARVOEPG_EXE_MUTEX_NAME";

enum class InstanceClaim {
  Owned,        // this process is the instance
  RunningHere,  // another instance this user may open holds the mutex: hand over and end
  OtherUser,    // another user's instance holds it and it cannot be shared: message 3020
  Unusable,     // the mutex cannot be made (no other instance): Problem() says why
};

class InstanceMutex {
 public:
  InstanceMutex() = default;
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;
  ~InstanceMutex() { Release(); }

  // Whether an instance that this process may open holds the mutex (opens nothing that stays
  // open); another user's instance answers false.
  static bool AnotherInstanceRuns();
  // Creates and owns the mutex in one step: two starts at the same moment cannot both own
  // it, the later one learns that it exists.
  InstanceClaim Claim();
  bool Owned() const { return handle_ != nullptr; }
  // Releases and closes the mutex when this process owns it.
  void Release();
  // After Unusable: the message that names the lock's file and what is wrong with it.
  std::string Problem() const;

 private:
  HANDLE handle_ = nullptr;
  DWORD error_ = 0;
};

}  // namespace shell
