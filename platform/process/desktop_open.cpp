#include "platform/process/desktop_open.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/fs/files.h"
#include "platform/process/process.h"

namespace plat {
namespace {

// The desktop's tool of that name on the user's search path (absolute folders only); "" when
// there is none.
std::string DesktopTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string dir = dirs.substr(at, end - at);
    if (!dir.empty() && dir.front() == '/' && fs::IsFile(dir + "/" + name)) return dir + "/" + name;
    at = end + 1;
  }
  return {};
}

bool Start(const std::vector<std::string>& argv, DesktopOpenEnded ended) {
  if (argv.empty() || argv[0].empty()) return false;
  StartOptions options;
  options.quiet = true;
  HANDLE process = StartProcess(argv, options);
  if (!process) return false;
  if (!ended) {
    CloseHandle(process);
    return true;
  }
  // The opener may stay until the program it started ends: waited for aside.
  std::thread([process, ended = std::move(ended)] {
    WaitForSingleObject(process, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    ended(code == 0);
  }).detach();
  return true;
}

}  // namespace

bool OpenWithDesktop(const std::string& target, DesktopOpenEnded ended) {
  if (target.empty()) return false;
  return Start({DesktopTool("xdg-open"), target}, std::move(ended));
}

bool OpenMailProgram(DesktopOpenEnded ended) { return Start({DesktopTool("xdg-email")}, std::move(ended)); }

}  // namespace plat
