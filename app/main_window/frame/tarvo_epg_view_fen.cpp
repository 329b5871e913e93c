// The main view's share of the home screen: the Fen panel between the two bars, and the free
// TV pane its channel strip grabs its stills from.
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/strip/channel_strip.h"
#include "app/screens/library/views/library_view.h"
#include "app/screens/video/view/video_view.h"
#include "outside/chtable/channel_table.h"

namespace {

void Show(CWnd* w, bool show) {
  if (w && ::IsWindow(w->m_hWnd)) ::ShowWindow(w->m_hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

}  // namespace

bool CTarvoEPGView::OpenFenScreen() {
  if (m_pFenPanel) return true;
  CRect r;
  GetClientRect(&r);
  // The cells: the library's contents of each genre, read now (the panel keeps them).
  FenPanelParts parts;
  CLibraryView* library = m_pProgramWnd ? m_pProgramWnd->Library() : nullptr;
  parts.lists = std::make_shared<home::FenItemTable>(home::BuildFenItemLists(
      [library](int genre) { return library ? library->GetCatalog(genre) : nullptr; },
      m_pFrame ? m_pFrame->m_hWnd : nullptr));
  parts.music = SlideShowMusic();
  parts.ringOpen = [this] { return m_pFrame && m_pFrame->Ring().m_hWnd != nullptr; };
  // The TV row's band is the channel strip, its owner this view (its free TV pane).
  CFenPanelWnd* panel = fw::Adopt(std::make_unique<CFenPanelWnd>(
      [this]() -> std::unique_ptr<CChannelBand> {
        return std::make_unique<CChannelStrip>(this, chtable::GetChannelTablePath());
      },
      std::move(parts)));
  if (!panel->Create(CRect(0, CModeControlBar::kHeight, r.right, r.bottom - CModeBarWnd::kHeight), this)) {
    fw::ReleaseAdopted(panel);
    return false;
  }
  m_pFenPanel = panel;
  if (m_pVideoView) m_pVideoView->SetFullScreen(FALSE);
  if (m_pFrame) m_pFrame->ApplyFrameSize();
  Invalidate(TRUE);
  return true;
}

bool CTarvoEPGView::CloseFenScreen() {
  if (!m_pFenPanel) return true;
  if (m_pFenPanel->IsTvShown()) return false;
  CFenPanelWnd* panel = std::exchange(m_pFenPanel, nullptr);
  panel->DestroyWindow();  // the framework deletes the object with its window
  // The video and the list come back with the layout of the next mode.
  Show(m_pVideoView, true);
  if (!m_BigVideoWnd) Show(m_pReservedList, true);
  if (m_pFrame) m_pFrame->ApplyFrameSize();
  Invalidate(TRUE);
  return true;
}

void CTarvoEPGView::BindSlideShow() {
  CLibraryView* library = m_pProgramWnd ? m_pProgramWnd->Library() : nullptr;
  if (!library) return;
  // Before a show: the programme pane restored and the large video, when there is a video.
  library->SetSlideShowPreparer([this] {
    SetProgramPaneMaximized(0);
    SetBigVideoWindow(1);
    return m_pVideoView != nullptr;
  });
}

void CTarvoEPGView::ResumeFenMusic() {
  if (m_pFenPanel) m_pFenPanel->EnableTimers(TRUE);
}

void CTarvoEPGView::SetFenPanelActive(int active, int stopMusic) {
  if (!m_pFenPanel) return;
  m_pFenPanel->EnableTimers(active ? TRUE : FALSE);
  if (active)
    m_pFenPanel->ResumeMusic();
  else if (stopMusic)
    m_pFenPanel->StopMusic();
  else
    m_pFenPanel->PauseMusic();
}

int CTarvoEPGView::SelectFenMusic(const std::string& folder, int index) {
  return m_pFenPanel ? m_pFenPanel->SelectMusic(folder, index) : 0;
}

void CTarvoEPGView::ReactivateFenPanel() {
  if (m_pFenPanel) m_pFenPanel->EnableTimers(TRUE);
}

CAvDeck* CTarvoEPGView::FreeTvEngine() {
  CVideoViewBase* pane = m_pVideoView && m_pVideoView->m_hWnd ? m_pVideoView->GetFreeTvPane() : nullptr;
  return pane ? pane->GetEngine() : nullptr;
}

void CTarvoEPGView::OnDestroy() {
  if (CFenPanelWnd* panel = std::exchange(m_pFenPanel, nullptr)) panel->DestroyWindow();
  CView::OnDestroy();
}

bool CTarvoEPGView::LayoutFenScreen(int cx, int cy) {
  if (!m_pFenPanel || !::IsWindow(m_pFenPanel->m_hWnd)) return false;
  Show(m_pVideoView, false);
  Show(m_pReservedList, false);
  Show(m_pProgramWnd, false);
  if (m_pModeBarWnd && m_pModeBarWnd->m_hWnd) m_pModeBarWnd->ShowTabs(false);
  m_pFenPanel->MoveWindow(CRect(0, CModeControlBar::kHeight, cx, cy - CModeBarWnd::kHeight));
  return true;
}
