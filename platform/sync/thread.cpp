/*
 * Runs a body on a std::thread, with two manual-reset events for its state: one asks the body to
 * stop, the other tells that it has returned.
 */
#include "platform/sync/thread.h"

#include "platform/sync/event.h"

namespace plat {

Thread::Thread() : stop_(CreateEvent(TRUE, FALSE)), ended_(CreateEvent(TRUE, TRUE)) {}

Thread::~Thread() {
  RequestStop();
  Join(INFINITE);
  CloseHandle(stop_);
  CloseHandle(ended_);
}

bool Thread::Start(std::function<void()> body) {
  // Join(0) also reaps a body that has already returned, so a finished Thread can start again.
  if (thread_.joinable() && !Join(0)) return false;
  ResetEvent(stop_);
  ResetEvent(ended_);
  thread_ = std::thread([body = std::move(body), ended = ended_] {
    body();
    SetEvent(ended);
  });
  return true;
}

void Thread::RequestStop() { SetEvent(stop_); }

bool Thread::StopRequested() const { return WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0; }

bool Thread::Join(DWORD milliseconds) {
  if (!thread_.joinable()) return true;
  if (WaitForSingleObject(ended_, milliseconds) != WAIT_OBJECT_0) return false;
  thread_.join();
  return true;
}

}  // namespace plat
