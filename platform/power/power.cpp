#include "platform/power/power.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/base/machine_root.h"
#include "platform/base/time.h"
#include "platform/power/system_events.h"
#include "platform/process/process.h"

namespace plat::power {
namespace {

bool Record(const char* line) {
  std::ofstream out(RecorderFile(), std::ios::app);
  out << line << '\n';
  return static_cast<bool>(out.flush());
}

// systemctl hands these verbs to logind, which applies its policy and inhibitor locks.
bool RunSystemctl(const char* verb) {
  if (!SystemBusAvailable()) return false;  // systemctl could only say it has no bus
  HANDLE process = plat::StartProcess({"/usr/bin/systemctl", verb}, {.show = false, .wait = true});
  if (process == nullptr) return false;
  DWORD code = 1;
  plat::GetExitCodeProcess(process, &code);
  plat::CloseHandle(process);
  return code == 0;
}

// logind's answer to CanPowerOff, CanSuspend or CanHibernate for this process: "yes", "no",
// "challenge" (only with a password), "na"; "" when logind cannot be asked.
std::string AskLogind(const char* method) {
  std::string command = std::string(
                            "/usr/bin/busctl --system --timeout=5 call org.freedesktop.login1 "
                            "/org/freedesktop/login1 org.freedesktop.login1.Manager ") +
                        method + " 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return "";
  char line[128] = {};
  bool read = std::fgets(line, sizeof line, out) != nullptr;
  ::pclose(out);
  // The answer is one string: s "yes"
  std::string text = read ? line : "";
  if (text.rfind("s \"", 0) != 0) return "";
  std::size_t close = text.find('"', 3);
  return close == std::string::npos ? "" : text.substr(3, close - 3);
}

}  // namespace

std::string RecorderFile() { return plat::MachineFolder("power") + "/requests"; }

bool IsRecording() {
  const char* mode = std::getenv("TARVO_POWER");
  if (mode != nullptr && std::strcmp(mode, "record") == 0) return true;
  struct stat st;
  return ::stat((plat::MachineRoot() + "/power/record").c_str(), &st) == 0;
}

bool MayRequest(Action action) {
  if (plat::IsAdministrator()) return true;
  std::string answer;
  if (IsRecording()) {
    std::ifstream in(plat::MachineRoot() + "/power/logind");
    in >> answer;
  } else {
    answer = AskLogind(action == Action::PowerOff  ? "CanPowerOff"
                       : action == Action::Suspend ? "CanSuspend"
                                                   : "CanHibernate");
  }
  return answer == "yes";
}

bool Request(Action action) {
  const char* verb = action == Action::PowerOff ? "poweroff" : action == Action::Suspend ? "suspend" : "hibernate";
  if (IsRecording()) return Record(verb);
  return RunSystemctl(verb);
}

namespace {

// The locks this process holds; taken and released on the user-interface thread.
Inhibitor& KeepAwakeLock() {
  static Inhibitor lock;
  return lock;
}

Inhibitor& SleepBlock() {
  static Inhibitor lock;
  return lock;
}

}  // namespace

void KeepAwake() {
  if (IsRecording()) {
    Record("keep-awake");
    return;
  }
  if (KeepAwakeLock().Take("idle", "Tarvo is running", "block")) return;
  // Without any bus systemd-inhibit could only fail (and say so each time).
  if (!SystemBusAvailable()) return;
  // Without logind's bus: an idle and sleep inhibitor that lasts 90 seconds, renewed at most once a minute.
  static std::mutex mu;
  static std::int64_t lastStart = 0;
  std::lock_guard lock(mu);
  std::int64_t now = plat::UnixNow();
  if (lastStart != 0 && now - lastStart < 60) return;
  lastStart = now;
  HANDLE process = plat::StartProcess({"/usr/bin/systemd-inhibit", "--what=idle:sleep", "--who=Tarvo",
                                       "--why=A recording is due", "--mode=block", "/bin/sleep", "90"},
                                      {.show = false});
  if (process != nullptr) plat::CloseHandle(process);
}

void ReleaseKeepAwake() { KeepAwakeLock().Release(); }

void BlockSleep(bool on) {
  static bool blocked = false;
  const bool changed = on != blocked;
  blocked = on;
  if (IsRecording()) {
    if (changed) Record(on ? "sleep-blocked" : "sleep-allowed");
    return;
  }
  if (on)
    SleepBlock().Take("sleep", "A recording runs", "block");
  else
    SleepBlock().Release();
}

void RequestDisplay() {
  if (IsRecording()) {
    Record("display-required");
    return;
  }
  if (!SystemBusAvailable()) return;
  // An idle inhibitor: the session's idle action (blanking, the screen saver) waits for it.
  HANDLE process = plat::StartProcess({"/usr/bin/systemd-inhibit", "--what=idle", "--who=Tarvo",
                                       "--why=The program came back to the screen", "--mode=block", "/bin/sleep", "60"},
                                      {.show = false});
  if (process != nullptr) plat::CloseHandle(process);
}

}  // namespace plat::power
