// What the main view answers the video view for the programme guide's reservation list: its
// list pages beside the video, its reservations and free space, and the guide's quality
// answers. While the list window is being made anew (a layout change) there is none to ask.
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/screens/guide/quality/quality.h"
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/video/view/video_view.h"

void CTarvoEPGView::ReRegisterRepeating(int slot) {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->Book().ReRegisterRepeating(slot);
}
void CTarvoEPGView::CheckDueReservations() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->Book().CheckDueReservations();
}
void CTarvoEPGView::FindNextReservations() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->Book().FindNextReservations();
}
void CTarvoEPGView::RefreshChannelListTitles() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->RefreshChannelTitles();
}
void CTarvoEPGView::HighlightCurrentSource() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->HighlightCurrentSource();
}
void CTarvoEPGView::RebuildChannelListPage() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->RebuildChannelList();
}
void CTarvoEPGView::ShowListPageForMode() {
  if (!m_pReservedList || !m_pReservedList->m_hWnd) return;
  m_pReservedList->CountExternalInputs();
  m_pReservedList->ShowListPageForMode();
  m_pReservedList->FillListPageOnce();
}
void CTarvoEPGView::RefreshChapterList() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->RefreshChapterList();
}
void CTarvoEPGView::SelectCurrentChapter() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->SelectCurrentChapter();
}
void CTarvoEPGView::FillListPageOnce() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->FillListPageOnce();
}
void CTarvoEPGView::RefreshReservations() {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->RefreshReservations();
}

// Without the list the recording goes where it was asked to: nothing is known against it.
bool CTarvoEPGView::HasRecordFolderSpace(const std::string& folder, long long minutes, int quality) const {
  if (!m_pReservedList || !m_pReservedList->m_hWnd) return true;
  const guide::CapacityEstimate& capacity = m_pReservedList->Book().capacity();
  const int free = capacity.FolderMinutes(capacity.Rate(static_cast<unsigned>(quality)), &folder);
  return free != 0 && free >= minutes;
}

void CTarvoEPGView::SetDvdFreeBlocks(DWORD blocks) {
  if (m_pReservedList && m_pReservedList->m_hWnd) m_pReservedList->Book().capacity().dvdFreeBlocks = int(blocks);
}

namespace {
// The quality settings as they are now, with the video view's encoder chip.
guide::QualitySettings QualityNow(const CVideoView* video) {
  return guide::ReadQualitySettings(video != nullptr, video ? video->GetEncoderChipType() : 0);
}
}  // namespace

int CTarvoEPGView::GetQualityDataRate(int quality) const {
  return guide::GetQualityDataRate(unsigned(quality), QualityNow(m_pVideoView));
}

int CTarvoEPGView::IsQualityAvailable(int quality) const {
  return guide::IsQualityAvailable(unsigned(quality), QualityNow(m_pVideoView)) ? 1 : 0;
}
