/*
 * Tests events and the thread class built around stop and ended events. The wake test counts which
 * handle released each of three waiters, the naming test follows one event through two handles
 * until both are closed, and the thread tests cover restart and destruction while running. Waits
 * and joins order the steps, so no test relies on a timed sleep.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "platform/base/win_error.h"
#include "platform/sync/event.h"
#include "platform/sync/thread.h"
#include "platform/testing/machine_root_fixture.h"

namespace {

using EventTest = plat::testing::MachineRootTest;

// Waiters released by each handle; the two add up to 3 unless a wait fails.
struct WakeCounts {
  int byEvent = 0;
  int byStop = 0;
};

// Three waiters on {event, stop}; the event is set once, then stop ends whoever is left.
WakeCounts SetOnceWithThreeWaiters(BOOL manualReset) {
  HANDLE event = plat::CreateEvent(manualReset, FALSE);
  HANDLE stop = plat::CreateEvent(TRUE, FALSE);
  // Tells the main thread that at least one waiter has got through by the event.
  HANDLE woke = plat::CreateEvent(FALSE, FALSE);
  std::atomic<int> waiting{0}, byEvent{0}, byStop{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      HANDLE both[2] = {event, stop};
      // Counted just before the wait, so a waiter may not be asleep yet when the event is set.
      // That does no harm: the flag stays set until a wait takes it.
      ++waiting;
      // The event comes first in the array, so it wins when both handles are signalled.
      DWORD r = plat::WaitForMultipleObjects(2, both, FALSE, INFINITE);
      if (r == WAIT_OBJECT_0) ++byEvent;
      if (r == WAIT_OBJECT_0 + 1) ++byStop;
      if (r == WAIT_OBJECT_0) plat::SetEvent(woke);
    });
  }
  while (waiting < 3) std::this_thread::yield();
  plat::SetEvent(event);
  // Without this wait, the zero-timeout check below could itself take the auto-reset signal,
  // leaving byEvent at 0.
  plat::WaitForSingleObject(woke, INFINITE);
  // An auto-reset event was consumed by the one waiter it let through.
  EXPECT_EQ(plat::WaitForSingleObject(event, 0), manualReset ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
  plat::SetEvent(stop);
  for (std::thread& t : waiters) t.join();
  // Closed only after the joins, because the waiters still use these handles.
  for (HANDLE h : {event, stop, woke}) plat::CloseHandle(h);
  return {byEvent, byStop};
}

TEST_F(EventTest, AutoResetLetsOneWaiterThroughAndManualResetLetsAll) {
  WakeCounts autoReset = SetOnceWithThreeWaiters(FALSE);
  EXPECT_EQ(autoReset.byEvent, 1);
  EXPECT_EQ(autoReset.byStop, 2);
  WakeCounts manualReset = SetOnceWithThreeWaiters(TRUE);
  EXPECT_EQ(manualReset.byEvent + manualReset.byStop, 3);
  EXPECT_GE(manualReset.byEvent, 1);
}

TEST_F(EventTest, NamedEventsAreSharedByName) {
  EXPECT_EQ(plat::OpenEvent("Done"), nullptr);
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  HANDLE a = plat::CreateEvent(TRUE, FALSE, "Done");
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_SUCCESS));
  HANDLE b = plat::CreateEvent(FALSE, TRUE, "Done");  // flags of an existing event are ignored
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  // The first call's flags hold: with those of the second, the event would start signalled and
  // this wait would succeed.
  EXPECT_EQ(plat::WaitForSingleObject(b, 0), WAIT_TIMEOUT);
  plat::SetEvent(a);
  EXPECT_EQ(plat::WaitForSingleObject(b, 0), WAIT_OBJECT_0);
  EXPECT_EQ(plat::WaitForSingleObject(b, 0), WAIT_OBJECT_0);  // manual-reset stays set
  plat::ResetEvent(b);
  EXPECT_EQ(plat::WaitForSingleObject(a, 0), WAIT_TIMEOUT);
  plat::CloseHandle(a);
  plat::CloseHandle(b);
  // Closing both handles ended the event, so the name finds nothing.
  EXPECT_EQ(plat::OpenEvent("Done"), nullptr);
  // The old value stays invalid, since handle values are not reused.
  EXPECT_FALSE(plat::SetEvent(a));
  EXPECT_EQ(plat::GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(EventTest, ThreadRunsUntilAskedToStopAndCanRunAgain) {
  plat::Thread thread;
  std::atomic<int> runs{0};
  auto body = [&] {
    plat::WaitForSingleObject(thread.StopEvent(), INFINITE);
    ++runs;
  };
  // The second round shows that a joined thread can start again with its stop request and ended
  // state cleared.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_TRUE(thread.Start(body));
    EXPECT_FALSE(thread.Start(body));  // still running
    EXPECT_FALSE(thread.Join(0));
    EXPECT_FALSE(thread.StopRequested());
    EXPECT_EQ(plat::WaitForSingleObject(thread.EndedEvent(), 0), WAIT_TIMEOUT);
    thread.RequestStop();
    EXPECT_TRUE(thread.Join(INFINITE));
    EXPECT_EQ(plat::WaitForSingleObject(thread.EndedEvent(), 0), WAIT_OBJECT_0);
    // The body counts after its wait, so the total equals the rounds joined: 1, then 2.
    EXPECT_EQ(runs, round);
  }
}

TEST_F(EventTest, DestroyingARunningThreadStopsIt) {
  // Declared outside the inner scope, because the body writes it while the thread object is being
  // destroyed.
  std::atomic<bool> ended{false};
  {
    plat::Thread thread;
    thread.Start([&] {
      while (!thread.StopRequested()) std::this_thread::yield();
      ended = true;
    });
  }
  // Holds only if the destructor both requests the stop and waits for the body to finish.
  EXPECT_TRUE(ended);
}

}  // namespace
