// The renderer's window: a child of its owner that always fills the owner's client area and
// shows the newest picture scaled into it, keeping the picture's shape (black bars around).
// Pictures may be handed over from any thread; the window repaints on its own thread, only
// where the picture changed since the one before (a picture the same as the last one is not
// drawn again). Mouse input over the picture goes to the owner.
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
  // Invalidates the window where the pictures handed over since the last call changed it.
  void InvalidateChanged();
  HWND owner_;
  HWND hwnd_ = nullptr;
  mutable std::mutex mu_;
  gfx::Canvas picture_;
  // The picture's area (picture coordinates) changed by pictures not yet shown; `all`: the
  // whole window (a first picture, a new size, none).
  RECT changed_{};
  bool all_ = false;
};

}  // namespace media
