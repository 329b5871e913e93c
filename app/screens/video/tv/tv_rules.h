// The TV pane's decisions, kept apart from its window and engine: the pane state from the
// engine's mode, status and speed; what a play-state notice asks for; which controls are
// enabled and shown in a state; the front panel's words; the channel texts; where things go.
#pragma once

#include <string>

#include "app/screens/video/pane/video_view_base.h"

namespace video::tv {

// Pane states (the play state as the TV pane sets it).
inline constexpr int kStateUnknown = 0, kStateStopped = 1, kStatePlaying = 2, kStatePaused = 3, kStateFastForward = 4,
                     kStateRewind = 5, kStateRecordingOnly = 6, kStatePreview = 7;

// The engine status -> pane state; a status above 7 keeps `current`.
int StateFromStatus(int status, int current);

// Where the status of an engine mode comes from.
enum class StatusSource { kTv, kFile, kMode };
StatusSource StatusSourceOf(int mode);

struct StateInput {
  int mode = 0;                   // TV_GetVCRMode's mode
  int status = 0;                 // from the source StatusSourceOf(mode) names (unused for kMode)
  double speed = 1.0;             // TV_GetSpeed, read in the playing state only
  int state = 0, speedIndex = 1;  // the pane's before
  double speed2 = 1.2, speed3 = 2.5;
};
struct StateOutcome {
  int state = 0;
  bool recording = false;
  int speedIndex = 1;
  bool backToNormal = false;  // the index has just come back to 1
};
StateOutcome DecideState(const StateInput& in);

// A play-state notice (WM_USER+201) and what the pane does about it.
struct PlayStateFacts {
  WPARAM code = 0;
  LPARAM detail = 0;
  bool recording = false;
  bool dvdRecording = false;
  bool restartTimers = false;
};
struct PlayStateReaction {
  bool continueRecording = false;  // the segment ended: the recording goes on in a new file
  bool play = false;
  bool stopRecording = false;
  bool restartTimers = false;
  bool giveFileName = false;  // the engine records without a file name
  bool noSignal = false;      // "映像信号なし" in area 3 for 3 s
  std::string text;           // for area 2
  int seconds = 3;
  bool updateButtons = true;
};
PlayStateReaction ReactToPlayState(const PlayStateFacts& f);

// The controls of a state.
struct ButtonFacts {
  int state = 0;
  bool timeShift = false, recording = false, dvdRecordMode = false, active = false;
  bool atLiveEdge = false, atBufferStart = false;
  int speedIndex = 1;
};
struct ControlState {
  bool enabled = false, visible = true, pressed = false;
};
struct ButtonMatrix {
  ControlState play, stop, record, fastForward, rewind, speed[3], seekBar, seekEarlier, seekLater;
  ControlState channelUp, channelDown, voice;
  bool clearLag = false;    // the lag text is emptied
  bool clearTexts = false;  // the on-screen texts are cleared
};
ButtonMatrix DecideButtons(const ButtonFacts& f);

// The front panel's words of a TV pane.
struct FrontPanelWords {
  int kind = 2;
  int third = 0;  // 0: the base's
  int fourth = 0;
  bool zeroPosition = false;
};
FrontPanelWords DecideFrontPanel(int state, bool recording, ChannelCode shown, int speedIndex);

// The channel display's text: "%d" a tuner channel, "V%d" composite, "S%d" S-video, else "".
std::string ChannelDisplayText(ChannelCode code);

// The pane's layout for a client size, the large-video layout and the picture's rectangle
// (GetVideoRect mode 1 of the client).
struct TvPaneLayout {
  POINT rewind, play, speed[3], fastForward, stop, record, eject, voice, channelUp, channelDown;
  RECT channelNumber, lag, seekBar;
  POINT seekEarlier, seekLater, speedBack;
  RECT videoArea;  // black, with the frame corners; at least the picture
};
TvPaneLayout LayoutTvPane(int w, int h, bool big, const RECT& picture);

}  // namespace video::tv
