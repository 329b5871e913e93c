/*
 * Decides whether a screen-mode change may start, then runs it one phase per call, with the step
 * kept by the caller.
 */
#include "app/screens/video/view/mode_change.h"

namespace video {

ModeRequestCheck CheckModeRequest(int mode, const ModeRequestFacts& f) {
  if (!f.hasCurrentPane || f.pendingStep != 0 || mode == f.currentMode) return {};
  // With background recording, only the change to kModeFen is held up by a recording or a slot in
  // state 5.
  if (!f.backgroundRecording || mode == kModeFen)
    for (int t = 0; t < 2; ++t)
      if (f.tunerRecording[t] || f.slotState[t] == 5) return {false, kMsgRecording};
  if (!f.backgroundRecording && f.currentMode == kModeTv && (f.slotState[0] != 0 || f.slotState[1] != 0))
    return {false, kMsgArming};
  return {true, 0};
}

bool RunModeChangeStep(int& step, const std::function<void(int)>& phase) {
  if (step == 0) return false;
  const int now = step;
  phase(now);
  if (step == 0) return true;  // the phase ended the change
  if (now < 4) {
    step = now + 1;
    return true;
  }
  step = 0;
  phase(0);
  return true;
}

}  // namespace video
