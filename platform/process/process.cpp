/*
 * Starts programs with posix_spawn and wraps each child in a waitable object whose state comes
 * from waitpid. Waiting, reading the exit code and terminating all go through Poll, under
 * WaitLock(), and Poll collects the child once and keeps the result. A child still running when
 * its object is destroyed is left to a detached thread, so that it does not stay a zombie.
 */
#include "platform/process/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/base/win_error.h"
#include "platform/sync/kernel_object.h"

extern char** environ;

namespace plat {

namespace {

class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(pid_t pid) : pid_(pid) {}

  ~ProcessObject() override {
    // The program outlives its handle; someone must still collect it when it ends.
    if (!ended_) std::thread([pid = pid_] { ::waitpid(pid, nullptr, 0); }).detach();
  }

  DWORD TryAcquire() override { return Poll() ? WAIT_OBJECT_0 : WAIT_TIMEOUT; }
  bool ChangesOutsideProcess() const override { return true; }

  // Called with WaitLock() held, as the members below.
  bool Poll() {
    // Once collected, the pid may belong to another process, so it must not be asked about again.
    if (ended_) return true;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // An interrupted call tells nothing about the child: it counts as running until the next poll.
    if (r == 0 || (r < 0 && errno == EINTR)) return false;
    ended_ = true;
    // Exit status 3 gives 3, and death by SIGTERM (15) gives 143. Terminate's code counts only if
    // SIGKILL ended the child; one that exited by itself first keeps its own status.
    if (r < 0) exitCode_ = 0;  // collected elsewhere: nothing more to know
    else if (WIFEXITED(status)) exitCode_ = DWORD(WEXITSTATUS(status));
    else if (terminated_ && WTERMSIG(status) == SIGKILL) exitCode_ = terminateCode_;
    else exitCode_ = DWORD(128 + WTERMSIG(status));
    return true;
  }

  BOOL Terminate(UINT code) {
    if (Poll()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // The child is not collected yet, so its pid cannot have passed to another process.
    terminated_ = true;
    // Kept until a later Poll sees the child's end; kill does not wait for it, so ExitCode may
    // still say STILL_ACTIVE.
    terminateCode_ = code;
    ::kill(pid_, SIGKILL);
    return TRUE;
  }

  DWORD ExitCode() { return Poll() ? exitCode_ : STILL_ACTIVE; }
  DWORD Pid() const { return DWORD(pid_); }

 private:
  const pid_t pid_;
  bool ended_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
  bool terminated_ = false;
  DWORD terminateCode_ = 0;
};

}  // namespace

HANDLE StartProcess(const std::vector<std::string>& argv, const StartOptions& options) {
  if (argv.empty() || argv[0].empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<char*> args;
  // The pointers borrow argv's strings, which outlive the spawn call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  // A child inherits the calling thread's signal mask; the empty one lets it receive signals
  // blocked here.
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGMASK;
  if (options.newProcessGroup) {
    // Group 0 means a new group under the child's own pid, so Ctrl+C for this program's group
    // misses it.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  // The search path is not used, so argv[0] must be a path. The error is the return value, not
  // errno.
  int err = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    SetLastError(ErrorFromErrno(err));
    return nullptr;
  }
  HANDLE handle = NewHandle(std::make_shared<ProcessObject>(pid));
  if (options.wait) WaitForSingleObject(handle, INFINITE);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  std::shared_ptr<ProcessObject> object = ObjectAs<ProcessObject>(process);
  if (!object || !exitCode) return FALSE;
  std::lock_guard<std::mutex> lock(WaitLock());
  *exitCode = object->ExitCode();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  std::shared_ptr<ProcessObject> object = ObjectAs<ProcessObject>(process);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> lock(WaitLock());
  return object->Terminate(exitCode);
}

DWORD GetProcessId(HANDLE process) {
  std::shared_ptr<ProcessObject> object = ObjectAs<ProcessObject>(process);
  return object ? object->Pid() : 0;
}

bool IsProgramFile(const std::string& hostPath) { return ::access(hostPath.c_str(), X_OK) == 0; }

unsigned SetFileCreationMask(unsigned mask) { return ::umask(static_cast<mode_t>(mask & 0777)); }

}  // namespace plat
