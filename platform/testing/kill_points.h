// Crashes at every step of some file work, as SQLite's tests simulate them: the work runs in a
// child process whose file layer ends it (as kill -9 would: no clean-up, no flush of its own)
// just before its n-th step that changes the disk. A test walks n = 1, 2 ... until the work
// runs to its end, and looks at what each crash left.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/fs/fault_hook.h"

namespace plat::testing {

inline int gKillPointsLeft = 0;

// How a run of the work ended.
enum class KillRun { kKilled, kFinished, kBroken };

// Runs `work` in a child process killed just before its `n`-th step (1 for the first). The
// child never returns into the test.
inline KillRun RunKilledAt(int n, const std::function<void()>& work) {
  constexpr int kKilledCode = 77;
  const pid_t child = ::fork();
  if (child < 0) return KillRun::kBroken;
  if (child == 0) {
    gKillPointsLeft = n;
    plat::fs::SetFaultHook([] {
      if (--gKillPointsLeft == 0) ::_exit(kKilledCode);
    });
    work();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return KillRun::kBroken;
  if (WEXITSTATUS(status) == kKilledCode) return KillRun::kKilled;
  return WEXITSTATUS(status) == 0 ? KillRun::kFinished : KillRun::kBroken;
}

// Crashes `work` at each of its steps in turn, calling `check(n)` after each crash to look
// at (and tidy) what it left; the number of steps, or -1 when a run broke.
inline int CrashAtEveryStep(const std::function<void()>& work, const std::function<void(int n)>& check) {
  for (int n = 1;; ++n) {
    const KillRun run = RunKilledAt(n, work);
    if (run == KillRun::kBroken) return -1;
    if (run == KillRun::kFinished) return n - 1;
    check(n);
  }
}

}  // namespace plat::testing
