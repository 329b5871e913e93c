// Records and a schedule over an entry folder in the test's machine root.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/testing/machine_root_fixture.h"
#include "power/schedule/schedule.h"

namespace wakeup_test {

inline wakeup::Record MakeRecord(SYSTEMTIME start, int minutes, int repeat = 1, int kind = 0) {
  wakeup::Record r;
  // The pattern goes in before the fields. Neighbouring bytes differ (byte 36 is 255, byte 37
  // wraps to 6), so a lost or shifted byte shows. Fields not set here, such as the mark, keep
  // pattern bytes until a test sets them.
  for (std::size_t i = 0; i < r.bytes.size(); ++i) r.bytes[i] = std::uint8_t(i * 7 + 3);
  r.SetInt(wakeup::kKindAt, kind);
  r.SetTime(wakeup::kStartAt, start);
  // Negative minutes put the end before the start.
  r.SetTime(wakeup::kEndAt, plat::AddMinutes(start, minutes));
  r.SetInt(wakeup::kRepeatAt, repeat);
  return r;
}

struct FakeHost : wakeup::ScheduleHost {
  bool shell = false;
  std::vector<std::string> actions;
  bool IsExplorerRunning() override { return shell; }
  int StartWakeupHelper(int kind) override {
    actions.push_back("wakeup " + std::to_string(kind));
    return 1;
  }
  void ShowEndMessage(const wakeup::Record&, std::int32_t*) override { actions.push_back("end message"); }
  void CloseStartMessage() override { actions.push_back("close start"); }
  void CloseEndMessage() override { actions.push_back("close end"); }
  // Counted apart from actions, so tests can compare the action list exactly.
  void KeepAwake() override { ++keepAwake; }
  int keepAwake = 0;
};

class ScheduleFolderTest : public plat::testing::MachineRootTest {
 public:
  void SetUp() override {
    MachineRootTest::SetUp();
    // Tests append file names directly, so the trailing slash is needed.
    folder = path("host/TVscd/");
    ::mkdir(path("host").c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);
  }
  // Defined in schedule_record_test.cpp; a test program that calls it must link that file.
  std::vector<std::string> Files() const;
  std::string folder;
};

}  // namespace wakeup_test
