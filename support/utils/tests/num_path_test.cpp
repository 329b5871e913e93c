/*
 * Checks the bit-counting, rectangle, cursor, path and version helpers against tables of inputs
 * and expected answers. The first three tests call the helpers directly, while the PathUtil tests
 * run on the machine-root fixture, which supplies path() and BuildDir(). Path and version cases
 * compare three things: the returned value, what is left in the caller's buffer, and in the path
 * cases the last error as well. Buffers are filled with a marker beforehand, "?" or 0x55 bytes, so
 * that an untouched buffer can be told from a written one.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstring>
#include <string>

#include "include/sorvexutil.h"
#include "platform/base/win_error.h"
#include "platform/fs/known_folders.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/ui/window.h"

namespace {

TEST(NumUtil, BitsAndCounts) {
  struct Case {
    DWORD value;
    BYTE bit;
    BYTE bitValue;
    BYTE ones;
  };
  // In 0x0F0F0F0F the low byte is 00001111, so bit 4 is 0 although the value holds 16 ones; in
  // 0x00000002 bit 33 is bit 1.
  const Case cases[] = {
      {0, 0, 0, 0},          {0xFFFFFFFF, 31, 1, 32}, {0x00000002, 33, 1, 1},  // the bit number is taken modulo 32
      {0x00000002, 1, 1, 1}, {0x80000001, 31, 1, 2},  {0x80000001, 30, 0, 2}, {0x0F0F0F0F, 4, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.value << " bit " << std::dec << int(c.bit));
    EXPECT_EQ(CNumUtil::GetBits(c.value, c.bit), c.bitValue);
    EXPECT_EQ(CNumUtil::GetBit1Count(c.value), c.ones);
    EXPECT_EQ(CNumUtil::GetBit0Count(c.value), 32 - c.ones);
  }
}

TEST(ScreenUtil, IsRectNull) {
  struct Case {
    RECT rect;
    int answer;
  };
  // After the all-zero rectangle, a single field is non-zero in each row, so a check that skipped
  // one of the four would fail here.
  const Case cases[] = {{{0, 0, 0, 0}, 1}, {{1, 0, 0, 0}, 0}, {{0, 1, 0, 0}, 0}, {{0, 0, 1, 0}, 0}, {{0, 0, 0, -1}, 0}};
  for (Case c : cases) EXPECT_EQ(IsRectNull(&c.rect), c.answer);
  EXPECT_EQ(IsRectNull(nullptr), 0);
}

TEST(ScreenUtil, DoShowCursorStepsTheCountAcrossZero) {
  struct Case {
    int start;  // the show count before
    int show;
    int after;  // the count after
  };
  // Each call steps the count at least once, as the loop over ShowCursor does.
  const Case cases[] = {{-3, 1, 0}, {0, 1, 1}, {2, 1, 3}, {2, 0, -1}, {-1, 0, -2}, {0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.start << " show " << c.show);
    // ShowCursor returns the count after its step, so a step up minus one gives the old count, and
    // the step down restores it. The loops then bring the count to the start value, whatever an
    // earlier case left.
    int now = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    while (now < c.start) now = ShowCursor(TRUE);
    while (now > c.start) now = ShowCursor(FALSE);
    DoShowCursor(c.show);
    EXPECT_EQ(ShowCursor(TRUE) - 1, c.after);
    ShowCursor(FALSE);
  }
}

class PathUtil : public plat::testing::MachineRootTest {};

TEST_F(PathUtil, WindowsAndTempFolders) {
  const std::string win = "C:\\Windows";
  const std::string temp = win + "\\temp";
  struct Case {
    DWORD (*call)(char*, UINT);
    std::string text;
    UINT size;
    DWORD status;
    std::string buffer;  // after the call
  };
  // "C:\Windows" has 10 characters and needs 11 bytes. One byte less leaves the marker in place
  // for the Windows folder, but empties the buffer for the temp folder.
  const Case cases[] = {
      {CWinPathUtil::GetWinDirPath, win, UINT(win.size() + 1), ERROR_SUCCESS, win},
      {CWinPathUtil::GetWinDirPath, win, UINT(win.size()), ERROR_INSUFFICIENT_BUFFER, "?"},
      {CWinPathUtil::GetTempFalderPath, temp, UINT(temp.size() + 1), ERROR_SUCCESS, temp},
      {CWinPathUtil::GetTempFalderPath, temp, UINT(temp.size()), ERROR_INSUFFICIENT_BUFFER, ""},
      {CWinPathUtil::GetTempFalderPath, temp, 5, ERROR_INSUFFICIENT_BUFFER, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " in " << c.size);
    char buffer[64] = "?";
    plat::SetLastError(ERROR_ALREADY_EXISTS);  // left by an earlier call: not this one's status
    EXPECT_EQ(c.call(buffer, c.size), c.status);
    EXPECT_EQ(plat::GetLastError(), c.status);
    EXPECT_EQ(std::string(buffer), c.buffer);
  }
}

TEST_F(PathUtil, AppPathOfProgramAndModules) {
  char buffer[4096];
  const std::string program = plat::fs::GetProgramPath();
  EXPECT_EQ(CWinPathUtil::GetAppPath(nullptr, buffer, sizeof buffer), program.size());
  EXPECT_EQ(buffer, program);

  const std::string lib = BuildDir() + "/lib/libSorvexUtil.so";
  void* handle = ::dlopen(lib.c_str(), RTLD_NOW);
  ASSERT_NE(handle, nullptr);
  struct Case {
    const char* what;
    HINSTANCE module;
    std::string path;
  };
  int local = 0;
  // A module may be named by its dlopen handle or by an address inside it, here a function of the
  // same library; the address of a stack variable belongs to none.
  const Case cases[] = {
      {"dlopen handle", handle, lib},
      {"address inside", reinterpret_cast<HINSTANCE>(&IsRectNull), lib},
      {"not a module", &local, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::strcpy(buffer, "?");
    const DWORD n = CWinPathUtil::GetAppPath(c.module, buffer, sizeof buffer);
    EXPECT_EQ(n, c.path.size());
    if (n) {
      EXPECT_EQ(std::string(buffer), c.path);
    }
    EXPECT_EQ(plat::GetLastError(), DWORD(n ? ERROR_SUCCESS : ERROR_MOD_NOT_FOUND));
  }
  // Cut to the buffer, and terminated.
  EXPECT_EQ(CWinPathUtil::GetAppPath(handle, buffer, 6), 6u);
  // A size of 6 holds five characters and the terminator, yet the call returns 6.
  EXPECT_EQ(std::string(buffer), lib.substr(0, 5));
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  ::dlclose(handle);
}

TEST_F(PathUtil, VersionQueries) {
  OSVERSIONINFOA info;
  std::memset(&info, 0x55, sizeof info);
  EXPECT_EQ(CService::GetOSVersion(&info), DWORD(ERROR_SUCCESS));
  utsname name{};
  ASSERT_EQ(::uname(&name), 0);
  // Five 4-byte fields and 128 characters of text make 148 bytes.
  EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  // The search for the second dot starts at index 2, past the one behind a one-digit major number:
  // "5.10.0" gives "5.10".
  EXPECT_EQ(std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion),
            std::string(name.release).substr(0, std::string(name.release).find('.', 2)));
  EXPECT_STREQ(info.szCSDVersion, "");
  EXPECT_EQ(CService::GetOSVersion(nullptr), DWORD(ERROR_INVALID_PARAMETER));

  VS_FIXEDFILEINFO fixed;
  std::memset(&fixed, 0x55, sizeof fixed);
  std::string missing = path("none.dll"), present = BuildDir() + "/lib/libSorvexUtil.so";
  EXPECT_EQ(CService::ReadVersionResource(missing.data(), fixed), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(CService::ReadVersionResource(present.data(), fixed), 1813u);
  // Neither failed call has written to the structure.
  EXPECT_EQ(fixed.dwSignature, 0x55555555u);
}

}  // namespace
