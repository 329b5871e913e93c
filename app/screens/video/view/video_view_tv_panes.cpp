// The video view's share of the TV panes: what they ask of the program, putting them in use
// and their overlay modes in the dual-view arrangement.
#include "app/screens/video/tv/video_view_tv.h"
#include "app/screens/video/view/video_view.h"

const chtable::CChannelTable* CVideoView::Channels() const { return &hosts_.app->Channels(); }
int CVideoView::DisplayAspectCode() const { return hosts_.app->DisplayAspectCode(); }
bool CVideoView::IsConsoleSession() const { return hosts_.app->IsConsoleSession(); }

void CVideoView::ShowMessage(const std::string& text, UINT icon) { hosts_.frame->ShowMessage(text, icon); }
int CVideoView::SlotState(int tuner) const { return hosts_.frame->SlotState(tuner); }
int CVideoView::SlotRemoteNumber(int tuner) const { return hosts_.frame->SlotRemoteNumber(tuner); }
void CVideoView::NotifyRemoteReservation(int number) { hosts_.frame->NotifyRemoteReservation(number); }
bool CVideoView::IsSessionLocked() const { return hosts_.frame->IsSessionLocked(); }
bool CVideoView::IsModalOpen() const { return hosts_.frame->IsModalOpen(); }
void CVideoView::CloseEpgClientWindow() { hosts_.frame->CloseEpgClientWindow(); }
void CVideoView::ReRegisterRepeating(int slot) { hosts_.guide->ReRegisterRepeating(slot); }
void CVideoView::FindNextReservations() { hosts_.guide->FindNextReservations(); }
void CVideoView::RefreshChannelListTitles() { hosts_.guide->RefreshChannelListTitles(); }
void CVideoView::HighlightCurrentSource() { hosts_.guide->HighlightCurrentSource(); }
void CVideoView::RebuildChannelListPage() { hosts_.guide->RebuildChannelListPage(); }
void CVideoView::ShowListPageForMode() { hosts_.guide->ShowListPageForMode(); }

// Without a main TV pane the answer is 0.
int CVideoView::RecordingTuner() const {
  // The main TV pane records to DVD (the format and finalize workers use it too).
  return mainTv_ ? mainTv_->GetViewKind() : 0;
}

bool CVideoView::AnyTunerRecordsToDvd() const {
  return (mainTv_ && mainTv_->IsRecordingToDvd()) || (secondTv_ && secondTv_->IsRecordingToDvd());
}

// The cast passes over empty slots and panes of another kind, and a TV pane without a window is
// left alone.
void CVideoView::ShutdownTvPanes(bool finalize) {
  for (CVideoViewBase* pane : {mainTv_, secondTv_})
    if (auto* tv = dynamic_cast<CVideoViewTV*>(pane); tv && tv->m_hWnd) tv->Shutdown(finalize);
}

// A TV pane keeps its own in-use state; for any other pane only the picture is switched.
void CVideoView::PutTvPaneInUse(CVideoViewBase* pane, bool on) {
  if (auto* tv = dynamic_cast<CVideoViewTV*>(pane)) tv->SetInUse(on);
  else ShowTvPicture(pane, on);
}

void CVideoView::TakePartnerOutOfUse() {
  if (!dualView_ || !partner_ || partner_ == current_) return;
  auto* tv = dynamic_cast<CVideoViewTV*>(partner_);
  // A TV pane already out of use is not switched off again. A partner of another kind has no such
  // state to ask, so it is always switched.
  if (!tv || tv->IsInUse()) PutTvPaneInUse(partner_, false);
}

// Shares overlay mode and use between the shown pane and its partner. Nothing happens, not even to
// the old partner, unless the shown pane is a TV pane.
void CVideoView::ArrangeTvOverlay(CVideoViewBase* oldPartner) {
  auto* shown = dynamic_cast<CVideoViewTV*>(shownTv_);
  auto* partner = dynamic_cast<CVideoViewTV*>(partner_);
  if (!shown) return;
  // The old partner is released only if it has neither stayed the partner nor become the current
  // pane.
  if (oldPartner && oldPartner != partner_ && oldPartner != current_) {
    if (auto* old = dynamic_cast<CVideoViewTV*>(oldPartner); old && old->IsInUse()) old->SetInUse(false);
  }
  if (tunerCount_ < 2 || !partner || partner == shown) {
    // With no second TV pane to share with, the shown one always gets the overlay use; only its
    // mode depends on the dual view.
    shown->SetOverlayMode(dualView_ ? 0 : 1);
    shown->SetOverlayUse(1);
  } else if (dualView_) {
    // Both values must be read before the partner is reset to 0, because the shown pane gets their
    // opposites. A partner in use with mode 1 and use 1 that isn't recording leaves the shown pane
    // at 0 and 0; if it is recording, the shown pane gets mode 1 and use 0.
    const bool partnerOverlay = partner->IsInUse() && partner->OverlayMode() && !partner->IsRecording();
    const bool partnerUse = partner->OverlayUse() != 0;
    partner->SetOverlayMode(0);
    partner->SetOverlayUse(0);
    shown->SetOverlayMode(partnerOverlay ? 0 : 1);
    shown->SetOverlayUse(partnerUse ? 0 : 1);
  } else {
    shown->SetOverlayMode(1);
    shown->SetOverlayUse(1);
  }
  // Comes last, so the in-use test above still sees the partner's state from before this call.
  if (partner && partner != current_ && partner != shown) partner->SetInUse(dualView_ != FALSE);
}
