#include "app/main_window/recording/remote_report.h"

#include <cstdint>

#include "platform/process/library.h"

namespace shell {
namespace {

void Report(int number, std::uint32_t flag) {
  // Loaded once and kept for the program's run; a missing library reports nothing.
  static HMODULE library = plat::LoadLibrary("RCTVX.DLL");
  if (!library) return;
  using ByOrdinal = void* (*)(int);
  auto byOrdinal = reinterpret_cast<ByOrdinal>(plat::GetProcAddress(library, "RCTVX_GetProcByOrdinal"));
  if (!byOrdinal) return;
  using ReportProc = int (*)(std::uint32_t, std::uint32_t);
  if (auto report = reinterpret_cast<ReportProc>(byOrdinal(6))) report(static_cast<std::uint32_t>(number), flag);
}

}  // namespace

void NotifyRemoteReservation(int number) { Report(number, 1); }
void NotifyRemoteReservationDone(int number) { Report(number, 0); }

}  // namespace shell
