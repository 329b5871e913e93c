// The display's state: what it shows (the last show call) plus the full-screen, recording
// and program-start marks, rewritten whole after every call that changes it.
#include "include/mtlcdd.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/base/machine_root.h"
#include "platform/fs/files.h"

namespace {

struct Display {
  std::string show = "idle";    // idle, value, tv, tvrec, file, dvd, cd
  int state = 0, a = 0, b = 0;  // the call's integers after the state
  double position = 0;
  int fullScreen = 0, recording = 0, programStarts = 0;
};

std::mutex g_mu;
Display g_display;

void Write() {
  char text[256];
  std::snprintf(text, sizeof text,
                "show=%s\nstate=%d\na=%d\nb=%d\nposition=%.3f\nfullscreen=%d\nrecording=%d\nprogram=%d\n",
                g_display.show.c_str(), g_display.state, g_display.a, g_display.b, g_display.position,
                g_display.fullScreen, g_display.recording, g_display.programStarts);
  // The display shows what the file says: a call that leaves it as it is (a start repeats
  // the same state several times) writes nothing.
  plat::fs::WriteFileAtomicIfChanged(plat::MachineFolder("run/lcd") + "/state", text);
}

void Show(const char* show, int state, int a, int b, double position) {
  std::lock_guard lock(g_mu);
  g_display.show = show;
  g_display.state = state;
  g_display.a = a;
  g_display.b = b;
  g_display.position = position;
  Write();
}

}  // namespace

extern "C" {

void MTLCDD_ShowIdle() { Show("idle", 0, 0, 0, 0); }
void MTLCDD_ShowValue(int value) { Show("value", 0, value, 0, 0); }
void MTLCDD_ShowTv(int state, int channel, double position, int one) { Show("tv", state, channel, one, position); }
void MTLCDD_ShowTvRecording(int state, int kind, int channel, double position) {
  Show("tvrec", state, kind, channel, position);
}
void MTLCDD_ShowFile(int state, double position) { Show("file", state, 0, 0, position); }
void MTLCDD_ShowDvd(int state, int chapter, double position) { Show("dvd", state, chapter, 0, position); }
void MTLCDD_ShowCd(int state, int track, double position) { Show("cd", state, track, 0, position); }

void MTLCDD_SetFullScreen(int on) {
  std::lock_guard lock(g_mu);
  g_display.fullScreen = on ? 1 : 0;
  Write();
}

void MTLCDD_StartProgram() {
  std::lock_guard lock(g_mu);
  ++g_display.programStarts;
  Write();
}

void MTLCDD_SetRecording(int on) {
  std::lock_guard lock(g_mu);
  g_display.recording = on ? 1 : 0;
  Write();
}

const MtlcddExport MTLCDD_Exports[] = {
    {1, "MTLCDD_ShowIdle", reinterpret_cast<void*>(&MTLCDD_ShowIdle)},
    {2, "MTLCDD_ShowValue", reinterpret_cast<void*>(&MTLCDD_ShowValue)},
    {3, "MTLCDD_ShowTv", reinterpret_cast<void*>(&MTLCDD_ShowTv)},
    {4, "MTLCDD_ShowTvRecording", reinterpret_cast<void*>(&MTLCDD_ShowTvRecording)},
    {5, "MTLCDD_ShowFile", reinterpret_cast<void*>(&MTLCDD_ShowFile)},
    {6, "MTLCDD_ShowDvd", reinterpret_cast<void*>(&MTLCDD_ShowDvd)},
    {7, "MTLCDD_ShowCd", reinterpret_cast<void*>(&MTLCDD_ShowCd)},
    {37, "MTLCDD_SetFullScreen", reinterpret_cast<void*>(&MTLCDD_SetFullScreen)},
    {0, "MTLCDD_StartProgram", reinterpret_cast<void*>(&MTLCDD_StartProgram)},
    {0, "MTLCDD_SetRecording", reinterpret_cast<void*>(&MTLCDD_SetRecording)},
    {0, nullptr, nullptr},
};

void* MTLCDD_GetProcByOrdinal(int ordinal) {
  for (const MtlcddExport* e = MTLCDD_Exports; e->name; ++e)
    if (ordinal != 0 && e->ordinal == ordinal) return e->proc;
  return nullptr;
}

}  // extern "C"
