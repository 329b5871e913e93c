// RCTVX: the outside library that hears how a remotely booked (mail) reservation ended. It
// is loaded by name ("RCTVX.DLL") and called by export ordinal 6 with the booking number and
// a flag: 0 when the recording reached its end, 1 when the booking was cancelled or its
// recording stopped early. The answer is not used. The stand-in appends one line per call,
// "number=<hex> flag=<n>", to "<machine root>/outside/rctvx.log".
#pragma once

#include <cstdint>

extern "C" {

int RCTVX_ReportReservation(std::uint32_t number, std::uint32_t flag);  // 6

struct RctvxExport {
  int ordinal;
  const char* name;
  void* proc;
};
extern const RctvxExport RCTVX_Exports[];

// The procedure of an ordinal, null for one the library does not export.
void* RCTVX_GetProcByOrdinal(int ordinal);

}  // extern "C"
