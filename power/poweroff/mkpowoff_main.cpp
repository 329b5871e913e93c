// MKPOWOFF: ends the session. "-U" shuts down and switches off, "-S" suspends, "-H"
// hibernates; without a switch it hands over to the desktop's shutdown dialog. The exit
// code is 0 when that went through, 1 when it failed, 2 when a hand-over was already under
// way.
#include "platform/process/process.h"
#include "power/poweroff/hand_over.h"

int main() {
  std::vector<std::string> args = plat::GetCommandLineArgs();
  if (!args.empty()) args.erase(args.begin());
  char which = mkpowoff::FindSwitch(args);
  return which != 0 ? mkpowoff::EndSession(which) : mkpowoff::HandOver();
}
