// Controls sent to a running service. On this system they travel as signals to the
// service's process: SIGTERM and SIGINT (the console's Ctrl+C in "debug") stop it, SIGUSR1
// pauses it, SIGUSR2 continues it, SIGPWR announces a shutdown.
#pragma once

#include <functional>
#include <string_view>
#include <thread>

#include "platform/base/win_types.h"

constexpr DWORD SERVICE_CONTROL_STOP = 1;
constexpr DWORD SERVICE_CONTROL_PAUSE = 2;
constexpr DWORD SERVICE_CONTROL_CONTINUE = 3;
constexpr DWORD SERVICE_CONTROL_INTERROGATE = 4;
constexpr DWORD SERVICE_CONTROL_SHUTDOWN = 5;

namespace plat {

// Runs the service's control handler on a thread of its own, once per control received.
class ServiceControlHandler {
 public:
  ServiceControlHandler() = default;
  ~ServiceControlHandler() { Stop(); }
  ServiceControlHandler(const ServiceControlHandler&) = delete;
  ServiceControlHandler& operator=(const ServiceControlHandler&) = delete;

  // Takes the control signals away from their default actions for the whole process.
  // Call it before any other thread starts, so that every thread inherits the blocked
  // signals. False with the last error set.
  bool Start(std::function<void(DWORD control)> handler);
  // Ends the handler's thread and gives the signals back.
  void Stop();

 private:
  std::function<void(DWORD)> handler_;
  std::thread thread_;
  int signalFd_ = -1;
  int wakeFd_ = -1;
};

// Sends a control to the service's running process (found through its status report).
// False with ERROR_SERVICE_NOT_ACTIVE when it does not run, or the error of the signal.
bool ControlService(std::string_view name, DWORD control);

constexpr LONG ERROR_SERVICE_NOT_ACTIVE = 1062;

}  // namespace plat
