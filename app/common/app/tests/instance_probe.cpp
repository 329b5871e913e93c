// Claims the instance mutex as the program does. Waits for <dir>/go, so that several
// probes claim at the same moment, then writes <dir>/owned.<pid> when it owns the mutex
// and holds it until <dir>/release exists. Exit code: 0 owner, 3 another instance runs.
// With "--other-user": starts as a user whose instance does not hold the mutex would.
// Exit code: 0 no hand-over and the claim refused as another user's; 1 taken for a
// hand-over; 2 not refused as another user's.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/app/single_instance.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  if (dir == "--other-user") {
    if (shell::InstanceMutex::AnotherInstanceRuns()) return 1;
    shell::InstanceMutex theirs;
    return theirs.Claim() == shell::InstanceClaim::OtherUser ? 0 : 2;
  }
  while (!std::filesystem::exists(dir + "/go")) usleep(1000);
  shell::InstanceMutex mutex;
  if (mutex.Claim() != shell::InstanceClaim::Owned) return 3;
  std::ofstream(dir + "/owned." + std::to_string(getpid())) << "owned";
  while (!std::filesystem::exists(dir + "/release")) usleep(1000);
  return 0;
}
