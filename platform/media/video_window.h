// The renderer's window: a child of its owner that always fills the owner's client area and
// shows the newest picture scaled into it, keeping the picture's shape (black bars around).
// Pictures may be handed over from any thread; the window repaints on its own thread. Mouse
// input over the picture goes to the owner.
#pragma once

#include <mutex>

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace media {

class VideoWindow {
 public:
  explicit VideoWindow(HWND owner);  // call on the owner's thread
  ~VideoWindow();
  VideoWindow(const VideoWindow&) = delete;
  VideoWindow& operator=(const VideoWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  void SetPicture(const gfx::Canvas& picture);
  void Clear();  // black
  // Follows the owner's size (the owner calls it on WM_SIZE; SetPicture does it too).
  void FitToOwner();
  gfx::Canvas picture() const;
  // The picture's pixel under a point of the window; false outside the picture (or without one).
  bool PicturePoint(POINT window, POINT* picture) const;

 private:
  void Paint();
  HWND owner_;
  HWND hwnd_ = nullptr;
  mutable std::mutex mu_;
  gfx::Canvas picture_;
};

}  // namespace media
