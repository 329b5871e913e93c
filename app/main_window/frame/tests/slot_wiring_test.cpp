// The slots as the program wires them: the reservation list's delete of a remote booking
// reaches RCTVX with flag 1, through the main view's hook.
#include <gtest/gtest.h>

#include <string>

#include "app/screens/guide/reserve/owned_reservation.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/common/kit/popups/tests/box_answer.h"
#include "include/epgplanlink.h"
#include "platform/base/time.h"
#include "platform/testing/window_fixture.h"

namespace {

class SlotWiringTest : public plat::testing::WindowTest {};

TEST_F(SlotWiringTest, DeletedRemoteBookingIsReported) {
  guide::OwnedReservation r;
  SYSTEMTIME start = plat::AddDays(plat::GetLocalTime(), 1);
  start.wSecond = start.wMilliseconds = 0;
  r.start() = guide::ToBlock(start);
  r.end() = guide::ToBlock(plat::AddMinutes(start, 30));
  r.rec().tunerId = kEpgTunerFirst;
  r.rec().quality = kEpgQualityHddStandard;
  r.rec().period = kEpgPeriodOnce;
  r.rec().channel = static_cast<std::int32_t>(0x80000000u | (4u << 25) | 0x55u);
  ASSERT_EQ(EpgPlanLink_AddReservation(&r.rec()), 0);
  CTarvoEPGApp app;
  ASSERT_TRUE(app.OpenMainDocument());
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(app.m_pView->m_pReservedList, nullptr);
  guide::ReservationBook& book = app.m_pView->m_pReservedList->Book();
  book.RefreshReservations();
  ASSERT_EQ(book.rows().size(), 1u);
  const guide::ReservationRow& row = book.rows().front();
  {
    shelltest::BoxAnswer yes;
    book.DeleteRows({{row.columns[0], row.columns[1], row.columns[2], row.itemData}});
  }
  EXPECT_EQ(plat::testing::ReadFile(path("outside/rctvx.log")), "number=80000055 flag=1\n");
  frame->DestroyWindow();
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
}

// A reservation that is due when the program starts is armed by the start itself, not by the
// list's first refresh a minute later.
TEST_F(SlotWiringTest, ReservationDueAtStartIsArmedAtOnce) {
  guide::OwnedReservation r;
  SYSTEMTIME start = plat::AddSeconds(plat::GetLocalTime(), 60);
  start.wMilliseconds = 0;
  r.start() = guide::ToBlock(start);
  r.end() = guide::ToBlock(plat::AddMinutes(start, 5));
  r.rec().tunerId = kEpgTunerFirst;
  r.rec().quality = kEpgQualityHddStandard;
  r.rec().period = kEpgPeriodOnce;
  r.rec().channel = 4;
  ASSERT_EQ(EpgPlanLink_AddReservation(&r.rec()), 0);
  CTarvoEPGApp app;
  ASSERT_TRUE(app.OpenMainDocument());
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(frame->GetSlotState(1), 0);
  frame->DestroyWindow();
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
}

}  // namespace
