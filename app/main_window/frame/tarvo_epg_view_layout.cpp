// The main view's content windows: made at the initial update and made anew as a set when the
// layout or the design changes, the old set kept until the new one is complete.
#include "app/screens/guide/reserve/reserved_list_wnd.h"
#include "app/screens/library/home/fen/fen_panel_wnd.h"
#include "app/main_window/bars/mode_bar_wnd.h"
#include "app/main_window/content/program_wnd.h"
#include "app/main_window/frame/main_frame.h"
#include "app/main_window/frame/tarvo_epg_app.h"
#include "app/main_window/frame/tarvo_epg_view.h"
#include "app/main_window/recording/remote_report.h"
#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/video/view/video_view.h"
#include "app/screens/video/view/video_view_recorder_access.h"
#include "platform/framework/message_box.h"

namespace {

constexpr const char* kLayoutFailed = "レイアウトの変更に失敗しました.";

void Destroy(CWnd* w) {
  if (w && ::IsWindow(w->m_hWnd)) w->DestroyWindow();  // each object goes with its window
}

}  // namespace

std::function<bool(CTarvoEPGView::ContentWindow)> CTarvoEPGView::startFault;

bool CTarvoEPGView::CreationFails(ContentWindow which) const {
  return (createFault && createFault(which)) || (startFault && startFault(which));
}

CModeControlBar* CTarvoEPGView::MakeModeBar() {
  CRect r;
  GetClientRect(&r);
  CModeControlBar* bar = fw::Adopt(std::make_unique<CModeControlBar>(*this));
  if (CreationFails(ContentWindow::ModeBar) || !bar->Create(CRect(0, 0, r.right, CModeControlBar::kHeight), this)) {
    fw::ReleaseAdopted(bar);
    return nullptr;
  }
  return bar;
}

CReservedListWnd* CTarvoEPGView::MakeReservedList() {
  if (!m_pFrame) return nullptr;
  auto* list = new CReservedListWnd();
  CReservedListWnd::Hooks& hooks = list->hooks();
  CMainFrame* frame = m_pFrame;
  // Until the frame switches screen modes, the mode it starts in.
  hooks.screenMode = [frame] { return frame->m_CurrentMode >= 0 ? frame->m_CurrentMode : frame->m_StoredMode; };
  hooks.startSlotIfIdle = [frame](int t) { frame->StartSlotIfIdle(t); };
  hooks.slotState = [frame](int n) { return frame->GetSlotState(n); };
  hooks.fillReservationRecord = [frame](EpgReservation& r, int t) { return frame->FillReservationRecord(r, t); };
  hooks.notifyRemote = [](int number) { shell::NotifyRemoteReservation(number); };
  hooks.moveFocusByArrow = [](UINT vk) { CMainFrame::MoveFocusByArrow(vk); };
  hooks.wideLayout = [this] { return m_MultLayout != 0; };
  hooks.channels = &app_->m_ChannelTable;
  hooks.videoView = [this] { return static_cast<CWnd*>(m_pVideoView); };
  // The content frame of the moment (a layout change makes both anew): its reserve command
  // behind the list's 予約 button, its refresh (the automatic conditions matched again) after
  // a change of the reservations.
  hooks.reserveSelectedProgramme = [this] {
    if (m_pProgramWnd && m_pProgramWnd->m_hWnd) m_pProgramWnd->OnReserve();
  };
  // A page switch fades in under a cover, unless nothing of it would show or the whole view is
  // being made anew (the new list's first page).
  hooks.fadeCover = [this, frame](HWND owner, const RECT& screen, COLORREF colour) {
    if (applyingLayout_ || m_BigVideoWnd || !frame->m_hWnd || ::IsIconic(frame->m_hWnd) || frame->m_RingWnd.IsActive())
      return false;
    app_->StartFade(colour, owner, screen);
    return true;
  };
  hooks.refreshContentFrame = [this] {
    if (!m_pProgramWnd || !m_pProgramWnd->m_hWnd) return false;
    m_pProgramWnd->RefreshReservations();
    return true;
  };
  hooks.updateAutoStatus = [this] {
    if (m_pProgramWnd && m_pProgramWnd->m_hWnd) m_pProgramWnd->UpdateAutoStatus();
  };
  // The reservation dialog's record folders: the library's recording categories as they are
  // when it opens.
  hooks.folderCaptions = [this] {
    std::vector<std::string> captions[4];
    LibraryCategories(captions);
    return captions[catalogue::kGenreRecordings - 1];
  };
  // The list reaches the tuners and the DVD writer through the video view, which outlives
  // every re-created list.
  if (!m_pVideoView) {
    delete list;
    return nullptr;
  }
  if (!m_pRecorderAccess) m_pRecorderAccess = std::make_unique<video::CVideoViewRecorderAccess>(*m_pVideoView);
  list->SetRecorder(*m_pRecorderAccess);
  CRect r;
  GetClientRect(&r);
  if (CreationFails(ContentWindow::ReservedList) ||
      !list->Create(WS_VISIBLE, ReservedListArea(m_MultLayout, m_BigVideoWnd, r.right, r.bottom, app_->m_Services.Scale()), this)) {
    delete list;
    return nullptr;
  }
  return list;
}

CProgramWnd* CTarvoEPGView::MakeContentFrame(CReservedListWnd* list, bool visible) {
  CRect r;
  GetClientRect(&r);
  const RECT area = ContentFrameArea(m_MultLayout, m_BigVideoWnd, r.right, r.bottom, app_->m_Services.Scale());
  CProgramWnd* frame = fw::Adopt(std::make_unique<CProgramWnd>(GetDocument(), m_MultLayout, HasTv()));
  frame->m_pReservedList = list;
  if (CreationFails(ContentWindow::ContentFrame) || !frame->Create(visible ? WS_VISIBLE : 0, area, this)) {
    fw::ReleaseAdopted(frame);
    return nullptr;
  }
  return frame;
}

// The tab bar, given the content frame: it selects the tab the user had.
CModeBarWnd* CTarvoEPGView::MakeTabBar(CProgramWnd* content) {
  CRect r;
  GetClientRect(&r);
  CModeBarWnd* bar = fw::Adopt(std::make_unique<CModeBarWnd>(*this, m_MultLayout));
  if (CreationFails(ContentWindow::TabBar) ||
      !bar->Create(CRect(0, r.bottom - CModeBarWnd::kHeight, r.right, r.bottom), this)) {
    fw::ReleaseAdopted(bar);
    return nullptr;
  }
  bar->SetContentFrame(content);
  return bar;
}

bool CTarvoEPGView::ApplyLayout(int layout) {
  const int oldLayout = m_MultLayout;
  m_MultLayout = layout;
  ReadColours();
  if (!m_hWnd || !m_pModeBar || !m_pProgramWnd || !m_pModeBarWnd) {
    if (m_hWnd) Invalidate(TRUE);
    return m_hWnd != nullptr;
  }
  ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
  m_pProgramWnd->SaveGuideState();
  struct Applying {
    bool& flag;
    explicit Applying(bool& f) : flag(f) { flag = true; }
    ~Applying() { flag = false; }
  } applying(applyingLayout_);

  // The new set; a window that cannot be made takes the ones made before it along and leaves
  // the old set (and the layout it was made for) in place.
  CModeControlBar* bar = MakeModeBar();
  CReservedListWnd* list = bar ? MakeReservedList() : nullptr;
  const bool listOk = list || !m_pReservedList;
  // Hidden until the layout shows it: a content change on a shown frame would fade.
  CProgramWnd* content = bar && listOk ? MakeContentFrame(list, false) : nullptr;
  CModeBarWnd* tabs = content ? MakeTabBar(content) : nullptr;
  if (!tabs) {
    Destroy(content);
    Destroy(list);
    Destroy(bar);
    m_MultLayout = oldLayout;
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    AfxMessageBox(kLayoutFailed, MB_OK);
    return false;
  }

  // What the user had: the current mode's button and list page, the sleep timer's countdown,
  // the guide's page and the tab.
  for (int i = 0; i < 4; ++i)
    if (m_pModeBar->ModeButton(i).m_Mode) bar->SetModeButtons(i);
  int minutes = 0, seconds = 0;
  m_pModeBar->GetSleepTimer(&minutes, &seconds);
  bar->SetSleepTimer(minutes, seconds);
  content->SetEpgMode(m_pProgramWnd->m_EpgMode);
  tabs->SelectTab(m_pModeBarWnd->GetCurrentTab());

  Destroy(std::exchange(m_pModeBar, bar));
  Destroy(std::exchange(m_pReservedList, list));
  Destroy(std::exchange(m_pProgramWnd, content));
  Destroy(std::exchange(m_pModeBarWnd, tabs));
  RebuildChannelListPage();
  ShowListPageForMode();
  if (m_pVideoView && m_pVideoView->m_hWnd) m_pVideoView->ReloadSkins();

  // The home screen is made again over the new windows, in the new design.
  if (m_pFenPanel && !m_pFenPanel->IsTvShown()) {
    Destroy(std::exchange(m_pFenPanel, nullptr));
    if (OpenFenScreen()) ResumeFenMusic();
  }
  // The dual button's arrow follows the layout; both take the new design's faces.
  LoadSkinButtonImages();
  if (m_pFrame) m_pFrame->ApplyFrameSize();
  CRect r;
  GetClientRect(&r);
  OnSize(SIZE_RESTORED, r.Width(), r.Height());
  Invalidate(TRUE);
  ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return true;
}
