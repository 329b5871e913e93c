#include "app/main_window/frame/tests/demo_machine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace shelltest {

bool CopyDemoMachine(const std::string& buildDir, const std::string& root, const std::function<void()>& pump) {
  std::vector<std::string> argv = {"/bin/bash", DEMO_TEMPLATE_SCRIPT, buildDir, root};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Waited for without a limit of its own: making the template takes minutes on a busy machine.
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return false;
    if (pump) pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace shelltest
