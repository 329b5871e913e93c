// The key mapping of the video: the container's key filter turns key messages (the remote
// control's 0x80 to 0x87, media and volume keys, arrows, Enter and a few letters) into
// operations of its current pane.
#pragma once

#include "platform/ui/window.h"

class CVideoViewBase;
class CVideoContainer;

namespace video {

enum class VideoKeyOp {
  kNone,  // no operation: the key goes on to the dialog keyboard handling
  kMenuActivate,
  kMenuLeft,
  kMenuUp,
  kMenuRight,
  kMenuDown,
  kSkipUp,
  kSkipDown,
  kFastForward,
  kFastRewind,
  kPlay,
  kPlayPause,  // Pause when the pane plays (2) and the mini player is open, else Play
  kStop,
  kSelectNumber,
  kContextMenu,
  kNextInput,
  kNextVoiceMode,
  kVolumeKey,
  kToggleFullScreen,
  kRecordNow,
  kFocusArrow,  // key-up of an arrow: the focus moves that way
};

struct VideoKeyAction {
  VideoKeyOp op = VideoKeyOp::kNone;
  int number = 0;             // for kSelectNumber
  bool focusSurface = false;  // the surface takes the focus afterwards
  bool dialogKeys = false;    // also goes on to the dialog keyboard handling
};

struct VideoKey {
  UINT msg = WM_KEYDOWN;  // WM_KEYDOWN, WM_SYSKEYDOWN or WM_KEYUP
  UINT vk = 0;
  bool ctrl = false, alt = false, repeat = false;
  bool fenActive = false, fullScreen = false;
};

VideoKeyAction MapVideoKey(const VideoKey& key);

// The container's filter: runs the operation on `pane`; TRUE when the key is consumed.
// Keys that are not consumed go on to the dialog keyboard handling.
BOOL HandleVideoKey(CVideoViewBase* pane, CVideoContainer* container, const MSG& msg);

}  // namespace video
