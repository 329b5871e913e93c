// Handles to the layer's waitable objects (mutexes, events, threads, processes) and the
// waits on them, in the shape the system's code is written in.
#pragma once

#include "platform/base/win_types.h"

using HANDLE = void*;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

namespace plat {

// Waits until the object is signalled, at most `milliseconds` (INFINITE: no limit).
// WAIT_OBJECT_0; WAIT_ABANDONED when a mutex is taken whose owner ended without releasing
// it (the caller owns it now); WAIT_TIMEOUT; WAIT_FAILED with the last error set.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Waits until any one of the objects is signalled: WAIT_OBJECT_0 + index of the first
// signalled, WAIT_ABANDONED_0 + index, WAIT_TIMEOUT or WAIT_FAILED. Waiting for all at
// once (waitAll) is not supported and fails with ERROR_NOT_SUPPORTED.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Closes a handle; the object goes when its last handle is closed. FALSE with
// ERROR_INVALID_HANDLE for a handle that is not open.
BOOL CloseHandle(HANDLE handle);

}  // namespace plat
