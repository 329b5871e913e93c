// The staged screen-mode change: the checks a request must pass, and the idle steps that run
// the phases 1 leave, 2 begin, 3 start, 4 end and 0 attach, so that the display can update
// between them.
#pragma once

#include <functional>

namespace video {

// Screen modes (the main frame's): 0 TV with the large video, 1 TV with the guide, 2 DVD,
// 3 audio CD, 4 library, 5 the Fen home screen.
inline constexpr int kModeTvLarge = 0, kModeTv = 1, kModeDvd = 2, kModeAudioCd = 3, kModeLibrary = 4, kModeFen = 5;

// Messages of a refused request (string ids), shown with the exclamation icon.
inline constexpr unsigned kMsgRecording = 3014;
inline constexpr unsigned kMsgArming = 3015;
inline constexpr const char* kMsgRecordingText = "録画中です. 先に録画を停止してください.";
inline constexpr const char* kMsgArmingText = "録画準備中です.";

// What a request is checked against.
struct ModeRequestFacts {
  bool hasCurrentPane = true;
  int pendingStep = 0;   // the application's staged-change step; nonzero: a change is pending
  int currentMode = -1;  // the main frame's
  bool backgroundRecording = true;  // the model records in the background (m_BKRecNoSupport 0)
  bool tunerRecording[2] = {false, false};  // main and second TV pane
  int slotState[2] = {0, 0};               // the reservation slots of tuners 1 and 2
};

struct ModeRequestCheck {
  bool accepted = false;
  unsigned message = 0;  // kMsgRecording or kMsgArming for a refusal the user is told of
};

// Whether a change to `mode` may start. A request without a current pane, while a change is
// pending or for the current mode is refused silently.
ModeRequestCheck CheckModeRequest(int mode, const ModeRequestFacts& facts);

// One idle period of a pending change: runs `phase` for the step and advances it, 1 -> 2 ->
// 3 -> 4; after 4 the step becomes 0 and phase 0 runs as well. A phase may clear the step
// itself (nothing more runs then). Answers whether a change was pending.
bool RunModeChangeStep(int& step, const std::function<void(int phase)>& phase);

}  // namespace video
