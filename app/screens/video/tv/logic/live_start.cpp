/*
 * Chooses the engine start from the caller and the settings: rtTvplay overrides the mini player
 * and the mode change, while setLevelsFirst depends on the caller alone.
 */
#include "app/screens/video/tv/logic/live_start.h"

namespace video::tv {

LiveStart ChooseLiveStart(LiveStartCaller caller, bool miniPlayerOpen, bool rtTvplay, bool tsMinitv, bool overlayUse) {
  LiveStart s;
  s.setLevelsFirst = caller != LiveStartCaller::kSessionUnlocked;
  if (rtTvplay) {
    s.call = overlayUse ? LiveStart::kStartRTPreview : LiveStart::kStartPreviewNoTS;
    s.timeShift = 1;
    return s;
  }
  // The mini player without time shift shows the plain preview.
  const bool plainPreview = caller == LiveStartCaller::kPlay && miniPlayerOpen && !tsMinitv;
  s.call = plainPreview ? LiveStart::kStartPreviewNoTS : LiveStart::kWatchTV;
  // Without rtTvplay, a mode change is the one caller that leaves the flag at 1.
  s.timeShift = caller == LiveStartCaller::kModeChange ? 1 : 0;
  return s;
}

}  // namespace video::tv
