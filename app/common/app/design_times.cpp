/*
 * Sets the day's times on one line that runs past midnight, so plain comparisons find the period.
 */
#include "app/common/app/design_times.h"

namespace shell {

DesignTimes NormaliseDesignTimes(int time1, int time2, int time3) {
  DesignTimes t;
  t.t1 = time1 == 1440 ? 0 : time1;
  t.t2 = time2 < t.t1 ? time2 + 1440 : time2;
  t.t3 = time3 < t.t1 ? time3 + 1440 : time3;
  return t;
}

int DesignPeriod(const DesignTimes& t, int minuteOfDay) {
  // With times 360, 1080 and 1440, minute 100 becomes 1540 and falls in period 3.
  const int now = minuteOfDay < t.t1 ? minuteOfDay + 1440 : minuteOfDay;
  if (t.t1 <= now && now < t.t2) return 1;
  if (t.t2 <= now && now < t.t3) return 2;
  return 3;
}

}  // namespace shell
