// Named and unnamed mutexes. "Global\NAME" is one object for the whole machine; any other
// name ("NAME", "Local\NAME") is one object per session (plat::CurrentSessionId()). Names
// are compared with case. A named mutex lives while some live process holds a handle to
// it, and the kernel releases it when its owner dies: the next taker gets WAIT_ABANDONED.
// Ownership is per thread and counted: the owner may take it again and releases it as
// often. Wait for it with plat::WaitForSingleObject.
#pragma once

#include "platform/base/win_error.h"  // ERROR_NOT_OWNER, ERROR_ALREADY_EXISTS
#include "platform/sync/handles.h"

namespace plat {

// Creates the mutex, owned by the calling thread when initialOwner is set, or opens it
// when it already exists: then the last error is ERROR_ALREADY_EXISTS and the caller does
// not own it (otherwise the last error is 0). The test and the creation are one atomic
// step across processes. Null with ERROR_ACCESS_DENIED when another user's processes hold
// the existing object, and with ERROR_INVALID_DATA when something that is no lock stands at
// the name's lock file and this user cannot remove it (plat::locks::PathOfName names it).
// name null or "" makes an unnamed mutex of this process.
HANDLE CreateMutex(BOOL initialOwner, const char* name);

// A handle to an existing mutex, or null with ERROR_FILE_NOT_FOUND (no live process holds
// it) or ERROR_ACCESS_DENIED (another user's).
HANDLE OpenMutex(const char* name);

// Whether the named mutex exists, that is some live process (this one included) holds a
// handle to it; opens nothing and needs no access to it.
bool MutexExists(const char* name);

// Releases one count of the calling thread's ownership; FALSE with ERROR_NOT_OWNER when
// the thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);

}  // namespace plat
