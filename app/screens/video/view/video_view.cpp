/*
 * Holds the TV, DVD and library panes in one container window and passes the program's calls to
 * the pane they concern. current_ is the pane in front, and ActivateView takes surface_ and back_
 * from it; shownTv_ and partner_ are the TV panes of the main picture and of the dual view. A
 * screen change starts in RequestMode, which checks it and notes the target, and then runs in
 * phases from RunIdleModeStep through OnModeChange. Layout places and shows the panes by these
 * pointers. The hosts must be bound before Create, because the methods use them without a null
 * check.
 */
#include "app/screens/video/view/video_view.h"

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/common/settings/settings_services.h"
#include "app/screens/video/mini/mini_player_wnd.h"
#include "app/screens/video/pane/surface_menus.h"
#include "app/screens/video/pane/video_back.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_keys.h"
#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/library/video_view_lib.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "app/screens/video/view/mode_change.h"
#include "app/screens/video/view/video_view_lib_services.h"
#include "include/avdeck.h"
#include "include/mtlcdd.h"
#include "platform/framework/window_class.h"
#include "platform/process/library.h"

IMPLEMENT_DYNCREATE(CVideoView, CView)

namespace {

constexpr const char* kVideoViewClass = "TarvoVideoView";
constexpr UINT kExclamation = 0x30;  // MB_ICONEXCLAMATION

// The scheduler is told the tuner count (ordinal 40); it is loaded by name like the rest of it.
void TellSchedulerTunerCount(int count) {
  // The static makes this one load for the whole run: a failed load is remembered too, and later
  // calls then return at once.
  static HMODULE library = plat::LoadLibrary("EpgPlanLink.DLL");
  if (!library) return;
  using ByOrdinal = void* (*)(int);
  // The one function looked up by name hands out the others by ordinal. Each lookup may give null,
  // in which case the scheduler is simply not told.
  auto byOrdinal = reinterpret_cast<ByOrdinal>(plat::GetProcAddress(library, "EpgPlanLink_GetProcByOrdinal"));
  if (!byOrdinal) return;
  if (auto tell = reinterpret_cast<int (*)(int)>(byOrdinal(40))) tell(count);
}

// Null for a missing pane as well as for a pane without an engine, so callers need a single test.
CAvDeck* EngineOf(const CVideoViewBase* pane) { return pane ? pane->GetEngine() : nullptr; }

}  // namespace

CVideoView::CVideoView() : libServices_(std::make_unique<video::CVideoViewLibServices>(*this)) {
  MapMessage(WM_CONTEXTMENU, &CVideoView::OnContextMenuMessage);
  MapMessage(WM_NCLBUTTONDOWN, &CVideoView::OnNcLButtonDown);
  MapMessage(WM_VIDEO_MINI_CLOSED, &CVideoView::OnMiniPlayerClosed);
  MapMessage(WM_VIDEO_LIBRARY_REQUEST, &CVideoView::OnLibraryRequest);
  MapMessage(WM_IME_SETCONTEXT, &CVideoView::OnImeSetContext);
  MapMessage(WM_APPCOMMAND, &CVideoView::OnAppCommandMessage);
  // The main sound starts with the mute state that StoreMute wrote in an earlier run, or unmuted
  // when there is none.
  mainMute_ = static_cast<int>(settings::GetRegDword(nullptr, settings::kSection, "m_Mute", 0));
}

// Defined here and not in the header, because deleting what libServices_ holds needs the complete
// type.
CVideoView::~CVideoView() = default;

BOOL CVideoView::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  // The one guard for the hosts: OnCreate and the methods after it use them unchecked, so the
  // window is refused unless all five are bound.
  if (!hosts_.Complete()) return FALSE;
  fw::RegisterWindowClass(kVideoViewClass);
  return CView::CreateEx(0, kVideoViewClass, "", style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r, parent, id);
}

// --- panes ---------------------------------------------------------------------------------

CVideoViewBase* CVideoView::MakePane(int engineIndex, int kind, int initExtra) {
  // Makes a pane in three steps: the object, then what it has to know, then its window. The result
  // is null when the object or the window cannot be made.
  std::unique_ptr<CVideoViewBase> made;
  // A factory, when set, replaces the choice by kind completely. Its panes need not be of the TV,
  // DVD or library classes, which is why the code below and elsewhere asks with dynamic_cast.
  if (paneFactory_) made = paneFactory_(engineIndex, kind);
  else if (kind == kMainTv || kind == kSecondTv) made = CreateAs<CVideoViewBase>(RUNTIME_CLASS(CVideoViewTV));
  else if (kind == kDvd) made = CreateAs<CVideoViewBase>(RUNTIME_CLASS(CVideoViewDVD));
  else made = CreateAs<CVideoViewBase>(RUNTIME_CLASS(CVideoViewLib));
  if (!made) return nullptr;
  CVideoViewBase* pane = made.get();
  // Services, container and engine values are set before Create, so that the pane has them while
  // its window is being made.
  if (auto* tv = dynamic_cast<CVideoViewTV*>(pane)) tv->SetTvServices(this);
  if (auto* dvd = dynamic_cast<CVideoViewDVD*>(pane)) dvd->SetDvdServices(this);
  if (auto* lib = dynamic_cast<CVideoViewLib*>(pane)) lib->SetLibServices(libServices_->Parts());
  pane->SetContainer(this);
  pane->SetEngineIndex(engineIndex);
  pane->SetInitExtra(initExtra);
  // Both TV kinds share one engine kind; the engine index tells the two apart.
  pane->SetEngineKind(kind == kDvd ? kAvDeckKindDvd : kind == kLibrary ? kAvDeckKindLibrary : kAvDeckKindTv);
  fw::Adopt(std::move(made));  // the pane belongs to its window
  CRect client;
  GetClientRect(&client);
  // Each pane has its own control id, so that scripts and tests can name it.
  if (!pane->Create(0, client, this, kPaneIdBase + UINT(kind))) {
    // The adoption was made for a window that never came to be, so it is taken back before null is
    // returned.
    fw::ReleaseAdopted(pane);
    return nullptr;
  }
  return pane;
}

int CVideoView::OnCreate(CREATESTRUCT* cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  // A missing pane that the program needs is reported to the application first; the -1 then makes
  // the creation of this window fail.
  auto failed = [this] {
    hosts_.app->SetViewCreationFailed();
    return -1;
  };
  const bool tv = settings::IsTvSupported() != FALSE;
  const int machineTvNum = static_cast<int>(settings::GetRegDword(settings::kMachineKey, nullptr, "m_TVNum", 0));
  // Without TV support both TV pointers and shownTv_ stay null, and the DVD pane becomes the first
  // current one below.
  if (tv) {
    CVideoViewBase* first = MakePane(0, kMainTv, 1);
    if (!first) return failed();
    // The second pane is initialised with an answer from the first one's engine, so the first must
    // be complete before the second is made.
    const int extra = EngineOf(first) ? EngineOf(first)->IsWTunerCtrl() : 0;
    CVideoViewBase* second = MakePane(1, kSecondTv, extra);
    // A second pane that cannot be made is no failure: it goes into the count as absent, and
    // secondTv_ may be null from here on.
    tunerCount_ = video::TunerCountAtCreation(tv, second != nullptr,
                                              EngineOf(second) && EngineOf(second)->TV_IsResetDriver() != 0,
                                              machineTvNum);
    // Which pane is main is decided by the board and not by the order of making. With a count of 2
    // and a first engine that answers 0 here, the panes change roles: main is then engine index 1
    // and second is engine index 0.
    const bool firstIsMain = tunerCount_ == 1 || (EngineOf(first) && EngineOf(first)->TV_IsNRBord() != 0);
    mainTv_ = firstIsMain ? first : second;
    secondTv_ = firstIsMain ? second : first;
    mainEngineIndex_ = firstIsMain ? 0 : 1;
    // MakePane gave the kinds in order of making, so they are set again once the roles are known.
    mainTv_->SetViewKind(kMainTv);
    if (secondTv_) secondTv_->SetViewKind(kSecondTv);
    hosts_.app->SetTunerCount(tunerCount_);
    TellSchedulerTunerCount(tunerCount_);
    // One pane is both shown and partner at the start, which means no partner; ArrangeDualView
    // picks a real one later.
    shownTv_ = partner_ = mainTv_;
  }
  // The engine indexes are fixed: 0 and 1 for TV, 2 for the library, 3 for the DVD. They do not
  // follow the order of making.
  dvd_ = MakePane(3, kDvd, 1);
  if (!dvd_) return failed();
  dvd_->SetViewKind(kDvd);
  library_ = MakePane(2, kLibrary, 1);
  if (!library_) return failed();
  library_->SetViewKind(kLibrary);
  video::SetChapterSource(this);
  ActivateView(shownTv_ ? shownTv_ : dvd_);
  ShowPane(current_, true);
  // Enter on a skin button inside the video goes to the current pane first (a DVD menu).
  CBButtonEx::SetVideoEnterHandler(m_hWnd, [this] { return PressEnter() != 0; });
  // A TV pane starts its picture in the first mode change.
  if (current_ == shownTv_ && !dynamic_cast<CVideoViewTV*>(shownTv_)) ShowTvPicture(shownTv_, true);
  return 0;
}

void CVideoView::OnDestroy() {
  // Another view may have taken the place meanwhile, so the chapter source is cleared only when it
  // is still this one.
  if (video::ChapterSource() == this) video::SetChapterSource(nullptr);
  CBButtonEx::SetVideoEnterHandler(nullptr, nullptr);
  // Full screen is left while the pane and its surface still exist; after DestroyPanes nothing
  // could undo it.
  if (current_ && surface_ && current_->IsFullScreen()) current_->ToggleFullScreen();
  if (mini_ && mini_->m_hWnd) mini_->Close(TRUE);  // the program is going
  mini_ = nullptr;
  miniPlayerOpen_ = FALSE;
  // The TV panes are shut down while their windows and engines are still there, so this has to
  // stay ahead of DestroyPanes.
  ShutdownTvPanes();  // when the owner did not before destroying
  DestroyPanes();
  CView::OnDestroy();
}

void CVideoView::DestroyPanes() {
  for (CVideoViewBase** pane : {&mainTv_, &secondTv_, &dvd_, &library_}) {
    // A pane belongs to its window, so destroying the window is what disposes of it; there is no
    // delete here.
    if (*pane && (*pane)->m_hWnd) (*pane)->DestroyWindow();
    *pane = nullptr;
  }
  // These are second pointers to the panes just destroyed, or to windows of theirs, and would
  // dangle if they were kept.
  shownTv_ = partner_ = current_ = nullptr;
  surface_ = nullptr;
  back_ = nullptr;
}

// The one place that changes current_ to another pane. A null pane is ignored and the old one
// stays current.
void CVideoView::ActivateView(CVideoViewBase* pane) {
  if (!pane) return;
  // The old pane is told first, so that two panes are not active at the same time.
  if (current_) current_->SetActive(FALSE);
  current_ = pane;
  current_->SetActive(TRUE);
  // surface_ and back_ are copies of what the current pane has, and have to be fetched again with
  // each change of pane.
  surface_ = current_->GetSurface();
  back_ = current_->GetBackPane();
}

CVideoViewBase* CVideoView::GetChildView(int kind) const {
  switch (kind) {
    case kCurrent: return current_;
    case kMainTv: return mainTv_;
    case kSecondTv: return secondTv_;
    case kDvd: return dvd_;
    case kLibrary: return library_;
    default: return nullptr;
  }
}

// Looks for the engine index and not for tuner number 1 or 2: when the panes changed roles at
// creation, index 0 finds secondTv_. A negative index means the TV pane shown, and a pane without
// a window counts as missing.
CVideoViewBase* CVideoView::GetViewByTuner(int engineIndex) const {
  CVideoViewBase* pane = nullptr;
  if (engineIndex < 0) pane = shownTv_;
  else if (mainTv_ && mainTv_->GetEngineIndex() == engineIndex) pane = mainTv_;
  else if (secondTv_ && secondTv_->GetEngineIndex() == engineIndex) pane = secondTv_;
  return pane && pane->m_hWnd ? pane : nullptr;
}

// The meaning of n in the methods that take one: 1 is the main tuner, 2 the second, any other
// value the current pane. The answer can be null, so the callers test it.
CVideoViewBase* CVideoView::PaneOf(int n) const { return n == 1 ? mainTv_ : n == 2 ? secondTv_ : current_; }

// Until the TV pane (with its channels, time shift and recording) is here, a TV pane on the
// screen shows its engine's live picture of the channel marked current, else the first one.
void CVideoView::ShowTvPicture(CVideoViewBase* pane, bool on) {
  CAvDeck* engine = EngineOf(pane);
  if (!engine || (pane != mainTv_ && pane != secondTv_)) return;
  if (!on) {
    engine->TV_Stop();
    engine->TV_End();
    return;
  }
  // A picture that already runs is left alone, since starting again would interrupt it.
  if (engine->TV_IsWatchingTV()) return;
  const chtable::CChannelTable& channels = hosts_.app->Channels();
  // A negative key means the current number is not in the table. The loop then takes the first
  // entry's key; with an empty table the key stays negative, tuning is left out and the preview
  // starts all the same.
  int key = channels.KeyFromNumber(channels.currentNumber);
  for (const chtable::ChannelTableEntry& e : channels.Entries())
    if (key < 0) key = e.key;
  engine->TV_Begin(0);
  if (key >= 0) engine->TV_Pellatune(key);
  engine->TV_StartPreview_NoTS();
}

void CVideoView::ShowPane(CVideoViewBase* pane, bool show) {
  if (pane && pane->m_hWnd) ::ShowWindow(pane->m_hWnd, show ? SW_SHOWNA : SW_HIDE);
}

int CVideoView::CurrentMode() const { return hosts_.frame->CurrentMode(); }

// --- the staged screen-mode change -----------------------------------------------------------

void CVideoView::FillLibraryMenu(video::SurfaceMenuState* s) const {
  // False tells the menu that the library's content frame is missing; the answer goes into the
  // same state as the captions.
  s->hasContentFrame = hosts_.library->LibraryCategories(s->categories);
}

BOOL CVideoView::RequestMode(int mode, int firstStep) {
  // The facts are collected first and judged in one call, so a refused request has changed nothing
  // yet.
  video::ModeRequestFacts facts;
  facts.hasCurrentPane = current_ != nullptr;
  facts.pendingStep = hosts_.app->PendingModeStep();
  facts.currentMode = CurrentMode();
  facts.backgroundRecording = settings::IsBackgroundRecSupported() != FALSE;
  facts.tunerRecording[0] = IsRecording(1) != 0;
  facts.tunerRecording[1] = IsRecording(2) != 0;
  facts.slotState[0] = hosts_.frame->SlotState(1);
  facts.slotState[1] = hosts_.frame->SlotState(2);
  const video::ModeRequestCheck check = video::CheckModeRequest(mode, facts);
  if (!check.accepted) {
    // A refusal without one of these two messages is silent: the caller sees just FALSE.
    if (check.message == video::kMsgRecording) hosts_.frame->ShowMessage(video::kMsgRecordingText, kExclamation);
    else if (check.message == video::kMsgArming) hosts_.frame->ShowMessage(video::kMsgArmingText, kExclamation);
    return FALSE;
  }
  // Leaving the library screen: the library's notices come to this window again.
  if (facts.currentMode == video::kModeLibrary) {
    // A link that will not close refuses the whole change. This comes before the target and the
    // layout are set, so the old screen stays as it was.
    if (!libraryLink_.Close()) return FALSE;
    libraryLink_.Open(m_hWnd, 5);
  }
  // SetLayout makes the new mode the current one at once, while the panes follow later. The phases
  // therefore read targetMode_, and the old mode was noted in facts beforehand.
  targetMode_ = mode;
  hosts_.frame->SetLayout(mode);
  // A change that is already under way keeps its step; firstStep counts only when none is pending.
  if (hosts_.app->PendingModeStep() == 0) hosts_.app->SetPendingModeStep(firstStep);
  hosts_.mainView->SetProgramPaneMaximized(0);
  return TRUE;
}

bool CVideoView::RunIdleModeStep() {
  // Runs at most one phase per call and answers whether there was one. The local step and the
  // application's copy are kept equal around the phase.
  video::CVideoAppHost& app = *hosts_.app;
  // The application holds the step while each phase runs; a phase may end the change.
  int step = app.PendingModeStep();
  const bool pending = video::RunModeChangeStep(step, [this, &app, &step](int phase) {
    // Written before the phase so that code called from it sees a change in progress, and read
    // back after it because OnModeChange can set 0 to end the change.
    app.SetPendingModeStep(step);
    OnModeChange(phase);
    step = app.PendingModeStep();
  });
  app.SetPendingModeStep(step);
  if (!pending) return false;
  // Full screen waits for the end of the change, when the new pane and its surface are in place.
  // The request is cleared so that the next change does not repeat it.
  if (step == 0 && app.FenFullScreenRequested()) {
    SetFullScreen(TRUE);
    app.ClearFenFullScreenRequest();
  }
  // The next phase runs in the next idle period: a message ends this one even when the phase
  // itself posted nothing.
  if (step != 0 && m_hWnd) PostMessage(WM_NULL);
  return true;
}

void CVideoView::OnModeChange(int phase) {
  if (!current_) return;
  // Phase 1 quiets the old pane, phase 2 swaps the panes, phases 3 and 4 belong to the new pane,
  // and phase 0 puts the surface back and delivers a waiting library request. The current pane is
  // told of each of these phases, in phase 2 after the swap.
  const int target = targetMode_;
  // A TV screen cannot be reached without TV support, so the change ends here and no further phase
  // runs.
  if (!settings::IsTvSupported() && (target == video::kModeTvLarge || target == video::kModeTv)) {
    hosts_.app->SetPendingModeStep(0);
    return;
  }
  switch (phase) {
    case 1:
      // The wait cursor lasts from here to phase 4.
      waitCursor_ = true;
      SetCursor(LoadCursor(nullptr, IDC_WAIT));
      // The dual view's partner is stopped on the way to these screens unless it is recording: a
      // recording goes on in the background. The test against current_ matters because partner_
      // can be the shown pane itself.
      if ((target == 2 || target == 3 || target == 4) && dualView_ && current_ == shownTv_ && partner_ &&
          partner_ != current_ && !partner_->IsRecording())
        partner_->Stop(0);
      if (target == video::kModeFen) TakePartnerOutOfUse();
      current_->OnModeChange(1);
      MTLCDD_ShowIdle();
      // UpdateFrontPanel sends nothing until this is set, so the panel's first sign is the idle
      // one just above.
      frontPanelShown_ = true;
      break;
    case 2:
      // surface_ still belongs to the pane being left; ActivateView below replaces it, so the
      // hiding has to come first.
      if (surface_) ::ShowWindow(surface_->m_hWnd, SW_HIDE);
      if (target == video::kModeTvLarge || target == video::kModeTv) {
        ShowPane(shownTv_, true);
        ShowPane(dvd_, false);
        ShowPane(library_, false);
        ActivateView(shownTv_);
        // The pane is put in use after ActivateView, when it is already the current one.
        PutTvPaneInUse(shownTv_, true);
        // Without a second tuner there is nothing to put beside the picture, so a dual view left
        // on is turned off before ArrangeDualView reads it.
        if (tunerCount_ < 2) dualView_ = FALSE;
      } else if (target == video::kModeDvd || target == video::kModeAudioCd) {
        // On the way out the TV pane is released first and hidden second. A target that none of
        // the three branches names, such as the Fen screen, keeps the current pane.
        PutTvPaneInUse(shownTv_, false);
        ShowPane(shownTv_, false);
        ShowPane(dvd_, true);
        ShowPane(library_, false);
        ActivateView(dvd_);
      } else if (target == video::kModeLibrary) {
        PutTvPaneInUse(shownTv_, false);
        ShowPane(mainTv_, false);
        ShowPane(secondTv_, false);
        ShowPane(dvd_, false);
        ShowPane(library_, true);
        ActivateView(library_);
      }
      ArrangeDualView();
      // The pane coming up shows its picture: a surface the screen left behind hid (the
      // library's on leaving) says nothing about this one.
      if (surface_) {
        ::ShowWindow(surface_->m_hWnd, SW_SHOWNA);
        videoHidden_ = FALSE;
      }
      current_->OnModeChange(2);
      // ArrangeDualView returns early when there is no main view. This call places the panes in
      // that case too, and does so after the pane's own phase 2.
      Layout();
      break;
    case 3: current_->OnModeChange(3); break;
    case 4:
      current_->OnModeChange(4);
      waitCursor_ = false;
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      break;
    case 0:
      current_->OnModeChange(0);
      // A surface that is not in full screen becomes a child of its pane again, wherever it was
      // during the change.
      if (surface_ && !current_->IsFullScreen()) ::SetParent(surface_->m_hWnd, current_->m_hWnd);
      if (pendingLibraryRequest_) {
        // The request is taken out and cleared before it is sent. SendMessage runs the handler at
        // once, and a new request queued from there would be lost if the clearing came after.
        const int type = libraryRequestType_;
        pendingLibraryRequest_ = 0;
        libraryRequestType_ = 0;
        SendMessage(WM_VIDEO_LIBRARY_REQUEST, static_cast<WPARAM>(type), 0);
      }
      break;
    default: hosts_.app->SetPendingModeStep(0); break;
  }
}

void CVideoView::QueueLibraryRequest(int type) {
  // There is room for one request: a later one replaces an earlier one. It waits for phase 0, when
  // the new pane can answer.
  libraryRequestType_ = type;
  pendingLibraryRequest_ = 1;
}

// --- dual view, tuner switch, layout ------------------------------------------------------------

void CVideoView::SetDualView(BOOL on) {
  // Both sides are reduced to true or false first, since a BOOL may hold any nonzero value. Asking
  // for the present state does nothing and leaves the second mute value alone.
  if ((on != FALSE) == (dualView_ != FALSE)) return;
  dualView_ = on != FALSE;
  // The second picture starts muted with each change, so that two sounds are not heard together.
  secondMute_ = 1;
  ArrangeDualView();
}

// The overlay and in-use parts of the arrangement belong to the TV pane; until it is here the
// arrangement chooses the partner, tells the main view and lays the panes out.
void CVideoView::ArrangeDualView() {
  if (!hosts_.mainView->HasMainView()) return;
  // Kept because partner_ is overwritten next, and the overlay step needs to know which pane it
  // was.
  CVideoViewBase* oldPartner = partner_;
  // The partner is the TV pane that is not shown. With fewer than two tuners it is the shown pane
  // itself, so code that wants a real partner compares it with current_ as well.
  if (tunerCount_ >= 2 && shownTv_) partner_ = shownTv_ == mainTv_ ? secondTv_ : mainTv_;
  else partner_ = shownTv_;
  ArrangeTvOverlay(oldPartner);
  // The main view is told first, because Layout reads its rectangle and layout values.
  hosts_.mainView->SetVideoLayout(dualView_ != FALSE);
  Layout();
}

void CVideoView::SwitchTuner(int n) {
  // Both numbers lead to the TV pane that is not shown; they differ in the tuner count they ask
  // for, 1 or 2. If that pane does not exist, or n is another number, nothing changes.
  CVideoViewBase* next = nullptr;
  if (n == 1 && tunerCount_ >= 1) next = shownTv_ == mainTv_ ? secondTv_ : mainTv_;
  else if (n == 2 && tunerCount_ >= 2) next = shownTv_ == secondTv_ ? mainTv_ : secondTv_;
  if (!next) return;
  ShowPane(shownTv_, false);
  shownTv_ = next;
  const int mode = CurrentMode();
  const bool tvScreen = mode == video::kModeTvLarge || mode == video::kModeTv;
  // On other screens the switch just notes the pane for later: current_ stays, and the new TV pane
  // is kept hidden by the last ShowPane. On a TV screen it has to be current before
  // ArrangeDualView, since Layout goes by current_.
  if (tvScreen) ActivateView(shownTv_);
  ArrangeDualView();
  if (tvScreen) PutTvPaneInUse(shownTv_, true);
  ShowPane(shownTv_, shownTv_ == current_);
  if (current_ && current_->m_hWnd) current_->SetFocus();
}

void CVideoView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  Layout();
}

void CVideoView::Layout() {
  // Can be called before the window exists or after it has gone, when there is nothing to place.
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const video::VideoLayout l = hosts_.mainView->Layout();
  const RECT active = video::ActivePaneRect(client.Width(), client.Height(), l);
  RECT dual;
  // The dual area comes in screen coordinates and PartnerPaneRect needs client ones. Take a main
  // view from (100, 50) to a right edge of 1200, scale 1, side by side, and this window at (123,
  // 98): the area's right edge is 1181, or 1058 in the client, so the partner reaches from 526 to
  // 1058.
  CalcVideoRect(&dual, TRUE);
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&dual.left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&dual.right));
  const RECT partner = video::PartnerPaneRect(dual, l);
  const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
  auto place = [flags](CVideoViewBase* pane, const RECT& r) {
    ::SetWindowPos(pane->m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  };
  for (CVideoViewBase* tv : {mainTv_, secondTv_}) {
    if (!tv || !tv->m_hWnd) continue;
    // Hidden while it moves, so that a TV pane is not seen going from one place to the other.
    ShowPane(tv, false);
    if (tv == current_) {
      place(tv, active);
      ShowPane(tv, true);
    } else {
      place(tv, partner);
      // The second picture needs the dual view on and the large video off, because large video
      // gives the whole client area to the active pane.
      ShowPane(tv, tv == partner_ && !l.bigVideo && dualView_);
    }
  }
  for (CVideoViewBase* pane : {dvd_, library_}) {
    if (!pane || !pane->m_hWnd) continue;
    // These two have no partner place: both get the active rectangle, and the one that is current
    // shows.
    place(pane, active);
    ShowPane(pane, pane == current_);
  }
  if (current_) current_->UpdateButtons(1);
}

void CVideoView::CalcVideoRect(RECT* r, BOOL dual) const {
  if (!r) return;
  // The scale is used with or without a main view; its layout code and large-video flag count only
  // when there is one.
  const video::VideoLayout l = hosts_.mainView->Layout();
  if (hosts_.mainView->HasMainView()) *r = video::CalcVideoRect(hosts_.mainView->MainViewRect(), l, dual != FALSE);
  else
    *r = video::CalcVideoRectWithoutView(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN), l.sx,
                                         l.sy, dual != FALSE);
}

// --- wave-out volume -----------------------------------------------------------------------------

void CVideoView::SaveWaveVolume() {
  // Whether S/PDIF is on is asked at the moment of the call. The text of a failure comes back
  // through the function and goes to the frame's error box.
  wave_.Save(hosts_.app->SpdifOn(), [this](const std::string& text) {
    hosts_.frame->ShowMessage(text, kExclamation);
  });
}

void CVideoView::RestoreWaveVolume() {
  wave_.Restore(hosts_.app->SpdifOn(), [this](const std::string& text) {
    hosts_.frame->ShowMessage(text, kExclamation);
  });
}

// --- messages ---------------------------------------------------------------------------------------

BOOL CVideoView::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  // The bare parts around the panes are painted black, and TRUE keeps the default erasing from
  // painting over them.
  dc->FillSolidRect(r, RGB(0, 0, 0));
  return TRUE;
}

LRESULT CVideoView::OnContextMenuMessage(WPARAM, LPARAM lp) {
  if (!surface_ || !surface_->m_hWnd) return 0;
  // The halves are read as signed numbers, because a screen to the left of or above the primary
  // one has negative coordinates: 0xFF9C is -100 and not 65436.
  const POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  RECT r;
  ::GetWindowRect(surface_->m_hWnd, &r);
  // Edges included: a point on the right or bottom edge still opens the menu.
  if (pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom)
    surface_->ShowContextMenu(pt.x, pt.y, TPM_LEFTALIGN | TPM_TOPALIGN);
  return 0;
}

LRESULT CVideoView::OnNcLButtonDown(WPARAM wp, LPARAM lp) {
  // A press on a non-client part is handed to the main frame as if it had been made there, and is
  // not handled here.
  if (HWND frame = hosts_.frame->MainFrameWindow()) ::PostMessage(frame, WM_NCLBUTTONDOWN, wp, lp);
  return 0;
}

void CVideoView::OpenMiniPlayer() {
  // Not during a screen change, when the surface is moving between panes, not twice, and not
  // without a surface to show.
  if (hosts_.app->PendingModeStep() != 0 || miniPlayerOpen_ || !surface_ || !surface_->m_hWnd) return;
  // On a TV pane both reservation slots must be idle (0) or recording (5). A slot in another state
  // is getting ready, and the user is told so.
  if (current_ && current_ == shownTv_) {
    for (int tuner : {1, 2}) {
      const int state = hosts_.frame->SlotState(tuner);
      if (state != 0 && state != 5) {
        hosts_.frame->ShowMessage(video::kMsgArmingText, kExclamation);
        return;
      }
    }
  }
  // The mini player shows one picture, so the dual view's partner is released; OnMiniPlayerClosed
  // arranges the dual view again.
  TakePartnerOutOfUse();
  // Set ahead of the window, so that code running during its creation already sees the mini player
  // as open.
  miniPlayerOpen_ = TRUE;
  mini_ = new CMiniPlayerWnd(this);
  if (!mini_->Create(0, nullptr)) {
    // After a failed Create the object is deleted here. After a successful one this class no
    // longer deletes it and just drops the pointer when the window has closed.
    delete mini_;
    mini_ = nullptr;
    miniPlayerOpen_ = FALSE;
    return;
  }
  ::ShowWindow(surface_->m_hWnd, SW_HIDE);
  // In the library screen the channel buttons move the library's selection while it is there.
  mini_->SetMediaLibSource([this]() -> catalogue::IMediaLib* {
    video::CMediaLibCtrl* link = libServices_ ? libServices_->LibraryLink() : nullptr;
    return link ? link->Library() : nullptr;
  });
  mini_->AttachSurface(surface_->m_hWnd);
  ::ShowWindow(surface_->m_hWnd, SW_SHOW);
  // The frame is minimised after the surface has been attached to the mini player, so that the
  // picture does not disappear with the frame.
  if (HWND frame = hosts_.frame->MainFrameWindow()) ::ShowWindow(frame, SW_MINIMIZE);
  mini_->ShowWindow(SW_SHOW);
  mini_->UpdateButtons();
  mini_->UpdateWindow();
}

void CVideoView::UpdateMiniPlayerSurface() {
  // Gives the mini player the surface of the pane that is current now; needed when the pane
  // changes while the mini player is open.
  if (miniPlayerOpen_ && mini_ && surface_ && surface_->m_hWnd) mini_->AttachSurface(surface_->m_hWnd);
}

void CVideoView::UpdateMiniPlayerButtons() {
  if (miniPlayerOpen_ && mini_) mini_->UpdateButtons();
}

void CVideoView::CloseMiniPlayer(BOOL closeProgram) {
  // Just starts the closing. The pointers and the layout are put right in OnMiniPlayerClosed, when
  // the notice arrives.
  if (miniPlayerOpen_ && mini_ && mini_->m_hWnd) mini_->Close(closeProgram);
}

LRESULT CVideoView::OnMiniPlayerClosed(WPARAM wp, LPARAM) {
  mini_ = nullptr;
  miniPlayerOpen_ = FALSE;
  // The picture goes back into its pane first; ArrangeDualView then finds the partner again and
  // lays everything out.
  if (current_) current_->PlaceVideoInPane();
  ArrangeDualView();
  // A nonzero wp asks for the program to close as well. It is posted, so the frame begins to close
  // after this handler has returned.
  if (HWND frame = wp ? hosts_.frame->MainFrameWindow() : nullptr) ::PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT CVideoView::OnLibraryRequest(WPARAM wp, LPARAM) {
  const int type = static_cast<int>(wp);
  // The current pane is asked first and a nonzero answer ends it; otherwise the request goes to
  // the library pane even when that is hidden.
  if (current_ && current_->OnLibraryRequest(type)) return 0;
  if (library_) library_->OnLibraryRequest(type);
  return 0;
}

// The window is reported as inactive (wParam 0) whatever the message says, so the input method
// does not treat it as an active input window.
LRESULT CVideoView::OnImeSetContext(WPARAM, LPARAM lp) { return DefWindowProc(WM_IME_SETCONTEXT, 0, lp); }

LRESULT CVideoView::OnAppCommandMessage(WPARAM wp, LPARAM lp) {
  // The top four bits name the kind of device and are masked off: a high word of 0x800B gives
  // command 11. Commands 11 to 14 are next track, previous track, stop and play/pause.
  const int command = (HIWORD(lp) & ~0xF000);
  if (command >= 11 && command <= 14) return TRUE;  // the main frame hands them over (OnAppCommand)
  return DefWindowProc(WM_APPCOMMAND, wp, lp);
}

// Every command that reaches the container goes to the main frame as well. It is handled here
// once: the frame's routing of that copy to its active view must not come back to this view.
BOOL CVideoView::OnCommand(WPARAM wp, LPARAM lp) {
  if (HWND frame = hosts_.frame->MainFrameWindow()) ::PostMessage(frame, WM_COMMAND, wp, lp);
  // The mini player's buttons name the container: their commands are the current pane's.
  if (miniPlayerOpen_ && lp == LPARAM(m_hWnd) && current_ && current_->m_hWnd) {
    // Just the command id goes on, without notification code or control, so the pane sees it like
    // a menu command. The return keeps it from being handled here a second time.
    current_->SendMessage(WM_COMMAND, LOWORD(wp), 0);
    return TRUE;
  }
  // A command from an accelerator has code 1 and no control. It is turned into code 0, so that a
  // shortcut reaches the same handler as the menu item.
  const int code = !lp && HIWORD(wp) == 1 ? 0 : HIWORD(wp);
  return CView::OnCmdMsg(LOWORD(wp), code);
}

// Refuses the command when the frame routes its copy back. OnCommand gets past this by calling the
// CView version by name.
BOOL CVideoView::OnCmdMsg(UINT, int) { return FALSE; }

// The key filter: keys the panes post here become operations of the current pane.
BOOL CVideoView::PreTranslateMessage(MSG* msg) {
  // Keys meant for a child window are left alone. A key that HandleVideoKey takes is reported as
  // translated and is not dispatched any more.
  if (msg->hwnd == m_hWnd && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN || msg->message == WM_KEYUP) &&
      video::HandleVideoKey(current_, this, *msg))
    return TRUE;
  return CView::PreTranslateMessage(msg);
}

// --- the facade -----------------------------------------------------------------------------------

void CVideoView::ToggleFullScreen() {
  if (current_) current_->ToggleFullScreen();
}

void CVideoView::SetFullScreen(BOOL on) {
  // The pane offers just a toggle, so it is used when the present state differs from the one asked
  // for; both are compared as true or false.
  if (current_ && (current_->IsFullScreen() != FALSE) != (on != FALSE)) current_->ToggleFullScreen();
}

void CVideoView::PlaceVideoInPane() {
  if (current_) current_->PlaceVideoInPane();
}

void CVideoView::ShowVideo(BOOL show) {
  if (!surface_ || !surface_->m_hWnd) return;
  // In full screen the picture is always brought up, whatever `show` asks. The back pane is raised
  // first and the surface after it, so the surface ends on top.
  if (current_ && current_->IsFullScreen()) {
    if (back_ && back_->m_hWnd)
      ::SetWindowPos(back_->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetWindowPos(surface_->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetActiveWindow(surface_->m_hWnd);
    videoHidden_ = FALSE;
    surface_->ShowRestoreButton(FALSE);
    return;
  }
  ::ShowWindow(surface_->m_hWnd, show ? SW_SHOWNA : SW_HIDE);
  // Kept for later, so that other code can tell a picture hidden on purpose.
  videoHidden_ = !show;
  Invalidate();
  UpdateWindow();
}

LRESULT CVideoView::OnAppCommand(int command) {
  // Media keys have no effect on the Fen screen, where no video is in front, or without a current
  // pane.
  if (!current_ || CurrentMode() == video::kModeFen) return 0;
  // What a key does depends on the play state and on the mini player: one key can mean play at one
  // time and pause at another.
  switch (video::MediaKeyFor(command, current_->GetPlayState(), miniPlayerOpen_ != FALSE)) {
    case video::MediaKeyAction::SkipDown: current_->SkipDown(); break;
    case video::MediaKeyAction::SkipUp: current_->SkipUp(); break;
    case video::MediaKeyAction::Stop: current_->Stop(0); break;
    case video::MediaKeyAction::Pause: current_->Pause(); break;
    case video::MediaKeyAction::Play: current_->Play(); break;
    case video::MediaKeyAction::None: break;
  }
  return 0;
}

void CVideoView::UpdateFrontPanel() {
  // Silent until the first screen change has shown the idle sign, which sets this flag.
  if (!frontPanelShown_) return;
  if (!current_) {
    // Without a pane there is no state to report; the null record says so and the mode is still
    // sent.
    video::SendFrontPanel(nullptr, CurrentMode());
    return;
  }
  FrontPanelInfo info;
  current_->GetFrontPanelInfo(&info);
  const video::FrontPanelRecord record{info.kind, info.state, info.third, info.fourth, info.position};
  video::SendFrontPanel(&record, CurrentMode());
}

int CVideoView::IsRecording(int n) const {
  CVideoViewBase* pane = PaneOf(n);
  return pane ? pane->IsRecording() : 0;
}

int CVideoView::GetPlayState(int n) const {
  CVideoViewBase* pane = PaneOf(n);
  return pane ? pane->GetPlayState() : 0;
}

void CVideoView::StopRecording(int n) {
  if (CVideoViewBase* pane = PaneOf(n)) pane->StopRecording();
}

int CVideoView::IsReservedRecordingOn() const {
  return (mainTv_ && mainTv_->IsReservedRecording()) || (secondTv_ && secondTv_->IsReservedRecording()) ? 1 : 0;
}

int CVideoView::GetTunerCount() const {
  // Read afresh for each answer, together with TV support; the count found at creation is one
  // input and not the answer itself.
  const int machineTvNum = static_cast<int>(settings::GetRegDword(settings::kMachineKey, nullptr, "m_TVNum", 0));
  return video::TunerCountAnswer(settings::IsTvSupported() != FALSE, machineTvNum, tunerCount_);
}

int CVideoView::GetChannel(int n) const {
  CAvDeck* engine = EngineOf(PaneOf(n));
  if (!engine) return 0;
  // The engine speaks of its own channel, so the number is looked up in the channel table. 0 also
  // stands for a pane without an engine.
  return static_cast<int>(video::ChannelNumberForEngineChannel(engine->TV_GetChannel(), hosts_.app->Channels()));
}

int CVideoView::IsMuted() const { return current_ ? current_->IsMuted() : 0; }

// Only keeps the value: neither the pane nor the registry is told here.
void CVideoView::SetMuteValue(int value, BOOL main) { (main ? mainMute_ : secondMute_) = value; }

int CVideoView::GetDvdAudioOutput() const {
  CAvDeck* engine = EngineOf(dvd_);
  if (!engine) return -1;
  // The value reported if the engine leaves it untouched; -1 is kept for having no engine, which
  // ReapplyDvdAudioOutput relies on.
  int output = 1;
  engine->DVD_GetAudioOutput(&output);
  return output;
}

int CVideoView::SetDvdParentalLevel(int level) {
  auto* dvd = dynamic_cast<CVideoViewDVD*>(dvd_);
  return dvd ? dvd->SetParentalLevel(level) : 0;
}

// The DVD pane's indicator then shows what the engine plays (also after a second start's step).
void CVideoView::SetDvdAudioOutput(int v) {
  if (CAvDeck* engine = EngineOf(dvd_)) engine->DVD_SetAudioOutput(v);
  if (dvd_ && dvd_->m_hWnd) dvd_->UpdateAudioOutputButton(0);
}

int CVideoView::GetDvdAudioCapabilities() const {
  CAvDeck* engine = EngineOf(dvd_);
  return engine ? engine->DVD_GetAudioCapabilities() : 0;
}

void CVideoView::CycleDvdAudioOutput() {
  settings::CSettingDlg record;
  // The next output follows from the stored setting and not from what the engine plays now. The
  // engine is switched first and the new value is stored after it.
  const int next = video::NextDvdAudioOutput(record.m_DVDAudio, hosts_.app->SpdifPresent(),
                                             GetDvdAudioCapabilities());
  SetDvdAudioOutput(next);
  record.m_DVDAudio = next;
  record.StoreSettings();
}

int CVideoView::GetDvdRatingCode() const {
  CAvDeck* engine = EngineOf(dvd_);
  if (!engine) return -1;
  int level = 0;
  char password[256] = "";
  WORD country = 0;
  // The call fills in more than is needed, and only the level is used. A result other than 0 gives
  // -1, the same as having no engine.
  if (engine->DVD_GetParentalSettings(&level, password, &country) != 0) return -1;
  return video::RatingIndexForLevel(level);
}

void CVideoView::SetCurrentItemText(const std::string& text) {
  // The text is used as a media path: the library's list page selects the row of that path.
  hosts_.library->SetLibraryFilter(text);
}

BOOL CVideoView::IsPciBoard() const {
  CAvDeck* engine = EngineOf(mainTv_);
  // Without a main TV pane or its engine the answer is TRUE, so a FALSE always comes from a real
  // board.
  return !mainTv_ || !engine || engine->IsPCIBord() != 0;
}

BOOL CVideoView::LacksDvdEngine() const {
  CAvDeck* engine = EngineOf(dvd_);
  return !engine || engine->DVD_GetDecodeEngineType() == 0;
}

void CVideoView::ReloadSkins() {
  for (CVideoViewBase* pane : {mainTv_, secondTv_, dvd_, library_})
    if (pane) pane->LoadSkin();
  if (miniPlayerOpen_ && mini_ && mini_->m_hWnd) mini_->LoadSkin();
}

int CVideoView::SelectNumber(int n) { return current_ ? current_->SelectNumber(n) : 0; }
int CVideoView::PressEnter() { return current_ ? current_->MenuActivate() : 0; }
void CVideoView::SetVolume(int v) {
  if (current_) current_->SetVolume(v);
}
void CVideoView::SetVoiceMode(int m) {
  if (current_) current_->SetVoiceMode(m);
}
// The slide show's values go to the library pane, the one with a slide show, whichever pane
// shows: it keeps what it was given first, so a change made on another screen would be lost.
void CVideoView::SetSlideFolder(const std::string& path) {
  if (library_) library_->SetSlideFolder(path);
}
void CVideoView::SetSlideInterval(int seconds) {
  if (library_) library_->SetSlideInterval(seconds);
}
int CVideoView::SetMusicFolder(const std::string& name, int index) {
  return library_ ? library_->SetMusicFolder(name, index) : 0;
}
// current_ is tested first because mainTv_ and secondTv_ may be null, and a null current pane
// would otherwise match them.
bool CVideoView::IsTvPaneCurrent() const { return current_ && (current_ == mainTv_ || current_ == secondTv_); }
void CVideoView::UpdateAudioOutputButton(int output) {
  if (current_) current_->UpdateAudioOutputButton(output);
}
void CVideoView::SetVideoSize(int cx, int cy) {
  if (current_) current_->SetVideoSize(cx, cy);
}
int CVideoView::GetScreenFit(int* capability, int* mode) {
  // Without a current pane the two values are left as the caller set them, and the return value is
  // 0 either way, so it tells nothing about success.
  if (current_) current_->GetScreenFit(capability, mode);
  return 0;
}
int CVideoView::SetScreenFit(int mode) {
  if (current_) current_->SetScreenFit(mode);
  return 0;
}
void CVideoView::EnsureMuted() {
  if (current_) current_->EnsureMuted();
}
void CVideoView::FocusBackPane() {
  if (current_) current_->FocusBackPane();
}
int CVideoView::NeedsRecordingSdk() { return current_ ? current_->NeedsRecordingSdk() : 0; }
void CVideoView::OnDisplayChange(int cx, int cy) {
  if (current_) current_->OnDisplayChange(cx, cy);
}

int CVideoView::SelectChannel(DWORD code, int n) {
  CVideoViewBase* pane = PaneOf(n);
  const int answer = pane ? pane->SelectChannel(code) : 0;
  // When a channel was really selected, the programme pane gives up its maximised size so that the
  // picture can be seen.
  if (answer) hosts_.mainView->SetProgramPaneMaximized(0);
  return answer;
}
void CVideoView::SetPreviewMode(int v, int n) {
  if (CVideoViewBase* pane = PaneOf(n)) pane->SetPreviewMode(v);
}
int CVideoView::IsTimeShiftOn(int n) const { return PaneOf(n) ? PaneOf(n)->IsTimeShiftOn() : 0; }
int CVideoView::IsDvdRecordMode(int n) const { return PaneOf(n) ? PaneOf(n)->IsDvdRecordMode() : 0; }
int CVideoView::IsRecordingToProgrammeEnd(int n) const {
  return PaneOf(n) ? PaneOf(n)->IsRecordingToProgrammeEnd() : 0;
}
int CVideoView::StartRecording(const std::string& name, const std::string& title, const SYSTEMTIME& start,
                               const SYSTEMTIME& end, DWORD channel, int zero, int quality, const std::string& folder,
                               int period, int link1, int link2, int firstFolderIsBase, int n) {
  // The request goes to the pane that n names, and that pane decides. 0 also means that there is
  // no such pane.
  CVideoViewBase* pane = PaneOf(n);
  return pane ? pane->StartRecording(name, title, start, end, channel, zero, quality, folder, period, link1, link2,
                                     firstFolderIsBase)
              : 0;
}
int CVideoView::StartDvdRecording(const std::string& name, const std::string& title, const SYSTEMTIME& start,
                                  DWORD channel, int zero, int quality, int flag, int n) {
  CVideoViewBase* pane = PaneOf(n);
  return pane ? pane->StartDvdRecording(name, title, start, channel, zero, quality, flag) : 0;
}
void CVideoView::SetDvdMediaType(int type, int n) {
  if (CVideoViewBase* pane = PaneOf(n)) pane->SetDvdMediaType(type);
}

namespace {
// Runs the operation on the engines that exist. A missing pane or engine is passed over without a
// word, so such a setting does not reach it later by itself.
template <class Fn>
void ForTvEngines(CVideoViewBase* main, CVideoViewBase* second, Fn fn) {
  for (CVideoViewBase* pane : {main, second})
    if (CAvDeck* engine = EngineOf(pane)) fn(engine);
}
}  // namespace

void CVideoView::SetBufferFolder(const std::string& folder) {
  for (CVideoViewBase* pane : {mainTv_, secondTv_})
    if (auto* tv = dynamic_cast<CVideoViewTV*>(pane)) tv->SetBufferFolder(folder);
}
void CVideoView::SetRecordFolder(const std::string& folder) {
  for (CVideoViewBase* pane : {mainTv_, secondTv_})
    if (auto* tv = dynamic_cast<CVideoViewTV*>(pane)) tv->SetRecordFolder(folder);
}
void CVideoView::SetBufferMinutes(int minutes) {
  ForTvEngines(mainTv_, secondTv_, [minutes](CAvDeck* e) { e->TV_SetBufferSizeMins(minutes); });
}
void CVideoView::SetAudioSamplingRate(int index) {
  ForTvEngines(mainTv_, secondTv_, [index](CAvDeck* e) { e->TV_SetAudioSamplingRate(index); });
}
void CVideoView::SetRecLevel(int level) {
  ForTvEngines(mainTv_, secondTv_, [level](CAvDeck* e) { e->TV_SetRecLevel(level); });
}
void CVideoView::SetBrightness(int v) {
  ForTvEngines(mainTv_, secondTv_, [v](CAvDeck* e) { e->Video_SetBrightness(v); });
}
void CVideoView::SetContrast(int v) {
  ForTvEngines(mainTv_, secondTv_, [v](CAvDeck* e) { e->Video_SetContrast(v); });
}
void CVideoView::SetHue(int v) {
  ForTvEngines(mainTv_, secondTv_, [v](CAvDeck* e) { e->Video_SetHue(v); });
}
void CVideoView::SetSaturation(int v) {
  ForTvEngines(mainTv_, secondTv_, [v](CAvDeck* e) { e->Video_SetSaturation(v); });
}

void CVideoView::ScheduleDriverReset(int ms) {
  for (CVideoViewBase* tv : {mainTv_, secondTv_})
    if (tv) tv->ScheduleDriverReset(ms);
}

void CVideoView::SetPlaySpeedValue(int index, double speed) {
  for (CVideoViewBase* pane : {mainTv_, secondTv_, dvd_, library_})
    if (pane) pane->SetPlaySpeedValue(index, speed);
}

void CVideoView::ResetDrivers(int flag) {
  // The TV panes are judged one at a time, so one may be reset while the other is left. A pane
  // without an engine is reset even with the flag, since there is nothing to ask; the DVD and
  // library panes are reset in any case.
  for (CVideoViewBase* tv : {mainTv_, secondTv_}) {
    if (!tv) continue;
    CAvDeck* engine = EngineOf(tv);
    // With the flag, a device that can still be selected needs no reset.
    if (flag && engine && engine->TV_CheckSelectDevice() != 0) continue;
    tv->ResetDriver();
  }
  for (CVideoViewBase* pane : {dvd_, library_})
    if (pane) pane->ResetDriver();
}

LRESULT CVideoView::OnDeviceChange(WPARAM event, LPARAM data) {
  LRESULT answer = 0;
  for (CVideoViewBase* pane : {mainTv_, secondTv_, dvd_, library_}) {
    const LRESULT paneAnswer = pane ? pane->OnDeviceChange(event, data) : 0;
    // All panes hear of the device, hidden ones too, but the answer given to the system is the
    // library pane's.
    if (pane == library_) answer = paneAnswer;
  }
  return answer;
}

void CVideoView::OnSessionChange(int code) {
  if (current_) current_->OnSessionChange(code);
  // The partner is told only while the dual view shows it; the last test keeps a single pane from
  // hearing the same change twice.
  if (dualView_ && partner_ && partner_ != current_) partner_->OnSessionChange(code);
}

void CVideoView::GetVideoInputCount(WORD* composite, WORD* svideo, int kind) const {
  // Kind 0 is the TV pane shown, even when another pane is current, which differs from PaneOf.
  // Without an engine the two counts are not written.
  CVideoViewBase* pane = kind == 0 ? shownTv_ : kind == 1 ? mainTv_ : kind == 2 ? secondTv_ : nullptr;
  if (CAvDeck* engine = EngineOf(pane)) engine->TV_GetVideoInNum(composite, svideo);
}

int CVideoView::HasAudioChip(int kind) const {
  CVideoViewBase* pane = kind == 0 ? shownTv_ : kind == 1 ? mainTv_ : kind == 2 ? secondTv_ : nullptr;
  CAvDeck* engine = EngineOf(pane);
  // Without an engine the chip is taken to be there.
  return engine ? engine->TV_IsAudioChip() : 1;
}

int CVideoView::GetEncoderChipType() const {
  CAvDeck* engine = EngineOf(shownTv_);
  return engine ? engine->GetEncoderChipType() : 0;
}

BOOL CVideoView::IsTvOutAvailable() const {
  CAvDeck* engine = EngineOf(shownTv_);
  return engine && engine->IsTvOutput() != 0;
}

// --- what the DVD pane asks ---------------------------------------------------------------------

void CVideoView::RefreshChapterList() {
  hosts_.guide->RefreshChapterList();
}
void CVideoView::SelectCurrentChapter() {
  hosts_.guide->SelectCurrentChapter();
}
void CVideoView::FillListPageOnce() {
  hosts_.guide->FillListPageOnce();
}
void CVideoView::ReapplyDvdAudioOutput() {
  const int output = GetDvdAudioOutput();
  // A negative output means there is no DVD engine, so there is nothing to set again.
  if (output < 0) return;
  SetDvdAudioOutput(output);
  if (dvd_) dvd_->UpdateAudioOutputButton(output);
}
int CVideoView::ResolutionSwitchAllowed() { return settings::Services().ResolutionSwitchAllowed(); }
void CVideoView::SetAudioCdFlag(BOOL on) {
  // The cast gives null for a missing pane and for one of another class, and the flag is then
  // dropped.
  if (auto* pane = dynamic_cast<CVideoViewDVD*>(dvd_)) pane->SetAudioCdFlag(on);
}
int CVideoView::DvdPaneState() const { return dvd_ ? dvd_->GetPlayState() : 0; }
CCdAudioPlayer* CVideoView::GetCdAudioPlayer() const {
  auto* pane = dynamic_cast<CVideoViewDVD*>(dvd_);
  return pane ? pane->CdPlayer() : nullptr;
}

int CVideoView::GetDvdChapter() const { return dvd_ ? dvd_->GetChapter() : 0; }
int CVideoView::GetDvdChapterCount() const { return dvd_ ? dvd_->GetChapterCount() : 0; }
char CVideoView::GetDvdActiveDrive() const {
  CAvDeck* engine = EngineOf(dvd_);
  return engine ? engine->DVD_GetActiveDrive() : 0;
}
int CVideoView::GetContentKind() const { return library_ ? library_->GetContentKind() : 0; }

void CVideoView::FlushLastPlayed() {
  // Has the library pane save where its file stands, even when that pane is hidden.
  if (auto* lib = dynamic_cast<CVideoViewLib*>(library_)) lib->SaveResume();
}

void CVideoView::StopAllPlayback() {
  // Hidden panes are included, because a pane that is not in front may still be playing.
  for (CVideoViewBase* pane : {mainTv_, secondTv_, dvd_, library_})
    if (pane) pane->StopIfPlaying();
}

int CVideoView::IsBlankScreenEnabled() const { return current_ ? current_->IsBlankScreenEnabled() : 0; }
int CVideoView::IsBlankScreenShown() const { return current_ ? current_->IsBlankScreenShown() : 0; }
void CVideoView::ToggleBlankScreen(int value) {
  if (current_) current_->ToggleBlankScreen(value);
}

void CVideoView::ForwardLibraryMessage(WPARAM wParam, LPARAM lParam) {
  // Sent and not posted, so the library pane has dealt with it on return. The message number is a
  // fixed one, whatever message brought the two values here.
  if (library_ && library_->m_hWnd) library_->SendMessage(CVideoViewBase::kLibraryMessageLast, wParam, lParam);
}

// --- what the panes ask of the program ---------------------------------------------------------

HWND CVideoView::MainFrameWnd() const { return hosts_.frame->MainFrameWindow(); }
int CVideoView::PendingStep() const { return hosts_.app->PendingModeStep(); }
BOOL CVideoView::IsFenFullScreenRequested() const { return hosts_.app->FenFullScreenRequested(); }
BOOL CVideoView::IsFenActive() const { return hosts_.mainView->IsFenActive(); }
void CVideoView::ReactivateFenPanel() {
  hosts_.mainView->ReactivateFenPanel();
}
BOOL CVideoView::HasMainView() const { return hosts_.mainView->HasMainView(); }
BOOL CVideoView::IsBigVideo() const { return hosts_.mainView->Layout().bigVideo; }
void CVideoView::ToggleBigVideo() {
  hosts_.mainView->ToggleBigVideo();
}
BOOL CVideoView::MainViewRequestMode(int mode, int firstStep) { return hosts_.mainView->RequestMode(mode, firstStep); }
BOOL CVideoView::HasTvSupport() const { return settings::IsTvSupported(); }
int CVideoView::PanelFitCapability() const { return hosts_.app->PanelFitCapability(); }
BOOL CVideoView::IsDspSqueeze() const {
  // Read at each call, so a change of the setting counts at once.
  return settings::GetRegDword(nullptr, settings::kSection, "m_DspSqueeze", 0) != 0;
}
int CVideoView::GetChannelCount() const {
  return static_cast<int>(hosts_.app->Channels().GetCount());
}
void CVideoView::StoreMute(int mute) {
  // Writes the value that the constructor reads at the next start; mainMute_ itself is not changed
  // here.
  settings::WriteUserDword(settings::kSection, "m_Mute", static_cast<DWORD>(mute));
}
int CVideoView::MoveFocusByArrow(UINT vk) { return hosts_.frame->MoveFocusByArrow(vk); }
HBITMAP CVideoView::LoadSkinBitmap(const char* name) const { return hosts_.app->LoadSkinBitmap(name); }
void CVideoView::GetVideoColours(COLORREF* background, COLORREF* text) const {
  hosts_.app->GetVideoColours(background, text);
}
