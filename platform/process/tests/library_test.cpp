/*
 * Checks how libraries are looked up, loaded, counted and released, using small probe libraries
 * built for the tests. Names in the other platform's style go through FindLibraryFile or
 * LoadLibrary and must lead to the .so files, whatever their case, prefix or ending. The handle
 * then serves GetProcAddress and GetModuleFileName until FreeLibrary has been called once for each
 * load. Since the probe's call counter lives inside the loaded library, tests release what they
 * load so that a later one starts from zero.
 */
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "platform/base/win_error.h"
#include "platform/process/library.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using LibraryTest = plat::testing::MachineRootTest;
using CountFn = int (*)();

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename(); }

TEST_F(LibraryTest, NamesOfTheOtherPlatformFindTheSoFile) {
  struct Case {
    const char* name;
    const char* file;  // "" when nothing may be found
  };
  // The case, the "lib" prefix and the ending may each differ from the file on disk. The last row
  // shows that '?' is no wildcard here, though FindLibraries takes it as one.
  const Case cases[] = {
      {"TplatProbe.DLL", "libTplatProbe.so"},
      {"tplatprobe.dll", "libTplatProbe.so"},
      {"TPLATPROBE", "libTplatProbe.so"},
      {"libTplatProbe.so", "libTplatProbe.so"},
      {"TplatBare.dll", "TplatBare.so"},
      {"TPLATBARE.DLL", "TplatBare.so"},
      {"NoSuchLib.dll", ""},
      {"TplatProb?.dll", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameOf(plat::FindLibraryFile(c.name)), c.file) << c.name;
  EXPECT_EQ(plat::LoadLibrary("NoSuchLib.dll"), nullptr);
}

// Two loads under different names must give one handle with two uses. The counter going 1, 2 and
// later 1 again tells a shared copy from a fresh one.
TEST_F(LibraryTest, SameLibraryByAnyNameIsOneCountedCopy) {
  HMODULE a = plat::LoadLibrary("TplatProbe.DLL");
  ASSERT_NE(a, nullptr);
  HMODULE b = plat::LoadLibrary("libtplatprobe.so");
  EXPECT_EQ(a, b);
  auto count = reinterpret_cast<CountFn>(plat::GetProcAddress(a, "TplatProbeCount"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(count(), 2);

  // Releases one of the two uses; b is the same handle and must go on working.
  EXPECT_TRUE(plat::FreeLibrary(a));
  auto answer = reinterpret_cast<CountFn>(plat::GetProcAddress(b, "TplatProbeAnswer"));
  ASSERT_NE(answer, nullptr);  // still loaded for the second use
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(plat::GetProcAddress(b, "NoSuchExport"), nullptr);
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));

  const std::string file = plat::FindLibraryFile("TplatProbe.dll");
  EXPECT_TRUE(plat::FreeLibrary(b));
  // RTLD_NOLOAD loads nothing and gives a handle only for a library already in memory, so null
  // proves that the last release removed it.
  EXPECT_EQ(::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);  // really unloaded
  EXPECT_FALSE(plat::FreeLibrary(b));
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_INVALID_HANDLE));

  HMODULE again = plat::LoadLibrary("TplatProbe.dll");
  ASSERT_NE(again, nullptr);
  count = reinterpret_cast<CountFn>(plat::GetProcAddress(again, "TplatProbeCount"));
  EXPECT_EQ(count(), 1);  // a fresh copy
  plat::FreeLibrary(again);
}

TEST_F(LibraryTest, ModuleFileIsFoundByHandleOrByAnAddressInside) {
  HMODULE lib = plat::LoadLibrary("TplatProbe.dll");
  ASSERT_NE(lib, nullptr);
  const std::string file = plat::FindLibraryFile("TplatProbe.dll");
  int local = 0;
  struct Case {
    const char* what;
    const void* module;
    std::string file;
  };
  // An address inside the library's code counts as well as its handle. A stack variable belongs to
  // no library, so it gives "" just as null does.
  const Case cases[] = {
      {"handle", lib, file},
      {"address inside", reinterpret_cast<const void*>(plat::GetProcAddress(lib, "TplatProbeAnswer")), file},
      {"not a module", &local, ""},
      {"null", nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::GetModuleFileName(const_cast<void*>(c.module)), c.file) << c.what;
  plat::FreeLibrary(lib);
}

TEST_F(LibraryTest, LoadsByPathWithTheFileNameMatchedWithoutCase) {
  std::filesystem::create_directories(path("Plugins"));
  std::filesystem::copy_file(plat::FindLibraryFile("TplatBare.dll"), path("Plugins/MyPlugin.so"));
  // The four spellings vary the case, the ending and the path separator, yet all must reach
  // MyPlugin.so. Each handle is released before the next name is tried, so every turn has to find
  // the file itself.
  for (const std::string& name : {path("Plugins/MyPlugin.so"), path("Plugins/myplugin.DLL"),
                                  path("Plugins/MYPLUGIN.SO"), root() + "\\Plugins\\MyPlugin.dll"}) {
    HMODULE h = plat::LoadLibrary(name);
    ASSERT_NE(h, nullptr) << name;
    EXPECT_NE(plat::GetProcAddress(h, "TplatProbeAnswer"), nullptr);
    plat::FreeLibrary(h);
  }
  EXPECT_EQ(plat::LoadLibrary(path("Plugins/Other.dll")), nullptr);
}

TEST_F(LibraryTest, PatternsListTheMatchingLibraries) {
  struct Case {
    const char* pattern;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"TplatB???.dll", {"TplatBare.so"}},
      {"tplatp*.DLL", {"libTplatProbe.so"}},
      {"Tplat?are.dll", {"TplatBare.so"}},
      {"TplatBar.dll", {}},
      {"TplatBar??.dll", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const std::string& found : plat::FindLibraries(c.pattern)) names.push_back(FileNameOf(found));
    EXPECT_EQ(names, c.files) << c.pattern;
  }
}

}  // namespace
