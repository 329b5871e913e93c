// A small program the process tests start.
//   TplatChild exit N               ends with code N
//   TplatChild args FILE ARG...     writes each ARG into FILE, each ended by a NUL
//   TplatChild wait-for FILE N      ends with code N once FILE exists
//   TplatChild sleep                waits until it is killed
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "args" && argc > 2) {
    std::ofstream out(argv[2], std::ios::binary);
    for (int i = 3; i < argc; ++i) out << argv[i] << '\0';
    return 0;
  }
  if (mode == "wait-for" && argc > 3) {
    while (::access(argv[2], F_OK) != 0) ::usleep(2000);
    return std::atoi(argv[3]);
  }
  if (mode == "sleep") {
    for (;;) ::pause();
  }
  return 100;
}
