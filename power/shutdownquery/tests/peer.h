// Starting the peer process of these tests and waiting until it is set up.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "platform/testing/machine_root_fixture.h"

namespace power_test {

// The peer with `args`; it writes `ready` when set up. Null when it did not come up.
inline HANDLE StartPeer(std::vector<std::string> args, const std::string& ready) {
  args.insert(args.begin(), std::string(std::getenv("TARVO_BUILD_DIR")) + "/tests/power_peer");
  args.push_back(ready);
  HANDLE peer = plat::StartProcess(args);
  for (int i = 0; peer != nullptr && i < 1000; ++i) {
    if (::access(ready.c_str(), F_OK) == 0) return peer;
    ::usleep(10000);
  }
  return nullptr;
}

inline void StopPeer(HANDLE peer) {
  if (peer == nullptr) return;
  plat::TerminateProcess(peer, 9);
  plat::WaitForSingleObject(peer, INFINITE);
  plat::CloseHandle(peer);
}

}  // namespace power_test
