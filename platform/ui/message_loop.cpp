/*
 * Runs a thread's messages and spends the gaps between them on idle work. Run alternates two
 * phases: while the queue is empty it calls OnIdle with a rising count until that answers FALSE,
 * then it blocks in GetMessage and drains the queue. Messages go through PreTranslateMessage
 * first, and are translated and dispatched only if it declines them. IsIdleMessage decides whether
 * a handled message starts a new idle period.
 */
#include "platform/ui/message_loop.h"

#include "platform/ui/window_impl.h"

namespace plat::ui {

int MessageLoop::Run() {
  LoopScope loop;
  MSG msg;
  bool idle = true;
  SetIdleWorkLeft(true);  // the first idle period comes before any message
  LONG count = 0;
  for (;;) {
    // PM_NOREMOVE leaves the message in the queue for GetMessage below to take.
    while (idle && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
      if (!OnIdle(count++)) {
        idle = false;
        SetIdleWorkLeft(false);
      }
    do {
      // GetMessage answers 0 for WM_QUIT, whose wParam holds the exit code.
      if (!GetMessage(&msg, nullptr, 0, 0)) return int(msg.wParam);
      if (!PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (IsIdleMessage(msg)) {
        idle = true;
        count = 0;
        SetIdleWorkLeft(true);
      }
    } while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL MessageLoop::PreTranslateMessage(MSG* msg) { return WalkPreTranslateTree(mainWindow, msg); }

BOOL MessageLoop::OnIdle(LONG) { return FALSE; }

bool MessageLoop::IsIdleMessage(const MSG& msg) {
  if (msg.message == WM_PAINT || msg.message == 0x0118 /* the system timer */) return false;
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
    // The comparison reads the previous move before the next two lines overwrite it, so calling
    // this twice for one move answers true, then false.
    bool same = msg.pt == lastMousePt_ && msg.message == lastMouseMsg_;
    lastMousePt_ = msg.pt;
    lastMouseMsg_ = msg.message;
    return !same;
  }
  return true;
}

}  // namespace plat::ui
