// The three design periods of a day: day from time 1, night from time 2, midnight from
// time 3, each until the next; times in minutes after midnight.
#pragma once

namespace shell {

struct DesignTimes {
  int t1 = 360, t2 = 1080, t3 = 1440;
};

// Places the stored times on one clock line: time 1 with 1440 read as 0, the others with
// 1440 added when below time 1.
DesignTimes NormaliseDesignTimes(int time1, int time2, int time3);

// 1 (day), 2 (night) or 3 (midnight) for a minute of the day (0-1439).
int DesignPeriod(const DesignTimes& times, int minuteOfDay);

}  // namespace shell
