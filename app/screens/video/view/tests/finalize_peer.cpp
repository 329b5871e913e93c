// The second process of the finalize mutex test: takes the finalize mutex as the video view
// does, writes "held" (it keeps a handle) or "taken" (someone else holds it) to READY, and
// ends by itself after 30 seconds.
//   finalize_peer READY
#include <unistd.h>

#include <fstream>

#include "app/screens/video/view/finalize_mutex.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  video::FinalizeMutex mutex;
  const bool held = mutex.Acquire();
  const std::string ready = argv[1];
  std::ofstream(ready + ".tmp") << (held ? "held" : "taken");
  ::rename((ready + ".tmp").c_str(), ready.c_str());
  ::sleep(30);
  return 0;
}
