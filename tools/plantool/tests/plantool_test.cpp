// plantool end to end: the program is a second process over the same store.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "include/epgplanlink.h"
#include "platform/testing/machine_root_fixture.h"
#include "platform/testing/run_program.h"

namespace {

// Runs the tool as a child process and checks its output and exit code, and also reads what it
// stored through the library in this process. The fixture sets the time zone before a child
// starts, so that the child inherits it, and unsets it before the base class tears down. Within a
// test the commands build on each other's stored state, so their order matters.
class PlantoolTest : public plat::testing::MachineRootTest {
 protected:
  // Runs plantool with `args` (environment inherited: the test's machine root).
  plat::testing::ProgramRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), BuildDir() + "/bin/plantool");
    return plat::testing::RunProgram(std::move(args));
  }

  void SetUp() override {
    MachineRootTest::SetUp();
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
  }
  void TearDown() override {
    ::unsetenv("TZ");
    ::tzset();
    MachineRootTest::TearDown();
  }
};

TEST_F(PlantoolTest, AddsListsAndDeletesReservations) {
  // Far enough ahead that nothing is dropped as past while the test runs.
  EXPECT_EQ(Run({"add", "1", "2099-05-07 21:00", "2099-05-07 22:00", "--title", "後のドラマ", "--name", "テレビ東京",
                 "--channel", "7", "--period", "3"})
                .exitCode,
            0);
  EXPECT_EQ(Run({"add", "1", "2099-05-07 19:00", "2099-05-07 20:00", "--title", "先", "--remind", "2099-05-07 18:55",
                 "--marker", "0x80000002"})
                .exitCode,
            0);
  EXPECT_EQ(Run({"add", "8", "2099-05-07 21:30", "2099-05-07 21:30:30", "--quality", "-2", "--title", "メモ"}).exitCode,
            0);
  // Period 3 repeats weekly, so 21:00 to 22:00 on 7 May comes again on 14 May and collides with
  // 21:30. The entry on tuner 8 lies within the same hour but on another tuner, so it was
  // accepted.
  const auto overlap = Run({"add", "1", "2099-05-14 21:30", "2099-05-14 23:00", "--title", "x"});
  EXPECT_EQ(overlap.exitCode, 1) << "the weekly one is there";
  EXPECT_EQ(Run({"add", "1", "2099-05-07", "2099-05-07 23:00"}).exitCode, 2);

  // What the tool stored, the library reads in this process.
  int count = 0;
  ASSERT_EQ(EpgPlanLink_CountReservations(1, &count), 0);
  EXPECT_EQ(count, 2);

  // Rows follow the tool's tuner order, 8 before 1, and then the start time, not the order of
  // adding. Marker 0x80000002 shows as "auto 2".
  EXPECT_EQ(Run({"list"}).out,
            "8\t1\t2099-05-07 21:30:00\t2099-05-07 21:30:30\t1\t-2\t0\t\tメモ\n"
            "1\t1\t2099-05-07 19:00:00\t2099-05-07 20:00:00\t1\t1\t0\t\t先\tremind 2099-05-07 18:55:00\tauto 2\n"
            "1\t2\t2099-05-07 21:00:00\t2099-05-07 22:00:00\t3\t1\t7\tテレビ東京\t後のドラマ\n");

  EXPECT_EQ(Run({"delete", "1", "1"}).exitCode, 0);
  // Tuner 1 has one reservation left, so 5 is well formed but not found, which gives 1 and not 2.
  EXPECT_EQ(Run({"delete", "1", "5"}).exitCode, 1);
  const std::string listed = Run({"list"}).out;
  EXPECT_EQ(listed.find("先"), std::string::npos);
  EXPECT_NE(listed.find("後のドラマ"), std::string::npos);
}

TEST_F(PlantoolTest, EditsTheConditionSet) {
  EXPECT_EQ(Run({"add-condition", "0", "4", "サッカー"}).exitCode, 0);
  EXPECT_EQ(Run({"add-condition", "0", "5", "日本代表"}).exitCode, 0);
  EXPECT_EQ(Run({"add-condition", "1", "3", "", "--genre", "0x412A"}).exitCode, 0);
  EXPECT_EQ(Run({"add-condition", "1", "9", "bad kind"}).exitCode, 2);
  EXPECT_EQ(Run({"conditions"}).out, "1\t0\t4\t0x0000\tサッカー\n2\t0\t5\t0x0000\t日本代表\n3\t1\t3\t0x412A\t\n");

  EXPECT_EQ(Run({"delete-condition", "2"}).exitCode, 0);
  // The former third condition has moved up to sequence 2 and kept its genre.
  EXPECT_EQ(Run({"conditions"}).out, "1\t0\t4\t0x0000\tサッカー\n2\t1\t3\t0x412A\t\n");
  EpgAutoCondition c{};
  ASSERT_EQ(EpgPlanLink_FindFirstAutoCondition(&c), 1);
  ASSERT_EQ(EpgPlanLink_FindNextAutoCondition(&c), 1);
  EXPECT_EQ(c.sequence, 2);
  EXPECT_EQ(c.genreCode, 0x412A);

  EXPECT_EQ(Run({"clear-conditions"}).exitCode, 0);
  EXPECT_EQ(Run({"conditions"}).out, "");
}

}  // namespace
