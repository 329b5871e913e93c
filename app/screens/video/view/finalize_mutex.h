// The machine-wide finalize mutex: while some process holds it, the shutdown query answers
// that the PC may not shut down. It is taken at a direct DVD recording's start and around a
// finalize. The name's object vanishes with its last holder, also one that dies.
#pragma once

#include "platform/sync/handles.h"

namespace video {

inline constexpr const char* kFinalizeMutexName = "Global\\TARVOEPG_FINALIZE_MUTEX_NAME";

class FinalizeMutex {
 public:
  FinalizeMutex() = default;
  ~FinalizeMutex() { Release(); }
  FinalizeMutex(const FinalizeMutex&) = delete;
  FinalizeMutex& operator=(const FinalizeMutex&) = delete;

  // Creates the mutex owned, in one step with the test whether it exists. When another
  // holder has it already, no handle is kept; a handle kept from an earlier call stays.
  // Answers whether a handle is kept now.
  bool Acquire();
  // Releases and closes the kept handle, if any.
  void Release();
  bool IsHeld() const { return handle_ != nullptr; }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace video
