// Reports to the outside library RCTVX (loaded by name, export ordinal 6 with the remote
// booking's number and a flag) of how a remotely booked reservation ended.
#pragma once

namespace shell {

// The booking was cancelled or its recording stopped early: (number, 1).
void NotifyRemoteReservation(int number);
// Its recording reached its end: (number, 0).
void NotifyRemoteReservationDone(int number);

}  // namespace shell
