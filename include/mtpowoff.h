// libMTPOWOFF.so: whether a shutdown may go ahead now.
//
//   Ordinal 1  MTPOWOFF_IsPendingShutdown
#pragma once

extern "C" {

// 1 when none of these is present, else 0: a top-level window of class "MTEPGVBI" (the EPG
// loader), one of class "MTWAKEUP" (the wake-up program), the mutex
// "Global\TARVOEPG_FINALIZE_MUTEX_NAME" (a DVD finalize; present whoever holds it, also when
// this process may not open it).
int MTPOWOFF_IsPendingShutdown(void);

}  // extern "C"
