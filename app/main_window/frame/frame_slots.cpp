// The main frame's reservation slots: the frame as their host (clock, timers, the main view's
// video view and reservation list, bringing the program up) and the frame's slot methods.
#include <memory>

#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/main_window/bars/mode_control_bar.h"
#include "app/main_window/frame/frame_slot_host.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/recording/book_reservations.h"
#include "app/main_window/recording/remote_report.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/view/video_view.h"
#include "include/mtlcdd.h"
#include "platform/base/time.h"
#include "platform/framework/message_box.h"

SYSTEMTIME CMainFrame::SlotHost::Now() const { return plat::GetLocalTime(); }

void CMainFrame::SlotHost::SetTimer(UINT_PTR id, UINT ms) {
  // Without a window the request is dropped. Ticks come back through CMainFrame::OnTimer, which
  // passes every id that is not one of its own to the slots.
  if (frame_.m_hWnd) frame_.SetTimer(id, ms);
}

void CMainFrame::SlotHost::KillTimer(UINT_PTR id) {
  if (frame_.m_hWnd) frame_.KillTimer(id);
}

void CMainFrame::SlotHost::CloseMiniPlayer() {
  if (CVideoView* video = frame_.Video()) video->CloseMiniPlayer(FALSE);
}

// The pointer given out is always the same forwarding object, never the book itself, so it stays
// usable when the list is remade. Null means only that there is no list at this moment.
shell::SlotReservations* CMainFrame::SlotHost::Reservations() const { return list_.Book() ? &list_ : nullptr; }

guide::ReservationBook* CMainFrame::SlotHost::CurrentList::Book() const {
  CReservedListWnd* list = frame_.m_pView ? frame_.m_pView->m_pReservedList : nullptr;
  // The book belongs to the list window, so this address is for the current call and must not be
  // stored.
  return list && list->m_hWnd ? &list->Book() : nullptr;
}

// Each call goes to the book of that moment; without a list it answers nothing.
const EpgReservation* CMainFrame::SlotHost::CurrentList::Next(int t) const {
  guide::ReservationBook* book = Book();
  // The BookReservations wrapper is a temporary made anew for each call, here and in the methods
  // below; anything that must last between calls cannot live in it.
  return book ? shell::BookReservations(*book).Next(t) : nullptr;
}
void CMainFrame::SlotHost::CurrentList::LoadFirstReservation(int t) {
  if (guide::ReservationBook* book = Book()) shell::BookReservations(*book).LoadFirstReservation(t);
}
int CMainFrame::SlotHost::CurrentList::GetTunerIndex(int tunerId) const {
  guide::ReservationBook* book = Book();
  return book ? shell::BookReservations(*book).GetTunerIndex(tunerId) : 0;
}
bool CMainFrame::SlotHost::CurrentList::ChooseRecordFolder(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) {
  guide::ReservationBook* book = Book();
  // Without a list this answers true, so a missing list does not count as a failed choice, while
  // HasDvdSpace below answers false in the same case.
  return !book || shell::BookReservations(*book).ChooseRecordFolder(start, end, q);
}
bool CMainFrame::SlotHost::CurrentList::HasDvdSpace(const SYSTEMTIME& start, const SYSTEMTIME& end, int q) {
  guide::ReservationBook* book = Book();
  return book && shell::BookReservations(*book).HasDvdSpace(start, end, q);
}
void CMainFrame::SlotHost::CurrentList::RefreshReservations() {
  if (guide::ReservationBook* book = Book()) shell::BookReservations(*book).RefreshReservations();
}
void CMainFrame::SlotHost::CurrentList::UpdateAutoStatus() {
  if (guide::ReservationBook* book = Book()) shell::BookReservations(*book).UpdateAutoStatus();
}
void CMainFrame::SlotHost::CurrentList::FindNextReservations() {
  if (guide::ReservationBook* book = Book()) shell::BookReservations(*book).FindNextReservations();
}
void CMainFrame::SlotHost::CurrentList::CheckDueReservations() {
  if (guide::ReservationBook* book = Book()) shell::BookReservations(*book).CheckDueReservations();
}

void CMainFrame::SlotHost::BringUp(int q) {
  CModeControlBar* bar = frame_.m_pView ? frame_.m_pView->ModeControlBar() : nullptr;
  const int mode = frame_.m_CurrentMode;
  const bool ring = frame_.m_RingWnd.m_hWnd != nullptr;
  // Mode 2 is left only for q above 3: with background recording supported and no ring, q = 3
  // keeps the screen as it is and q = 4 switches to mode 1. Mode 5, the ring or missing background
  // support switch whatever q is.
  if (bar && (!settings::IsBackgroundRecSupported() || mode == 5 || ring || (mode == 2 && q > 3)))
    bar->SwitchMode(1, 1, 1);
  // The test uses the ring's state from before the switch, so SwitchMode cannot change which way
  // the window comes back.
  if (ring) frame_.m_RingWnd.RestoreFrame();
  else frame_.ShowWindow(SW_SHOW);
}

void CMainFrame::SlotHost::ProgramStarts() { MTLCDD_StartProgram(); }

void CMainFrame::SlotHost::RemoteReservationDone(int number) { shell::NotifyRemoteReservationDone(number); }

shell::ReservationSlots& CMainFrame::Slots() {
  // Both objects are made at the first call and kept, so every later call reaches the same slot
  // states. The host comes first because the slots are constructed on it.
  if (!slots_) {
    slotHost_ = std::make_unique<SlotHost>(*this);
    slots_ = std::make_unique<shell::ReservationSlots>(*slotHost_);
  }
  return *slots_;
}

void CMainFrame::StartSlotIfIdle(int t) { Slots().StartSlotIfIdle(t); }
void CMainFrame::StartReservationSlot(int t) { Slots().StartReservationSlot(t); }
void CMainFrame::StopReservationSlot(int tunerId) { Slots().StopReservationSlot(tunerId); }
int CMainFrame::GetSlotState(int n) { return Slots().GetSlotState(n); }
bool CMainFrame::FillReservationRecord(EpgReservation& r, int t) { return Slots().FillReservationRecord(r, t); }
int CMainFrame::IsTunerBusyWithin(int minutes) { return Slots().IsTunerBusyWithin(minutes); }

bool CMainFrame::AskToGiveUpArmedSlots() {
  shell::ReservationSlots& slots = Slots();
  for (int i = 0; i < slots.UsedSlots(); ++i) {
    // States 1 to 4 are the armed ones; slots in any other state are passed over without a
    // question.
    if (slots.State(i) < 1 || slots.State(i) > 4) continue;
    // Each armed slot gets its own question and is given up as soon as it is answered Yes. A No at
    // the second slot therefore leaves the first one given up, and false makes CloseSequence bring
    // the window back instead of closing.
    if (AfxMessageBox(kMsgArmedCloseText, MB_YESNO) != IDYES) return false;
    slots.GiveUp(i);
  }
  return true;
}
