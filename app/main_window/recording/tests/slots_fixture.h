// The slots' test machine: a fixed time zone and the process's test clock, timers that the
// test fires as the clock moves on, the real video view over panes that write down what they
// are asked, and the reservation list's reservations (the scheduler stand-in) with capacity
// answers the test sets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/guide/reserve/reservation_book.h"
#include "app/screens/guide/reserve/tests/reserve_fixture.h"
#include "app/main_window/recording/book_reservations.h"
#include "app/main_window/recording/reservation_slots.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/view/tests/fake_video_hosts.h"
#include "app/screens/video/view/video_view.h"
#include "platform/testing/window_fixture.h"

namespace shelltest {

using Log = std::vector<std::string>;

// A TV pane as the slots see it: records when told to, stops unless told to refuse.
class FakePane : public CVideoViewBase {
 public:
  FakePane(Log* log, const std::string* clock) : log_(log), clock_(clock) {}
  int SelectChannel(ChannelCode code) override;
  int StartRecording(const std::string& name, const std::string&, const SYSTEMTIME&, const SYSTEMTIME&, ChannelCode,
                     int, int quality, const std::string&, int, int, int, int firstFolder) override;
  int StartDvdRecording(const std::string& name, const std::string&, const SYSTEMTIME&, ChannelCode, int, int quality,
                        int) override;
  void StopRecording() override;
  int IsRecordingToProgrammeEnd() override { return toProgrammeEnd; }
  void SetRecording(int on) { m_Recording = on; }

  int dvdStarts = 1;     // StartDvdRecording's answer (0: failed)
  int stopsRefused = 0;  // how many stops leave it recording
  int toProgrammeEnd = 0;

 private:
  void Write(const std::string& what);
  Log* log_;
  const std::string* clock_;
};

// The reservation list's host as the main frame answers it.
class ListHost : public guide::ReserveHost {
 public:
  void StartSlotIfIdle(int t) override {
    if (slots) slots->StartSlotIfIdle(t);
  }
  int GetSlotState(int n) const override { return slots ? slots->GetSlotState(n) : 0; }
  bool FillReservationRecord(EpgReservation& r, int t) const override {
    return slots && slots->FillReservationRecord(r, t);
  }
  bool IsTvSupported() const override { return true; }
  bool RefreshContentFrame() override { return false; }
  void UpdateAutoStatus() override {}
  void NotifyRemoteReservation(int) override {}
  int Message(const std::string&, UINT) override { return IDOK; }
  shell::ReservationSlots* slots = nullptr;
};

// The capacity answers as the test sets them.
class TestReservations : public shell::BookReservations {
 public:
  using BookReservations::BookReservations;
  bool ChooseRecordFolder(const SYSTEMTIME&, const SYSTEMTIME&, int) override { return firstFolderHasRoom; }
  bool HasDvdSpace(const SYSTEMTIME&, const SYSTEMTIME&, int) override { return dvdSpace; }
  bool firstFolderHasRoom = true;
  bool dvdSpace = true;
};

// A reservation for the scheduler.
struct Booking {
  int tunerId;
  SYSTEMTIME start;
  int minutes;
  int channel = 12;
  const char* channelName = "NHK";
  int quality = kEpgQualityHddStandard;
};

class SlotsTest : public plat::testing::WindowTest, public shell::SlotHost {
 protected:
  void SetUp() override;
  void TearDown() override;

  // --- shell::SlotHost ---
  SYSTEMTIME Now() const override;
  void SetTimer(UINT_PTR id, UINT ms) override;
  void KillTimer(UINT_PTR id) override;
  bool HasMainView() const override { return true; }
  CVideoView* Video() const override { return view_; }
  shell::SlotReservations* Reservations() const override { return list_.get(); }
  void CloseMiniPlayer() override { Write("mini closed"); }
  void BringUp(int q) override { Write("up " + std::to_string(q)); }
  void ProgramStarts() override { Write("lcd"); }
  void RemoteReservationDone(int number) override;

  // The clock at `local`; `zero` is what the log's offsets count from.
  void SetClock(const SYSTEMTIME& local);
  void SetZero(const SYSTEMTIME& local) { zero_ = local; }
  // Stores a reservation in the scheduler and lets the list take it up.
  void Book(const Booking& b);
  // The list's periodic work: next reservations and the due check.
  void DueCheck();
  // Moves the clock on second by second, firing the timers that fall due, for `seconds`.
  void Run(int seconds);
  FakePane& Pane(int tuner) { return *panes_[tuner]; }
  void Write(const std::string& what);
  // Writes the slots' states that changed since the last note.
  void NoteStates();
  std::map<UINT_PTR, UINT> RunningTimers() const;

  Log log_;
  std::string clockText_;  // the offset written before each entry
  std::unique_ptr<guide::ReservationBook> book_;
  std::unique_ptr<TestReservations> list_;
  std::unique_ptr<shell::ReservationSlots> slots_;
  std::vector<UINT_PTR> killed_;

 private:
  struct Timer {
    UINT period;
    std::int64_t due;  // ms of the test clock
  };
  std::int64_t NowMs() const { return nowMs_; }
  std::int64_t nowMs_ = 0;
  SYSTEMTIME zero_{};
  std::map<UINT_PTR, Timer> timers_;
  int lastStates_[2] = {0, 0};
  HWND parent_ = nullptr;
  CVideoView* view_ = nullptr;
  std::map<int, FakePane*> panes_;
  video::testing::FakeVideoHosts videoHost_;
  ListHost listHost_;
  guide::testing::FakeRecorder recorder_;
  guide::DiskSpace disks_;
};

}  // namespace shelltest
