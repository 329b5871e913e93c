// How the TV pane starts the live picture: which engine start, whether the recording level and
// audio sampling rate go first, and the time-shift flag it leaves.
#pragma once

namespace video::tv {

enum class LiveStartCaller {
  kPlay,              // Play from state 0 or 1
  kModeChange,        // mode-change phase 3
  kRecordingStopped,  // a recording stopped while the pane is in use
  kSessionUnlocked,   // the session unlocked or the console connected
};

struct LiveStart {
  enum Call { kStartRTPreview, kStartPreviewNoTS, kWatchTV } call = kWatchTV;
  int timeShift = 0;           // the pane's time-shift flag afterwards
  bool setLevelsFirst = true;  // TV_SetRecLevel and TV_SetAudioSamplingRate before the start
};

// `rtTvplay` and `tsMinitv`: the settings m_VCRPlayRtTvplay and m_VCRPlayTsMinitv; `overlayUse`
// picks the RT start's engine call (TV_StartRT_Preview, else TV_StartPreview_NoTS).
LiveStart ChooseLiveStart(LiveStartCaller caller, bool miniPlayerOpen, bool rtTvplay, bool tsMinitv, bool overlayUse);

}  // namespace video::tv
