// Events: manual-reset (stays signalled until reset, wakes every waiter) and auto-reset
// (a successful wait resets it, so one waiter passes per set). Named events are shared
// inside this process only: "Global\NAME" and per-session names as for mutexes.
#pragma once

#include "platform/base/win_types.h"
#include "platform/sync/handles.h"

namespace plat {

// A new event, or the existing one of that name (last error ERROR_ALREADY_EXISTS; the
// flags are then ignored). name null or "" makes an unnamed event.
HANDLE CreateEvent(BOOL manualReset, BOOL initialState, const char* name = nullptr);
// A handle to an existing named event, or null with ERROR_FILE_NOT_FOUND.
HANDLE OpenEvent(const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

}  // namespace plat
