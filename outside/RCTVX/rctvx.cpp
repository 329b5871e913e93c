// The stand-in keeps nothing but the log of its calls, for tests and people to read.
#include "include/rctvx.h"

#include <cstdio>
#include <mutex>

#include "platform/base/machine_root.h"
#include "platform/fs/files.h"

extern "C" {

int RCTVX_ReportReservation(std::uint32_t number, std::uint32_t flag) {
  static std::mutex mu;
  char line[64];
  std::snprintf(line, sizeof line, "number=%08X flag=%u\n", number, flag);
  std::lock_guard lock(mu);
  return plat::fs::AppendToFile(plat::MachineFolder("outside") + "/rctvx.log", line) ? 0 : 1;
}

const RctvxExport RCTVX_Exports[] = {
    {6, "RCTVX_ReportReservation", reinterpret_cast<void*>(&RCTVX_ReportReservation)},
    {0, nullptr, nullptr},
};

void* RCTVX_GetProcByOrdinal(int ordinal) {
  for (const RctvxExport* e = RCTVX_Exports; e->ordinal != 0; ++e)
    if (e->ordinal == ordinal) return e->proc;
  return nullptr;
}

}  // extern "C"
