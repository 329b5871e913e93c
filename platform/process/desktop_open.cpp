#include "platform/process/desktop_open.h"

#include "platform/process/process.h"

namespace plat {

bool OpenWithDesktop(const std::string& target) {
  if (target.empty()) return false;
  HANDLE process = StartProcess({"/usr/bin/xdg-open", target});
  if (!process) return false;
  CloseHandle(process);
  return true;
}

bool OpenMailProgram() {
  HANDLE process = StartProcess({"/usr/bin/xdg-email"});
  if (!process) return false;
  CloseHandle(process);
  return true;
}

}  // namespace plat
