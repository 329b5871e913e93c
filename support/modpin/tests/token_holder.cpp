// modpin_holder MODE SESSION MARKER
//   hold: takes the token, writes "1" (taken) or "0" to MARKER, then waits to be killed.
//   exit: takes the token, writes the marker and ends without giving the token back.
//   try:  writes the answer of one take to MARKER and ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "include/modpin.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  ::setenv("TARVO_SESSION", argv[2], 1);
  HANDLE token = nullptr;
  const BOOL taken = FCLock(&token);
  { std::ofstream(std::string(argv[3]) + ".tmp") << (taken ? "1" : "0"); }
  std::rename((std::string(argv[3]) + ".tmp").c_str(), argv[3]);  // the reader sees it whole
  if (std::strcmp(argv[1], "hold") == 0) {
    for (;;) ::pause();
  }
  return 0;
}
