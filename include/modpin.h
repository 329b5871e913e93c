// ModPin: one token per session that guards the use of the outside media object library.
// Whoever holds the token holds an open handle to the named mutex "FLOWCORE"; the mutex is
// never owned or waited for, its existence is the token. The system frees the token when
// its holder's process ends.
#pragma once

#include "platform/base/win_types.h"
#include "platform/sync/handles.h"

#define MODPIN_EXPORT __attribute__((visibility("default")))

extern "C" {
// Ordinal 2: takes the token into *token and answers TRUE; FALSE, *token untouched, when
// someone holds it already or it cannot be made (the last error says which).
MODPIN_EXPORT BOOL FCLock(HANDLE* token);
// Ordinal 3: gives the token back; TRUE when the handle was open and is closed now.
MODPIN_EXPORT BOOL FCUnlock(HANDLE token);
}
