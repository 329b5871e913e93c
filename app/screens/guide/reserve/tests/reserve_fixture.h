// The reservation tests' machine: a fresh machine root with the scheduler stand-in, a fixed
// time zone without summer time, the clock fixed at Friday 2030-05-10 12:00:00, a host
// that records what the window would show and ask, and fake disks and recorder.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/screens/guide/reserve/reservation_book.h"
#include "platform/framework/message_box.h"
#include "platform/testing/machine_root_fixture.h"

namespace guide::testing {

class FakeHost : public ReserveHost {
 public:
  bool IsTvSupported() const override { return tv; }
  void StartSlotIfIdle(int t) override { started.push_back(t); }
  int GetSlotState(int n) const override {
    auto it = slotState.find(n);
    return it == slotState.end() ? 0 : it->second;
  }
  bool FillReservationRecord(EpgReservation& rec, int t) const override;
  bool RefreshContentFrame() override {
    ++contentRefreshes;
    if (!contentFrame) return false;
    contentFrame();
    return true;
  }
  void UpdateAutoStatus() override { ++statusUpdates; }
  void NotifyRemoteReservation(int mail) override { notified.push_back(mail); }
  int Message(const std::string& text, UINT) override {
    messages.push_back(text);
    if (onMessage) onMessage();
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }

  bool tv = true;
  std::map<int, int> slotState;
  std::map<int, EpgReservation*> slotRecord;  // what FillReservationRecord copies
  std::vector<int> started;
  int contentRefreshes = 0, statusUpdates = 0;
  std::function<void()> contentFrame;  // null: no content frame
  std::vector<int> notified;
  std::vector<std::string> messages;
  std::function<void()> onMessage;  // while the message is up
  std::deque<int> answers;
};

class FakeDisks : public DiskSpace {
 public:
  std::optional<std::uint64_t> FreeBytes(const std::string& path) const override;
  bool Exists(const std::string& path) const override { return exists.count(path) > 0; }
  std::map<std::string, std::uint64_t> free;  // by drive letter "C", "D" ...
  std::set<std::string> exists;
};

class FakeRecorder : public RecorderAccess {
 public:
  bool HasVideoView() const override { return videoView; }
  int TunerCount() const override { return tuners; }
  int EncoderChipType() const override { return chip; }
  bool GetVideoInputCount(int* composite, int* svideo) const override {
    *composite = *svideo = 0;
    return false;
  }
  bool NeedsRecordingSdk() override { return false; }
  int LoadRecordingSdk() override {
    sdkLoaded = true;
    return 0;
  }
  int UnloadRecordingSdk() override {
    ++unloads;
    sdkLoaded = false;
    return 0;
  }
  bool IsRecordingSdkLoaded() const override { return sdkLoaded; }
  int CheckDvdRecordingDrive(int, int* mediaType) override {
    *mediaType = 0;
    return -1;
  }
  void SetDvdMediaType(int) override {}
  bool IsAnyPaneRecording() const override { return recording; }
  int GetDvdFreeBlocks() override { return dvdBlocks; }
  bool ConfirmFormat() override { return false; }
  bool RunFormat() override { return false; }
  bool sdkLoaded = false;
  bool recording = false;
  int unloads = 0;
  bool videoView = false;
  int chip = 0;
  int dvdBlocks = 0;
  int tuners = 2;
};

// 2030-05-10 (a Friday) at the given time, local.
SYSTEMTIME At(int day, int hour, int minute, int second = 0, int month = 5, int year = 2030);
EpgTimeBlock Block(const SYSTEMTIME& st);

class ReserveTest : public plat::testing::MachineRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void SetClock(const SYSTEMTIME& local);

  struct Spec {
    int tunerId = kEpgTunerFirst;
    SYSTEMTIME start, end;
    int period = kEpgPeriodOnce;
    int quality = kEpgQualityHddStandard;
    std::string channel = "NHK";
    std::string title = "番組";
    int marker = 0;
    int channelNumber = 1;
    const SYSTEMTIME* remind = nullptr;
  };
  // Stores a reservation in the scheduler; answers its result.
  static int Add(const Spec& s);
  static ReservationPtr Make(const Spec& s);
  // `plantool list` of this machine root.
  std::string PlanList() const;
  // The lines of PlanList for one tuner id.
  std::vector<std::string> PlanLines(int tunerId) const;

  FakeHost host;
  FakeDisks disks;
  FakeRecorder recorder;
};

}  // namespace guide::testing
