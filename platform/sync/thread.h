// A worker thread with a stop event: the body runs a std::function and is expected to
// watch StopEvent() (wait on it, or poll StopRequested()) and return when it is set.
#pragma once

#include <functional>
#include <thread>

#include "platform/sync/handles.h"

namespace plat {

class Thread {
 public:
  Thread();
  // Asks a running body to stop and waits for it without limit.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs `body` on a new thread; false when a body started earlier has not been joined.
  bool Start(std::function<void()> body);

  // Sets the stop event (manual-reset; it is reset by the next Start).
  void RequestStop();
  HANDLE StopEvent() const { return stop_; }
  bool StopRequested() const;

  // Signalled (manual-reset) once the body has returned; wait on it like a thread handle.
  HANDLE EndedEvent() const { return ended_; }

  // Waits at most `milliseconds` for the body to return and joins the thread: true when it
  // has ended (or never started), false on time-out.
  bool Join(DWORD milliseconds);

 private:
  HANDLE stop_;
  HANDLE ended_;
  std::thread thread_;
};

}  // namespace plat
