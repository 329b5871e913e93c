/*
 * Finds the switch among the arguments, then either requests a power action or hands over to the
 * desktop. HandOver holds a named mutex while it contacts the broadcast window, the player and the
 * program manager in that order. The first two may be absent; once the mutex is held, only finding
 * the program manager's window decides the result.
 */
#include "power/poweroff/hand_over.h"

#include <chrono>
#include <thread>

#include "platform/power/power.h"
#include "platform/registry/registry.h"
#include "platform/sync/mutex.h"
#include "platform/ui/window.h"

namespace mkpowoff {

char FindSwitch(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& a : arguments) line += (line.empty() ? "" : " ") + a;
  // The order of this list decides, not that of the arguments: "-H -U" gives 'U'.
  for (char c : {'U', 'S', 'H'}) {
    if (line.find(std::string("-") + c) != std::string::npos) return c;
  }
  return 0;
}

int EndSession(char which) {
  // Any letter but 'U' and 'S' ends up as hibernate, so the caller must sort out 0 first.
  plat::power::Action action = which == 'U'   ? plat::power::Action::PowerOff
                               : which == 'S' ? plat::power::Action::Suspend
                                              : plat::power::Action::Hibernate;
  if (!plat::power::MayRequest(action)) return kFailed;
  return plat::power::Request(action) ? kDone : kFailed;
}

int HandOver() {
  // Creating is the test: one atomic step, so two programs started together cannot both
  // go on.
  HANDLE mutex = plat::CreateMutex(TRUE, kMutexName);
  if (mutex == nullptr) return kFailed;
  // An existing mutex still yields a valid handle, so only the last error tells, and it must be
  // read before another call changes it.
  if (plat::GetLastError() == ERROR_ALREADY_EXISTS) {
    plat::CloseHandle(mutex);
    return kAlreadyRunning;
  }
  if (HWND broadcast = FindWindow(kBroadcastClass, nullptr)) PostMessage(broadcast, WM_COMMAND, 99, 0);
  // Sends to other processes give up after the window layer's time-out, so a hung player
  // cannot hold the program.
  if (HWND player = FindWindow(nullptr, kDvdPlayerTitle)) {
    if (SendMessage(player, WM_APP + 100, 0, 0) == 0) SendMessage(player, WM_CLOSE, 0, 0);
  }
  // The wait runs even when neither window was found.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  int result = kFailed;
  if (HWND manager = FindWindow(nullptr, kProgramManagerTitle)) {
    HKEY key = nullptr;
    // The setting is written before the close message, so it is in place when the manager handles
    // that; if the key cannot be opened, the message still goes out.
    if (plat::RegOpenKeyEx(HKEY_CURRENT_USER, kExplorerKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      DWORD one = 1;
      plat::RegSetValueEx(key, kShutdownSettingValue, REG_DWORD, &one, sizeof one);
      plat::RegCloseKey(key);
    }
    SendMessage(manager, WM_CLOSE, 0, 0);
    result = kDone;
  }
  plat::ReleaseMutex(mutex);
  plat::CloseHandle(mutex);
  return result;
}

}  // namespace mkpowoff
