// The framework's message loop: pre-translation of posted messages and idle processing
// with an idle count.
#pragma once

#include "platform/ui/window.h"

namespace plat::ui {

class MessageLoop {
 public:
  virtual ~MessageLoop() = default;

  // Runs until WM_QUIT; answers its exit code.
  int Run();

  // Default: the pre-translation walk from the message's window up to the main window.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Called while the queue is empty, with count 0, 1, 2 ... as long as it answers TRUE;
  // the count starts again at 0 after every message that is not an idle message.
  virtual BOOL OnIdle(LONG count);
  // WM_PAINT, the system timer and a mouse move to the same place do not end an idle
  // period.
  virtual bool IsIdleMessage(const MSG& msg);

  HWND mainWindow = nullptr;

 private:
  POINT lastMousePt_{-1, -1};
  UINT lastMouseMsg_ = 0;
};

}  // namespace plat::ui
