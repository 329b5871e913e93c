// Books a reservation for the tests of the started program: once, on the main tuner and
// channel 4, starting a whole minute from now; answers the scheduler's result (0: stored).
#pragma once

#include "app/screens/guide/reserve/owned_reservation.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"

namespace shelltest {

inline int BookOnce(int minutesFromNow, int lengthMinutes = 30) {
  guide::OwnedReservation r;
  SYSTEMTIME start = plat::AddMinutes(plat::GetLocalTime(), minutesFromNow);
  start.wSecond = start.wMilliseconds = 0;
  r.start() = guide::ToBlock(start);
  r.end() = guide::ToBlock(plat::AddMinutes(start, lengthMinutes));
  r.rec().tunerId = kEpgTunerFirst;
  r.rec().quality = kEpgQualityHddStandard;
  r.rec().period = kEpgPeriodOnce;
  r.rec().channel = 4;
  return EpgPlanLink_AddReservation(&r.rec());
}

}  // namespace shelltest
