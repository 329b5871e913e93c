// Helper of the registry tests, run as a separate process:
//   registry_writer write PREFIX COUNT   writes COUNT values into the machine hive, making
//                                        shared keys as it goes; exit 0 when all succeeded
//   registry_writer crash PREFIX         writes one value, then dies without closing
//   registry_writer replace OLD NEW      deletes the machine key OLD, then makes NEW with the
//                                        value "v" = 2 and the sub-key "Child"
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/registry/registry.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[1], prefix = argv[2];
  if (mode == "crash") {
    if (plat::RegWriteDword(HKEY_LOCAL_MACHINE, "Software\\Crash", prefix, 42) != ERROR_SUCCESS) return 1;
    ::kill(::getpid(), SIGKILL);
  }
  if (mode == "replace" && argc == 4) {
    if (plat::RegDeleteKey(HKEY_LOCAL_MACHINE, prefix) != ERROR_SUCCESS) return 1;
    std::string made = argv[3];
    if (plat::RegWriteDword(HKEY_LOCAL_MACHINE, made, "v", 2) != ERROR_SUCCESS) return 1;
    return plat::RegWriteDword(HKEY_LOCAL_MACHINE, made + "\\Child", "v", 3) == ERROR_SUCCESS ? 0 : 1;
  }
  if (mode != "write" || argc < 4) return 2;
  int count = std::atoi(argv[3]);
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    std::string name = prefix + std::to_string(i);
    // Both writers make the same keys at the same time.
    std::string shared = "Software\\Stress\\Keys\\K" + std::to_string(i % 10);
    if (plat::RegWriteDword(HKEY_LOCAL_MACHINE, shared, name, static_cast<DWORD>(i)) != ERROR_SUCCESS) ++failures;
    if (plat::RegWriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\stress", name, name) != ERROR_SUCCESS) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
