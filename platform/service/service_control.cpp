/*
 * Carries service controls as signals, in both directions. Start blocks the control signals and
 * lets a thread read them from a signalfd, so the handler runs as ordinary code and not inside a
 * signal handler. Stop wakes that thread through an eventfd and joins it before it closes the
 * descriptors the thread polls. ControlService is the sending side: it takes the pid from the
 * service's status report and signals it.
 */
#include "platform/service/service_control.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/base/win_error.h"
#include "platform/service/service_status.h"

namespace plat {

namespace {

sigset_t ControlSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2, SIGPWR}) sigaddset(&set, s);
  return set;
}

// SIGTERM and SIGINT both take the default branch and mean stop, so SignalOf is no exact inverse:
// it sends a stop as SIGTERM.
DWORD ControlOf(int signal) {
  switch (signal) {
    case SIGUSR1: return SERVICE_CONTROL_PAUSE;
    case SIGUSR2: return SERVICE_CONTROL_CONTINUE;
    case SIGPWR: return SERVICE_CONTROL_SHUTDOWN;
    default: return SERVICE_CONTROL_STOP;
  }
}

// 0 stands for "no signal to send"; ControlService then succeeds without calling kill().
int SignalOf(DWORD control) {
  switch (control) {
    case SERVICE_CONTROL_STOP: return SIGTERM;
    case SERVICE_CONTROL_PAUSE: return SIGUSR1;
    case SERVICE_CONTROL_CONTINUE: return SIGUSR2;
    case SERVICE_CONTROL_SHUTDOWN: return SIGPWR;
    default: return 0;
  }
}

}  // namespace

bool ServiceControlHandler::Start(std::function<void(DWORD control)> handler) {
  if (thread_.joinable()) return true;
  sigset_t set = ControlSignals();
  // A signalfd only receives signals that are blocked; left unblocked, SIGTERM would take its
  // default action and end the process.
  if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
  }
  signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
  // Stop() copes with a half-finished start: it closes whichever descriptor was opened and
  // unblocks the signals.
  if (signalFd_ < 0 || wakeFd_ < 0) {
    SetLastError(static_cast<DWORD>(ErrorFromErrno(errno)));
    Stop();
    return false;
  }
  handler_ = std::move(handler);
  thread_ = std::thread([this] {
    for (;;) {
      pollfd p[2] = {{wakeFd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // The wake descriptor is looked at first, so a pending stop request wins over a control that
      // arrives together with it.
      if (p[0].revents) return;
      signalfd_siginfo info;
      if (::read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        handler_(ControlOf(static_cast<int>(info.ssi_signo)));
    }
  });
  return true;
}

void ServiceControlHandler::Stop() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
    thread_.join();
  }
  // With both descriptors closed there is nothing to undo, so a repeated call, such as the
  // destructor's after an explicit Stop(), leaves the signal mask alone.
  if (signalFd_ < 0 && wakeFd_ < 0) return;
  if (signalFd_ >= 0) ::close(signalFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
  signalFd_ = wakeFd_ = -1;
  sigset_t set = ControlSignals();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool ControlService(std::string_view name, DWORD control) {
  std::optional<ServiceState> state = QueryServiceStatus(name);
  if (!state || state->status.dwCurrentState == SERVICE_STOPPED) {
    SetLastError(ERROR_SERVICE_NOT_ACTIVE);
    return false;
  }
  int signal = SignalOf(control);
  if (signal == 0) return true;  // interrogate: the status report is already there
  if (::kill(state->pid, signal) != 0) {
    SetLastError(static_cast<DWORD>(ErrorFromErrno(errno)));
    return false;
  }
  return true;
}

}  // namespace plat
