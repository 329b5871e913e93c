// Stand-in for the disc-authoring program the library starts with a recording or picture:
//   MTDVDLST /P <path> /T <title>
// Appends one block to <machine root>/outside/mtdvdlst.log: a line per argument, each as
// it arrived, then a line "--". Exits 0 for "/P path /T title", 2 otherwise.
#include <fstream>
#include <string>

#include "platform/base/machine_root.h"

int main(int argc, char** argv) {
  std::ofstream log(plat::MachineFolder("outside") + "/mtdvdlst.log", std::ios::app | std::ios::binary);
  for (int i = 1; i < argc; ++i) log << argv[i] << '\n';
  log << "--\n";
  const bool expected = argc == 5 && std::string(argv[1]) == "/P" && std::string(argv[3]) == "/T";
  return expected ? 0 : 2;
}
