/*
 * Forks and execs a program with its output on a pipe, drains the pipe to its end, then reaps the
 * child for its exit code.
 */
#include "platform/testing/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

namespace plat::testing {

ProgramRun RunProgram(std::vector<std::string> args, const ProgramRunOptions& options) {
  ProgramRun run;
  int pipeFds[2];
  if (args.empty() || ::pipe(pipeFds) != 0) return run;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], 1);
    if (options.withErrorOutput) ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // A folder that cannot be entered ends the child with 126, a failed execv with 127.
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  // Reaping before draining could hang: a child that fills the pipe blocks in its write.
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace plat::testing
