/*
 * Runs the real slots, video view and reservation book against a clock that moves only when a test
 * says so. The fixture is itself the slots' host: SetTimer and KillTimer fill a table, and Run
 * advances the clock by seconds and fires what is due. Fake panes and the fixture write to one
 * log, each entry led by the current clock text. A test books first, then arms with DueCheck and
 * plays time with Run.
 */
#include "app/main_window/recording/tests/slots_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"
#include "platform/framework/dialog.h"

namespace shelltest {

void FakePane::Write(const std::string& what) { log_->push_back(*clock_ + " " + what); }

int FakePane::SelectChannel(ChannelCode code) {
  char text[32];
  std::snprintf(text, sizeof text, "tune%d %X", GetViewKind(), code);
  Write(text);
  return 1;
}

int FakePane::StartRecording(const std::string& name, const std::string&, const SYSTEMTIME&, const SYSTEMTIME&,
                             ChannelCode, int, int quality, const std::string&, int, int, int, int firstFolder) {
  Write("rec" + std::to_string(GetViewKind()) + " " + name + " q" + std::to_string(quality) + " f" +
        std::to_string(firstFolder));
  m_Recording = 1;
  return 0;
}

int FakePane::StartDvdRecording(const std::string& name, const std::string&, const SYSTEMTIME&, ChannelCode, int,
                                int quality, int) {
  Write("dvd" + std::to_string(GetViewKind()) + " " + name + " q" + std::to_string(quality));
  if (dvdStarts) m_Recording = 1;
  // Hands the configured answer back, so 0 tells the slot that the DVD did not start.
  return dvdStarts;
}

void FakePane::StopRecording() {
  Write("stop" + std::to_string(GetViewKind()));
  // A refused stop is logged too, but leaves m_Recording set, which makes the slot try again on
  // its next tick.
  if (stopsRefused > 0) --stopsRefused;
  else m_Recording = 0;
}

void SlotsTest::SetUp() {
  WindowTest::SetUp();
  ::setenv("TZ", "Asia/Tokyo", 1);
  ::tzset();
  fw::RegisterFrameworkClasses();
  SetClock(plat::MakeSystemTime(2030, 5, 10, 12, 0, 0));
  parent_ = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, 0, nullptr);
  view_ = new CVideoView;
  view_->SetHosts(videoHost_.Hosts());
  view_->SetPaneFactory([this](int, int) { return std::make_unique<FakePane>(&log_, &clockText_); });
  ASSERT_TRUE(view_->Create(WS_VISIBLE, RECT{23, 48, 549, 404}, CWnd::FromHandle(parent_), 0));
  Pump();
  ASSERT_EQ(view_->GetTunerCount(), 2);
  for (int tuner : {1, 2}) panes_[tuner] = dynamic_cast<FakePane*>(view_->GetChildView(tuner));
  slots_ = std::make_unique<shell::ReservationSlots>(*this);
  // The book reaches the slots through listHost_, so they have to exist before a due check can arm
  // one.
  listHost_.slots = slots_.get();
  book_ = std::make_unique<guide::ReservationBook>(listHost_, recorder_, disks_);
  book_->SetTunerCount(2);
  list_ = std::make_unique<TestReservations>(*book_);
  // Drops whatever was logged while the view was being built.
  log_.clear();
}

void SlotsTest::TearDown() {
  slots_.reset();
  if (view_ && view_->m_hWnd) view_->DestroyWindow();
  delete view_;
  DestroyWindow(parent_);
  Pump();
  plat::SetTestClock(std::nullopt);
  WindowTest::TearDown();
}

SYSTEMTIME SlotsTest::Now() const { return plat::GetLocalTime(); }

void SlotsTest::SetTimer(UINT_PTR id, UINT ms) { timers_[id] = Timer{ms, nowMs_ + ms}; }

void SlotsTest::KillTimer(UINT_PTR id) {
  timers_.erase(id);
  // Noted even when no such timer was running.
  killed_.push_back(id);
}

std::map<UINT_PTR, UINT> SlotsTest::RunningTimers() const {
  std::map<UINT_PTR, UINT> out;
  for (const auto& [id, t] : timers_) out[id] = t.period;
  return out;
}

void SlotsTest::RemoteReservationDone(int number) {
  char text[32];
  std::snprintf(text, sizeof text, "remote %08X", static_cast<unsigned>(number));
  Write(text);
}

void SlotsTest::SetClock(const SYSTEMTIME& local) {
  const std::int64_t unix = plat::UnixFromLocalTime(local);
  plat::SetTestClock(unix);
  // Kept in step with the test clock, as SetTimer computes due times from it: 2000 ms set at -41
  // falls due at -39.
  nowMs_ = unix * 1000;
  const std::int64_t offset = plat::SecondsBetween(zero_, local);
  // Negative offsets bring their own sign and 0 has none, so only later seconds need the plus.
  clockText_ = (offset > 0 ? "+" : "") + std::to_string(offset);
}

void SlotsTest::Write(const std::string& what) { log_.push_back(clockText_ + " " + what); }

void SlotsTest::Book(const Booking& b) {
  guide::OwnedReservation r;
  r.start() = guide::ToBlock(b.start);
  r.end() = guide::ToBlock(plat::AddMinutes(b.start, b.minutes));
  EpgReservation& rec = r.rec();
  rec.tunerId = b.tunerId;
  rec.period = kEpgPeriodOnce;
  rec.quality = b.quality;
  rec.channel = b.channel;
  guide::SetFieldUtf8(rec.channelName, sizeof rec.channelName, b.channelName, sizeof rec.channelName);
  guide::SetFieldUtf8(rec.title, sizeof rec.title, "番組", sizeof rec.title);
  ASSERT_EQ(EpgPlanLink_AddReservation(&rec), 0);
  book_->RefreshReservations();
  book_->FindNextReservations();
}

void SlotsTest::DueCheck() {
  book_->FindNextReservations();
  book_->CheckDueReservations();
  NoteStates();
}

// Logs a slot only when its state differs from the last one noted, so what happens within a single
// step shows as its final state.
void SlotsTest::NoteStates() {
  for (int i = 0; i < 2; ++i) {
    if (slots_->State(i) == lastStates_[i]) continue;
    lastStates_[i] = slots_->State(i);
    Write("s" + std::to_string(i + 1) + "=" + std::to_string(lastStates_[i]));
  }
}

void SlotsTest::Run(int seconds) {
  for (int s = 0; s < seconds; ++s) {
    SetClock(plat::AddSeconds(plat::GetLocalTime(), 1));
    // The ids are copied first because a step sets and kills timers, which would disturb a loop
    // over the map itself. They come in ascending order, so slot 1 steps before slot 2 within the
    // same second.
    std::vector<UINT_PTR> ids;
    for (const auto& [id, t] : timers_) ids.push_back(id);
    for (UINT_PTR id : ids) {
      auto it = timers_.find(id);
      // Looked up again, since an earlier step in this second may have removed the timer or set it
      // anew.
      if (it == timers_.end() || it->second.due > nowMs_) continue;
      // Moved on before the tick, because the step may replace or erase this entry; the iterator
      // is not used after OnTimer.
      it->second.due += it->second.period;
      slots_->OnTimer(id);
      NoteStates();
    }
  }
}

}  // namespace shelltest
