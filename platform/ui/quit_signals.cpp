// SIGTERM and SIGINT end the program through its message loop: the handler only writes to a
// pipe, and a watcher thread posts WM_QUIT to the loop's thread, so whatever follows the loop
// (the application's ExitInstance, saving its settings) runs as after a normal end. The
// handler gives the signal back its default on the first one: a second signal ends the
// process at once.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/ui/script.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

namespace {

int gPipe[2] = {-1, -1};

void OnQuitSignal(int sig) {
  const int saved = errno;
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(sig, &dfl, nullptr);
  const unsigned char b = static_cast<unsigned char>(sig);
  [[maybe_unused]] ssize_t n = ::write(gPipe[1], &b, 1);
  errno = saved;
}

}  // namespace

void EndLoopOnQuitSignals() {
  // Left alone where the program takes them itself: a handler of its own (SDL's), ignored,
  // or blocked for a signalfd (a service's control handler).
  sigset_t blocked;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  std::vector<int> signals;
  for (int sig : {SIGTERM, SIGINT}) {
    struct sigaction now = {};
    ::sigaction(sig, nullptr, &now);
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL && !sigismember(&blocked, sig))
      signals.push_back(sig);
  }
  if (signals.empty() || ::pipe2(gPipe, O_CLOEXEC) != 0) return;
  const DWORD loopThread = ThisThreadId();
  std::thread([loopThread] {
    unsigned char sig = 0;
    for (;;) {
      const ssize_t n = ::read(gPipe[0], &sig, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n != 1) return;
      std::fprintf(stderr, "%s: %s: ending\n", program_invocation_short_name, ::strsignal(sig));
      PostThreadMessage(loopThread, WM_QUIT, 0, 0);
    }
  }).detach();
  struct sigaction sa = {};
  sa.sa_handler = OnQuitSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int sig : signals) ::sigaction(sig, &sa, nullptr);
}

}  // namespace plat::ui
