// MTLCDD: the front panel's small status display. Every call is fire and forget. The
// stand-in keeps the display's state in "<machine root>/run/lcd/state" (one "key=value" a
// line), where tests and a viewer read it.
#pragma once

extern "C" {

void MTLCDD_ShowIdle(void);                                                      // 1: no playback
void MTLCDD_ShowValue(int value);                                                // 2
void MTLCDD_ShowTv(int state, int channel, double position, int one);            // 3: watching TV
void MTLCDD_ShowTvRecording(int state, int kind, int channel, double position);  // 4: kind 3 or 4
void MTLCDD_ShowFile(int state, double position);                                // 5: library file
void MTLCDD_ShowDvd(int state, int chapter, double position);                    // 6
void MTLCDD_ShowCd(int state, int track, double position);                       // 7: audio CD
void MTLCDD_SetFullScreen(int on);                                               // 37
void MTLCDD_StartProgram(void);
void MTLCDD_SetRecording(int on);

struct MtlcddExport {
  int ordinal;  // 0: exported by name only
  const char* name;
  void* proc;
};
extern const MtlcddExport MTLCDD_Exports[];

// The procedure of an ordinal, null for one the library does not export.
void* MTLCDD_GetProcByOrdinal(int ordinal);

}  // extern "C"

// Channel numbers of the video inputs.
inline constexpr int kLcdChannelComposite = 254;
inline constexpr int kLcdChannelSVideo = 255;
