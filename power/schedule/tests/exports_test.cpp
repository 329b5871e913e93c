/*
 * Tests the exported schedule functions before and after the schedule object exists, their
 * handling of dates that cannot be converted, and the files and programs used by SidePrograms. The
 * export tests share one library state within a process, so the first test depends on running
 * before any CreateScheduleClass call. The side program tests work under a temporary machine root
 * and check what reaches the disk: message bytes, leftover files and the arguments recorded by
 * small scripts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "include/wakeuptarwend.h"
#include "platform/base/text.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "power/schedule/side_programs.h"
#include "power/schedule/tests/schedule_fixture.h"
#include "platform/testing/wait_until.h"

namespace wakeup_test {
namespace {

using plat::MakeSystemTime;

OleDate Ole(const SYSTEMTIME& t) { return {plat::OleDateFromSystemTime(t), 0}; }

// Before CreateScheduleClass every export gives its default; this test runs first in its
// own process under ctest.
TEST(WakeupExports, DefaultsBeforeAndAnswersAfterCreation) {
  std::vector<std::uint8_t> rec(4096, 0);
  OleDate now = Ole(plat::GetLocalTime());
  // Both start at -1, a value no count or flag would give, so a call that writes its output can be
  // told from one that leaves it alone.
  int count = -1, more = -1, mode = 0;
  struct Call {
    const char* name;
    std::function<int()> call;
    int before;
  };
  // The lambdas capture by reference and the table is run twice, so both rounds work on the same
  // record, count and flag. The order must match `after` below.
  const std::vector<Call> calls = {
      {"GetCountSchedule", [&] { return GetCountSchedule(&count, nullptr); }, 0},
      {"GetCountScheduleEx", [&] { return GetCountScheduleEx(&count, &now); }, 0},
      {"GetFirstSchedule", [&] { return GetFirstSchedule(rec.data(), nullptr); }, 0},
      {"GetNextSchedule", [&] { return GetNextSchedule(rec.data()); }, 0},
      {"SetSchedule", [&] { return SetSchedule(rec.data()); }, 0},
      {"CancelSchedule", [&] { return CancelSchedule(rec.data()); }, 0},
      {"DoForFunction", [&] { return DoForFunction(now, 0, &mode); }, 0},
      {"IsEnoughTimeCanShutdown", [&] { return IsEnoughTimeCanShutdown(now); }, 1},
      {"SetScheduleStatus", [&] { return SetScheduleStatus(0, 3); }, 0},
      {"IsThisTimeAutoPowerOn", [&] { return IsThisTimeAutoPowerOn(now, 0); }, 0},
      {"SetScheduleTable", [&] { return SetScheduleTable(rec.data()); }, 0},
      {"GetScheduleSequentially", [&] { return GetScheduleSequentially(rec.data(), 1, &more); }, 0},
      {"SetCheckEndMessage", [&] { return SetCheckEndMessage(1); }, 0},
  };
  for (const Call& c : calls) EXPECT_EQ(c.call(), c.before) << c.name;
  // Without an object the count calls must return before touching their output.
  EXPECT_EQ(count, -1);
  // After: the test program's folder has no "TVscd/", so nothing is stored, but the object
  // answers. The list stays empty: SetSchedule of a record dated 0 is refused.
  std::vector<std::uint8_t> settings(16384, 0);
  ASSERT_NE(CreateScheduleClass(0, settings.data()), nullptr);
  // Same order as `calls`. Five answers turn from 0 to 1: both counts, DoForFunction,
  // SetScheduleStatus and SetCheckEndMessage. The shutdown question is 1 both times, as an empty
  // list has nothing to wait for.
  const int after[] = {1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1};
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].call(), after[i]) << calls[i].name;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(more, 0);
}

// A date the library cannot convert (not a number, or past any calendar) is an error: never
// a count of every entry, never "the PC may shut down".
TEST(WakeupExports, ADateThatCannotBeConvertedIsAnError) {
  std::vector<std::uint8_t> settings(16384, 0);
  ASSERT_NE(CreateScheduleClass(0, settings.data()), nullptr);
  const OleDate now = Ole(plat::GetLocalTime());
  int count = -1;
  // A valid date is tried first, to show that the zeros below come from the broken dates and not
  // from the empty list.
  ASSERT_EQ(GetCountSchedule(&count, &now), 1);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(IsEnoughTimeCanShutdown(now), 1);
  // Not a number, then about 2.7 billion years after and before the epoch, since the unit is days.
  for (double dt : {std::nan(""), 1e12, -1e12}) {
    const OleDate broken{dt, 0};
    // Reset for each date, so a write made for one value cannot hide behind another.
    count = -1;
    EXPECT_EQ(GetCountSchedule(&count, &broken), 0) << dt;
    EXPECT_EQ(GetCountScheduleEx(&count, &broken), 0) << dt;
    EXPECT_EQ(count, -1) << dt;
    EXPECT_EQ(IsEnoughTimeCanShutdown(broken), 0) << dt;
  }
}

TEST(WakeupExports, OleDateConversion) {
  struct Case {
    double dt;
    const char* text;
  };
  // Day 0 is 30 December 1899, so 2.5 is noon two days later. For negative values the fraction
  // still counts forward within the day: -1.25 is one day back, then 06:00. The last case lies 10
  // ms before 20:00:00.
  const Case cases[] = {{2.5, "1900-01-01 12:00:00"},
                        {38718.75, "2006-01-01 18:00:00"},
                        {-1.25, "1899-12-29 06:00:00"},
                        {38718.0 + (20 * 3600 - 0.01) / 86400.0, "2006-01-01 20:00:00"}};
  std::vector<std::uint8_t> settings(16384, 0);
  for (const Case& c : cases) {
    SYSTEMTIME st;
    ASSERT_TRUE(plat::SystemTimeFromOleDate(c.dt, &st));
    // The format drops milliseconds, so 19:59:59.990 would print as 19:59:59 without this
    // rounding; the other cases fall on whole seconds.
    if (st.wMilliseconds >= 500) st = plat::AddSeconds(st, 1);
    EXPECT_EQ(plat::FormatSystemTime(st, "%Y-%m-%d %H:%M:%S"), c.text) << c.dt;
  }
  // The exports take this struct by value, so its size is part of the calling interface.
  static_assert(sizeof(OleDate) == 16);
}

class SideProgramTest : public plat::testing::MachineRootTest {};

TEST_F(SideProgramTest, MessageFileBytesAreCp932) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // The message and delay files are named relative to the current folder. The checks up to the
  // change back are EXPECTs, so a failed one does not leave later tests in the wrong folder.
  ASSERT_EQ(::chdir(root().c_str()), 0);
  // 61 minutes after 12:34 gives the 13:35 expected in the end messages, and crosses an hour.
  wakeup::Record r = MakeRecord(MakeSystemTime(2025, 1, 2, 12, 34), 61);
  // iconv -f UTF-8 -t CP932 of "12:34 から録画を開始します。"
  EXPECT_EQ(plat::Utf8ToCp932(wakeup::StartMessageText(r)),
            "12:34 \x82\xa9\x82\xe7\x98\x5e\x89\xe6\x82\xf0\x8a\x4a\x8e\x6e\x82\xb5\x82\xdc\x82\xb7\x81\x42");
  EXPECT_EQ(wakeup::EndMessageText(r, true, "Wendlemarch"),
            "13:35 に録画が終了しました。&Wendlemarchを終了させ、装置の電源をOFFします。");
  EXPECT_EQ(wakeup::EndMessageText(r, false, "Wendlemarch"), "13:35 に録画が終了しました。&Wendlemarchを終了します。");
  // The end message program is started with the file written (no terminating zero).
  wakeup::SidePrograms host(root() + "/");
  // A request of 0 selects the closing text without power-off. The application name falls back to
  // its default because none is set in the registry.
  std::int32_t request = 0;
  host.ShowEndMessage(r, &request);
  EXPECT_EQ(plat::testing::ReadFile(root() + "/timemsgbox.tmp"),
            "13:35 \x82\xc9\x98\x5e\x89\xe6\x82\xaa\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42&Wendlemarch"
            "\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x42");
  // "timeshutdown.tmp": the number the first 3 bytes begin with; deleted once read.
  struct Case {
    const char* content;
    int answer;
    bool kept;
  };
  // "12x" stops at the letter; "0451" is cut to "045", giving 45. "7" and the empty file are
  // shorter than 3 bytes, so they answer 0 and must still be there.
  for (const Case& c : {Case{"12x", 12, false}, Case{"7", 0, true}, Case{"", 0, true}, Case{"0451", 45, false}}) {
    plat::testing::WriteFile(root() + "/timeshutdown.tmp", c.content);
    EXPECT_EQ(wakeup::ReadShutdownDelay(), c.answer) << c.content;
    EXPECT_EQ(::access((root() + "/timeshutdown.tmp").c_str(), F_OK) == 0, c.kept) << c.content;
  }
  ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(SideProgramTest, WakeupProgramChoiceAndArguments) {
  // A tiny program that records its arguments; the folder name has a blank in it.
  const std::string host = path("Program Files/host/");
  // Each script appends its own path and arguments to one shared file, so both starts can be
  // checked together at the end.
  auto script = [&](const std::string& file) {
    plat::testing::WriteFile(file, "#!/bin/sh\necho \"$0 $*\" >> '" + path("started") + "'\n");
    ::chmod(file.c_str(), 0755);
  };
  // Installed without ".exe", so the first start also covers the dropped suffix; wake.exe keeps
  // its own and must be found as named.
  script(host + "MTWakeup2");
  script(path("Program Files/side/wake.exe"));
  wakeup::SidePrograms programs(host, [] { return false; });
  ASSERT_EQ(programs.StartWakeupHelper(1), 1);  // no desktop session
  // One past the last valid kind is refused before a program is chosen.
  EXPECT_EQ(programs.StartWakeupHelper(4), 0);
  // Written as a system path because SideProgramPath converts the joined path back to a host path.
  // From here the registry program takes over from MTWakeup2.
  plat::RegWriteString(HKEY_LOCAL_MACHINE, wakeup::kEpgKey, "Install Path",
                       plat::fs::ToSystemPath(path("Program Files/side")));
  plat::RegWriteString(HKEY_LOCAL_MACHINE, wakeup::kEpgKey, "N Wakeup", "wake.exe");
  ASSERT_EQ(programs.StartWakeupHelper(3), 1);
  // A start returns without waiting for its script, so the file is polled until the second
  // script's argument shows up.
  plat::testing::WaitUntil([&] { return plat::testing::ReadFile(path("started")).find("LCD") != std::string::npos; });
  std::string started = plat::testing::ReadFile(path("started"));
  EXPECT_NE(started.find(host + "MTWakeup2 -getmail\n"), std::string::npos) << started;
  EXPECT_NE(started.find("wake.exe -reportLCD\n"), std::string::npos) << started;
}

}  // namespace
}  // namespace wakeup_test
