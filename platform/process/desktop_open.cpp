#include "platform/process/desktop_open.h"

#include <algorithm>
#include <cstdlib>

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

bool Start(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  HANDLE process = StartProcess(argv);
  if (!process) return false;
  CloseHandle(process);
  return true;
}

}  // namespace

bool OpenWithDesktop(const std::string& target) {
  if (target.empty()) return false;
  return Start({DesktopTool("xdg-open"), target});
}

bool OpenMailProgram() { return Start({DesktopTool("xdg-email")}); }

}  // namespace plat
