// logind's system events delivered to a window on its own thread, as the other platform's
// window messages, and logind's inhibitor locks.
//
// PrepareForSleep(true) sends WM_POWERBROADCAST 0 (query suspend), then 4 (suspend);
// PrepareForSleep(false) posts 7 (resume). The session's Lock and Unlock post
// WM_WTSSESSION_CHANGE 7 and 8. PrepareForShutdown(true) sends WM_QUERYENDSESSION, then
// WM_ENDSESSION with its answer. A delay inhibitor of each kind makes logind wait (up to its
// InhibitDelayMaxSec) until the window has had its messages.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/messages.h"
#include "platform/ui/watcher_thread.h"

namespace plat::power {

// One of logind's inhibitor locks, held until released or destroyed.
class Inhibitor {
 public:
  Inhibitor() = default;
  ~Inhibitor() { Release(); }
  Inhibitor(const Inhibitor&) = delete;
  Inhibitor& operator=(const Inhibitor&) = delete;
  // `what`: "sleep", "idle", "shutdown" (joined by ':'); `mode`: "block" or "delay". False when
  // logind cannot be asked. Taking a held lock again keeps it.
  bool Take(const char* what, const char* why, const char* mode);
  void Release();
  bool Held() const { return fd_ >= 0; }
  int fd_ = -1;
};

// Whether the system bus answers. The first time in the process that it does not, the
// program says once on stderr that power and session events are not available (a container
// or a minimal desktop has no bus); later calls stay silent.
bool SystemBusAvailable();
// Lets the next SystemBusAvailable that finds no bus say so again (tests).
void ForgetNoBusNotice();

class SystemEvents {
 public:
  // Null when there is no system bus or no logind on it. The session whose Lock and Unlock
  // count is XDG_SESSION_ID's, else this process's.
  static std::unique_ptr<SystemEvents> Start(HWND target);
  // Stops on the target's thread (messages sent meanwhile are still handled).
  ~SystemEvents();

  // The longest a delay inhibitor holds logind back, in milliseconds (its InhibitDelayMaxUSec).
  int DelayAllowanceMs() const { return allowanceMs_; }

 private:
  struct Bus;
  SystemEvents() = default;
  void Run();
  // A signal of logind: "PrepareForSleep", "PrepareForShutdown" (with its flag), "Lock", "Unlock".
  void OnSignal(const std::string& member, bool flag);

  HWND target_ = nullptr;
  std::unique_ptr<Bus> bus_;
  Inhibitor sleepDelay_, shutdownDelay_;
  int allowanceMs_ = 5000;
  plat::ui::WatcherThread thread_;  // last: stops before the rest goes
};

}  // namespace plat::power
