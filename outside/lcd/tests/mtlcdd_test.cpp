// The display's calls reached as the main program reaches them (by ordinal from the loaded
// library, the two named ones by name), and the state each leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "include/mtlcdd.h"
#include "platform/process/library.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

class MtlcddTest : public plat::testing::MachineRootTest {};

TEST_F(MtlcddTest, EachCallLeavesItsDisplayState) {
  HMODULE lib = plat::LoadLibrary("MTLCDD.DLL");
  ASSERT_NE(lib, nullptr);
  using Ordinals = void* (*)(int);
  // The ordinal look-up is itself found by name; every numbered call below then goes through it.
  auto byOrdinal = reinterpret_cast<Ordinals>(plat::GetProcAddress(lib, "MTLCDD_GetProcByOrdinal"));
  ASSERT_NE(byOrdinal, nullptr);
  // EXPECT is used here because the ASSERT macros return without a value, which a lambda returning
  // a pointer does not allow.
  auto proc = [&](int n) {
    void* p = byOrdinal(n);
    EXPECT_NE(p, nullptr) << n;
    return p;
  };
  // Recording and program start carry ordinal 0 in the export table, which the ordinal look-up
  // refuses, so they are fetched by name.
  auto named = [&](const char* n) { return reinterpret_cast<void*>(plat::GetProcAddress(lib, n)); };
  struct Case {
    const char* call;
    std::function<void()> run;
    const char* state;
    bool counts = false;  // each call changes the state (a count)
  };
  // The cases share one display state and depend on their order. A show call replaces show, state,
  // a, b and position but leaves the three marks, so recording=1 from the fourth case stays in
  // each text until the last case clears it. The zeros of the first case need a library in which
  // no mark has been set yet. Each cast must repeat the exported function's parameter order: TV
  // takes its position third, TV recording takes it fourth.
  const Case cases[] = {
      {"1 idle", [&] { reinterpret_cast<void (*)()>(proc(1))(); },
       "show=idle\nstate=0\na=0\nb=0\nposition=0.000\nfullscreen=0\nrecording=0\nprogram=0\n"},
      {"2 kind 1", [&] { reinterpret_cast<void (*)(int)>(proc(2))(7); },
       "show=value\nstate=0\na=7\nb=0\nposition=0.000\nfullscreen=0\nrecording=0\nprogram=0\n"},
      {"3 TV", [&] { reinterpret_cast<void (*)(int, int, double, int)>(proc(3))(1, 254, 12.5, 1); },
       "show=tv\nstate=1\na=254\nb=1\nposition=12.500\nfullscreen=0\nrecording=0\nprogram=0\n"},
      {"named recording on", [&] { reinterpret_cast<void (*)(int)>(named("MTLCDD_SetRecording"))(1); },
       "show=tv\nstate=1\na=254\nb=1\nposition=12.500\nfullscreen=0\nrecording=1\nprogram=0\n"},
      {"4 TV recording", [&] { reinterpret_cast<void (*)(int, int, int, double)>(proc(4))(6, 3, 8, 60); },
       "show=tvrec\nstate=6\na=3\nb=8\nposition=60.000\nfullscreen=0\nrecording=1\nprogram=0\n"},
      {"5 file", [&] { reinterpret_cast<void (*)(int, double)>(proc(5))(4, 1.25); },
       "show=file\nstate=4\na=0\nb=0\nposition=1.250\nfullscreen=0\nrecording=1\nprogram=0\n"},
      {"37 full screen", [&] { reinterpret_cast<void (*)(int)>(proc(37))(1); },
       "show=file\nstate=4\na=0\nb=0\nposition=1.250\nfullscreen=1\nrecording=1\nprogram=0\n"},
      {"6 DVD", [&] { reinterpret_cast<void (*)(int, int, double)>(proc(6))(2, 3, 300); },
       "show=dvd\nstate=2\na=3\nb=0\nposition=300.000\nfullscreen=1\nrecording=1\nprogram=0\n"},
      {"7 CD", [&] { reinterpret_cast<void (*)(int, int, double)>(proc(7))(2, 11, 5); },
       "show=cd\nstate=2\na=11\nb=0\nposition=5.000\nfullscreen=1\nrecording=1\nprogram=0\n"},
      {"named program start", [&] { reinterpret_cast<void (*)()>(named("MTLCDD_StartProgram"))(); },
       "show=cd\nstate=2\na=11\nb=0\nposition=5.000\nfullscreen=1\nrecording=1\nprogram=1\n", true},
      {"37 leave, recording off",
       [&] {
         // Two calls make two writes, and the text is compared after the second. The CD values and
         // program=1 must survive both.
         reinterpret_cast<void (*)(int)>(proc(37))(0);
         reinterpret_cast<void (*)(int)>(named("MTLCDD_SetRecording"))(0);
       },
       "show=cd\nstate=2\na=11\nb=0\nposition=5.000\nfullscreen=0\nrecording=0\nprogram=1\n"},
  };
  struct stat written {};
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(plat::testing::ReadFile(path("run/lcd/state")), c.state) << c.call;
    // A call that leaves the state as it is does not write the file again (it is replaced
    // whole when written, so a new file would have another inode).
    ASSERT_EQ(::stat(path("run/lcd/state").c_str(), &written), 0);
    // A second program start would raise the count from 1 to 2 and rightly write the file again,
    // so the repeat check does not apply.
    if (c.counts) continue;
    // The same arguments again give the same text, so the file must still be the one seen before.
    // This holds for the last case too, since both marks are already 0.
    c.run();
    struct stat again {};
    ASSERT_EQ(::stat(path("run/lcd/state").c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, written.st_ino) << c.call;
  }
  // No row has ordinal 8. Ordinal 0 stands in the rows of the named calls and must find none of
  // them.
  EXPECT_EQ(byOrdinal(8), nullptr);
  EXPECT_EQ(byOrdinal(0), nullptr);
  // Freed last, because the function pointers used above lead into the library.
  plat::FreeLibrary(lib);
}

}  // namespace
