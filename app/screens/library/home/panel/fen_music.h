// The home screen's background music as the panel sees it: a player window the panel makes a
// second after it becomes active. The main view hands the panel a maker for whatever player
// the program has; without one the screen stays silent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/messages.h"

class IFenMusic {
 public:
  virtual ~IFenMusic() = default;
  // 1 when the folder (a library music category) could be selected.
  virtual int SelectFolder(const std::string& folder, int index) = 0;
  // Picks the next file of the folder and plays it, sound on.
  virtual void PlayNext() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual int IsMuted() = 0;
  virtual void SetMute(int mute) = 0;
};

namespace home {

// Makes the player as a hidden child of `parent`; null when there is none.
using FenMusicMaker = std::function<std::unique_ptr<IFenMusic>(HWND parent)>;

}  // namespace home
