/*
 * Plays library items in one pane and keeps its controls in step: recordings run in the engine
 * through its FILE_ calls, movies and sounds in the surface's player, pictures in the slide show,
 * with m_Kind choosing among them. Commands and numbered library requests start or stop an item;
 * timer ticks and engine notices then lead to UpdateButtons, which derives m_PlayState and sets
 * the buttons from it. m_NextKind is the kind chosen in the library and becomes m_Kind when play
 * starts from rest. An engine graph is released asynchronously, so a file or request arriving
 * before the stopped notice waits in m_PendingFile or m_PendingRequest.
 */
#include "app/screens/video/library/video_view_lib.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "app/common/settings/setting_dlg.h"
#include "app/screens/video/libctrl/media_lib_ctrl.h"
#include "app/screens/video/library/lib_rules.h"
#include "app/screens/video/pane/pane_bitmaps.h"
#include "app/screens/video/pane/skin_button_row.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "include/mtlcdd.h"
#include "platform/base/text.h"
#include "platform/framework/wait_cursor.h"
#include "platform/fs/paths.h"

// The framework creates the pane by its class, so the constructor takes no arguments and the
// services have to be set before the window is created; OnCreate refuses to go on without them.
IMPLEMENT_DYNCREATE(CVideoViewLib, CVideoViewBase)

namespace lib = video::lib;

namespace {


using V = CVideoViewLib;
// Both Create and Reload read this table, so a button added here also follows a change of skin.
// The repeat entry names three pictures, matching the modes 0 to 2 that OnRepeatButton cycles
// through.
constexpr video::SkinButtonSpec kLibButtons[] = {
    {V::kPlayCommand, "Play", "再生/一時停止", "PLAY_BTN_", "PLAY_BTN_D", true, nullptr, false},
    {V::kSpeed1Command, "Speed1", "スピード1(等倍)", "SPEED_BTN_1_", "SPEED_BTN_1_D", true, nullptr, false},
    {V::kSpeed2Command, "Speed2", "スピード2", "SPEED_BTN_2_", "SPEED_BTN_2_D", true, nullptr, false},
    {V::kSpeed3Command, "Speed3", "スピード3", "SPEED_BTN_3_", "SPEED_BTN_3_D", true, nullptr, false},
    {V::kSeekBackCommand, "SBPrev", "前方へのシーク", "SLIDER_PREV_BTN_", nullptr, false, nullptr, false},
    {V::kSeekForwardCommand, "SBNext", "後方へのシーク", "SLIDER_NEXT_BTN_", nullptr, false, nullptr, false},
    {V::kRewindCommand, "FR", "巻き戻し", "FR_BTN_", "FR_BTN_D", true, nullptr, false},
    {V::kStopCommand, "Stop", "停止", "STOP_BTN_", nullptr, false, nullptr, false},
    {V::kFastForwardCommand, "FF", "早送り", "FF_BTN_", "FF_BTN_D", true, nullptr, false},
    {V::kUpCommand, "Up", "上へ", "CH_UP_BTN_", nullptr, false, nullptr, false},
    {V::kDownCommand, "Down", "下へ", "CH_DOWN_BTN_", nullptr, false, nullptr, false},
    {V::kRecordCommand, "Record", "録画", "RECORD_BTN_", "RECORD_BTN_REC", true, "RECORD_BTN_REC2", true},
    {V::kRepeatCommand, "LIBRepeat", "リピート", "LIB_REPEAT_NO_BTN_", "LIB_REPEAT_1_BTN_", false,
     "LIB_REPEAT_ALL_BTN_", false},
    {V::kEjectCommand, "Eject", "イジェクト", "EJECT_BTN_", nullptr, false, nullptr, false},
};
constexpr const char* kSeekBarTip = "シークバー";
// A starting range for the bar; UpdateSeekBar replaces it with one computed from the recording's
// times as soon as one is playing.
constexpr int kSeekBarMax = 200, kSeekBarPage = 10;
// Shown when a row change or a library request is turned down because Dubbing() is true.
constexpr const char* kBusyText = "録画中です. 先に録画を停止してください.";

constexpr auto Blit = video::BlitBitmap;


// Engine texts are CP932.
std::string Sys(const std::string& utf8) { return plat::Utf8ToCp932(utf8); }

// A size that cannot be read counts as 0. ByteStep turns that into step 0, and the seek code takes
// step 0 as "do not seek", so no error has to be passed on.
std::int64_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(plat::fs::ToHostPath(path), ec);
  return ec ? 0 : std::int64_t(n);
}

}  // namespace

// The shared button row with what this pane does differently: Eject starts disabled, and a new
// skin gets the seek bar's starting range again.
struct CVideoViewLib::LibControls : video::SkinButtonRow {
  void Create(CWnd* pane) {
    SkinButtonRow::Create(pane, kLibButtons, kSeekBar, kSeekBarTip, kSeekBarMax, kSeekBarPage, kRecordCommand);
    if (CBButtonEx* eject = Button(kEjectCommand)) eject->EnableWindow(FALSE);
  }
  // Create must have run, since seekBar is used directly here.
  void Reload() {
    SkinButtonRow::Reload(kLibButtons);
    seekBar->SetRange(0, kSeekBarMax, TRUE);
    seekBar->SetPageSize(kSeekBarPage);
  }
};

CVideoViewLib::CVideoViewLib() : m_LibControls(std::make_unique<LibControls>()) {
  SetEngineKind(kAvDeckKindLibrary);
  MapCommand(kPlayCommand, &CVideoViewLib::Play);
  MapCommand(kStopCommand, &CVideoViewLib::OnStopButton);
  MapCommand(kPauseCommand, &CVideoViewLib::Pause);
  MapCommand(kSpeed1Command, [this] { SetSpeedIndex(1); });
  MapCommand(kSpeed2Command, [this] { SetSpeedIndex(2); });
  MapCommand(kSpeed3Command, [this] { SetSpeedIndex(3); });
  MapCommand(kFastForwardCommand, &CVideoViewLib::FastForward);
  MapCommand(kRewindCommand, &CVideoViewLib::FastRewind);
  // The method names run opposite to the buttons: Up goes to SkipDown, which is MoveRow(0), and
  // Down goes to SkipUp, which is MoveRow(1). Repeat mode 2 also uses SkipUp to go on to the next
  // row.
  MapCommand(kUpCommand, &CVideoViewLib::SkipDown);
  MapCommand(kDownCommand, &CVideoViewLib::SkipUp);
  MapCommand(kSeekForwardCommand, &CVideoViewLib::SeekForward);
  MapCommand(kSeekBackCommand, &CVideoViewLib::SeekBack);
  MapCommand(kRepeatCommand, &CVideoViewLib::OnRepeatButton);
  // These 20000 ids are four blocks of 5000, one block for each genre; OnCategoryCommand splits an
  // id into its genre and category.
  MapCommandRange(25000, 44999, &CVideoViewLib::OnCategoryCommand);
  MapMessage(WM_AVDECK_PLAYSTATE, &CVideoViewLib::OnAvDeckEvent);
  MapMessage(WM_AVDECK_GRAPHEVENT, &CVideoViewLib::OnGraphNotice);
  MapMessage(WM_AVDECK_PLAYSPEED, &CVideoViewLib::OnPlaySpeedNotice);
  MapMessage(kPauseMessage, &CVideoViewLib::OnPauseMessage);
  MapMessage(kPlayMessage, &CVideoViewLib::OnPlayMessage);
}

CVideoViewLib::~CVideoViewLib() = default;

// While the mini player is open, Play and Pause do exactly what they are called for; otherwise
// each one acts as a toggle.
bool CVideoViewLib::MiniPlayerOpen() const { return m_pContainer && m_pContainer->IsMiniPlayerOpen(); }
CWnd* CVideoViewLib::GetControl(UINT id) const { return m_LibControls->Control(id); }

// Each pointer may be null. Without a bar window the outputs keep what the caller put in them, so
// callers should set them first. The page comes from m_SeekPage, which is kept beside the value
// given to the bar.
void CVideoViewLib::GetSeekBar(int* thumb, int* minimum, int* maximum, int* page) const {
  CSkinSliderCtrl* bar = m_LibControls->seekBar.get();
  if (!bar || !bar->m_hWnd) return;
  int lo = 0, hi = 0;
  lo = bar->GetRangeMin(), hi = bar->GetRangeMax();
  if (thumb) *thumb = bar->GetPos();
  if (minimum) *minimum = lo;
  if (maximum) *maximum = hi;
  if (page) *page = m_SeekPage;
}

// An id other than the state or position timer's yields the disk timer's value; StartTimer and
// KillOwnTimer choose in the same way.
UINT_PTR CVideoViewLib::TimerId(UINT_PTR id) const {
  return id == kStateTimer ? m_StateTimer : id == kPositionTimer ? m_PositionTimer : m_DiskTimer;
}

// --- creation and destruction ---------------------------------------------------------------

int CVideoViewLib::OnCreate(CREATESTRUCT* cs) {
  // Returning -1 makes the system abandon the window. The services are tested first, so the base
  // does not begin its own creation without them.
  if (!m_Services.Complete() || CVideoViewBase::OnCreate(cs) == -1) return -1;
  // The controls come before UpdateButtons, which reaches for them.
  m_LibControls->Create(this);
  // 10 points at the screen's 96 dots an inch.
  m_TimeFont.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  UpdateButtons(0);
  OnVolumeKey();
  LoadImages();
  return 0;
}

// Each bitmap object owns its handle, so the old one is deleted before a new one is attached;
// attaching over it would leak the old bitmap at every change of skin.
void CVideoViewLib::LoadImages() {
  if (!m_pContainer) return;
  m_SpeedBack.DeleteObject();
  m_SpeedBack.Attach(m_pContainer->LoadSkinBitmap("SPEED_BACK"));
  for (int i = 0; i < 4; ++i) {
    m_Corners[i].DeleteObject();
    m_Corners[i].Attach(m_pContainer->LoadSkinBitmap(video::kVideoCornerNames[i]));
  }
}

void CVideoViewLib::LoadSkin() {
  CVideoViewBase::LoadSkin();
  m_LibControls->Reload();
  // UpdateButtons also sets the repeat mode, but not in the state kNoContent, so the reloaded
  // button gets it here whatever the state.
  m_LibControls->SetMode(kRepeatCommand, m_RepeatMode);
  LoadImages();
  UpdateButtons(0);
  OnVolumeKey();
  CRect client;
  GetClientRect(&client);
  // The positions are computed again because the right-hand column depends on button widths, which
  // can change with the skin.
  LayoutControls(client.Width(), client.Height());
  Invalidate();
}

// The order matters: StopPositionTimer still saves the resume position, which works after FILE_End
// because it uses the last position kept in members, and the timers are killed while the window
// exists. The engine is terminated only after that, and the base comes last.
void CVideoViewLib::OnDestroy() {
  MTLCDD_ShowIdle();
  for (CBitmap& b : m_Corners) b.DeleteObject();
  if (m_LibControls->tips && m_LibControls->tips->m_hWnd) m_LibControls->tips->DestroyWindow();
  if (m_pEngine) m_pEngine->FILE_End();
  StopPositionTimer();
  KillOwnTimer(kStateTimer);
  KillOwnTimer(kDiskTimer);
  if (m_pEngine) m_pEngine->Term();
  CVideoViewBase::OnDestroy();
}

// --- timers -----------------------------------------------------------------------------------

void CVideoViewLib::StartTimer(UINT_PTR id) {
  // The kept value is nonzero while the timer runs. That makes a second start a no-op, so callers
  // such as SetSpeedIndex can ask for the timer without checking.
  UINT_PTR& kept = id == kStateTimer ? m_StateTimer : id == kPositionTimer ? m_PositionTimer : m_DiskTimer;
  if (kept || !m_hWnd) return;
  kept = SetTimer(id, id == kDiskTimer ? kDiskTimerMs : kTimerMs);
}

void CVideoViewLib::KillOwnTimer(UINT_PTR id) {
  UINT_PTR& kept = id == kStateTimer ? m_StateTimer : id == kPositionTimer ? m_PositionTimer : m_DiskTimer;
  if (!kept) return;
  if (m_hWnd) KillTimer(id);
  // Cleared even when the window is already gone, so that a later StartTimer is not refused.
  kept = 0;
}

void CVideoViewLib::StopPositionTimer() {
  // A running timer stands for a playback that has not been saved yet. Repeated calls therefore
  // save the resume position once and afterwards just clear the time text.
  if (m_PositionTimer) {
    if (m_pContainer) m_pContainer->SetCurrentItemText("");
    SaveResume();
    KillOwnTimer(kPositionTimer);
  }
  m_TimeText.clear();
  if (m_hWnd) InvalidateRect(&m_TimeRect, FALSE);
}

void CVideoViewLib::OnTimer(UINT_PTR id) {
  if (id == kStateTimer || id == kPositionTimer || id == kDiskTimer) {
    // One flag covers all three timers. Should a tick's work let messages through, a timer message
    // arriving meanwhile is dropped instead of running a tick inside a tick.
    if (m_InTimer) return;
    m_InTimer = true;
    if (id == kStateTimer) OnStateTick();
    else if (id == kPositionTimer) OnPositionTick();
    else OnDiskTick();
    m_InTimer = false;
  }
  CVideoViewBase::OnTimer(id);
}

void CVideoViewLib::OnStateTick() {
  // The nonzero flag keeps RefreshPlayState from asking the engine, so a recording's state changes
  // through notices and commands. Movies, sounds and pictures are still polled here, which is how
  // the end of a movie or sound is noticed.
  UpdateButtons(1);
  OnVolumeKey();
  if (!m_pEngine) return;
  StopStrayDvdGraph();
  // While the countdown is above 0 a tick just lowers it. From 3, three ticks bring it to 0 and
  // the fourth puts the saved speed back. m_SpeedForced is cleared first, so this happens once.
  if (m_DisplayChangeCountdown > 0) {
    --m_DisplayChangeCountdown;
  } else if (m_SpeedForced) {
    m_SpeedForced = 0;
    // Speed indexes run from 1 to 3 while m_Speeds counts from 0; the clamp keeps an index out of
    // that range from reading outside the array.
    const int i = std::clamp(m_SavedSpeedIndex, 1, 3);
    if (m_pEngine->FILE_GetSpeed() != m_Speeds[i - 1]) {
      m_pEngine->FILE_SetSpeed(m_Speeds[i - 1]);
      m_SpeedIndex = i;
      UpdateButtons(0);
    }
  }
}

void CVideoViewLib::OnPositionTick() {
  double start = 0, end = 0, current = 0;
  double duration = 0;
  if (m_pEngine && m_PlayState != lib::kStopped && m_PlayState != lib::kNoContent) {
    m_pEngine->FILE_GetPositionAll(&start, &end, &current);
    // The cast cuts the length to whole seconds, so 65.9 becomes 65 in the time text.
    duration = double((long long)(end - start));
  }
  // At rest both values are still 0, for which TimeText returns an empty text; that also sets the
  // front panel's position to 0.
  m_TimeText = lib::TimeText(current, duration);
  m_FrontPanel.position = m_TimeText.empty() ? 0 : current;
  if (m_hWnd) InvalidateRect(&m_TimeRect, FALSE);
  // The timer ends itself here: the tick that finds nothing playing clears the text, saves the
  // resume position and stops. Starting the timer with nothing loaded therefore costs one tick.
  if (m_PlayState == lib::kStopped || m_PlayState == lib::kNoContent) StopPositionTimer();
  UpdateSeekBar();
}

// --- the play state and the buttons -----------------------------------------------------------

void CVideoViewLib::RefreshPlayState(int flag) {
  // With a nonzero flag m_PlayState stays as it was. With 0 the engine's status decides, and while
  // playing the speed index is brought in line with the engine's speed as well.
  if (flag || !m_pEngine) return;
  m_pEngine->FILE_GetVCRMode();
  m_PlayState = lib::PlayStateOfStatus(m_pEngine->FILE_GetStatus());
  if (m_PlayState != lib::kPlaying) return;
  const double speed = m_pEngine->FILE_GetSpeed();
  // Without a pause to recover from, the engine's speed picks the index. The comparisons are
  // exact, so a speed that is not in m_Speeds leaves the index alone. If speeds 2 and 3 are set to
  // the same value, that value cannot tell which button was pressed, so the index is kept.
  if (!m_ResumeSpeed) {
    const int before = m_SpeedIndex;
    if (speed == 1.0) m_SpeedIndex = 1;
    else if (m_Speeds[1] != m_Speeds[2] && speed == m_Speeds[1]) m_SpeedIndex = 2;
    else if (m_Speeds[1] != m_Speeds[2] && speed == m_Speeds[2]) m_SpeedIndex = 3;
    // True when the speed fell back from 2 or 3 to normal; UpdateButtons then moves the keyboard
    // focus along.
    m_ReturnedToNormal = before != 1 && m_SpeedIndex == 1;
  } else {
    // After a pause the speed in use before it has to come back. m_ResumeSpeed stays set until the
    // engine itself reports that speed, so the request is repeated on later calls if it did not
    // take effect. The nested UpdateButtons cannot recurse without end, because m_InButtons stops
    // it.
    const int i = std::clamp(m_PauseSpeedIndex, 1, 3);
    if (speed != m_Speeds[i - 1]) {
      m_pEngine->FILE_SetSpeed(m_Speeds[i - 1]);
      m_SpeedIndex = i;
      UpdateButtons(0);
    } else {
      m_ResumeSpeed = 0;
    }
  }
}

// Used for the state kNoContent and by phase 1 of OnModeChange. The time text is cleared too, so
// that the last item's time does not stay on the pane.
void CVideoViewLib::DisableControls() {
  LibControls& c = *m_LibControls;
  for (UINT id : {kPlayCommand, kSpeed1Command, kSpeed2Command, kSpeed3Command, kStopCommand, kRecordCommand,
                  kFastForwardCommand, kRewindCommand, kUpCommand, kDownCommand, kRepeatCommand})
    if (CWnd* w = c.Control(id); w && w->m_hWnd) ::EnableWindow(w->m_hWnd, FALSE);
  for (UINT id : {kSeekBar, kSeekBackCommand, kSeekForwardCommand}) c.Show(id, false, false);
  if (!m_TimeText.empty()) {
    m_TimeText.clear();
    if (m_hWnd) InvalidateRect(&m_TimeRect, FALSE);
  }
}

// Works in three steps: read the play state from the player that m_Kind names, react if a movie or
// sound has just ended, then set the controls. Play, SkipUp and RefreshPlayState can call back
// into this method; m_InButtons makes the inner call return at once, and the outer one goes on
// with the state they left.
void CVideoViewLib::UpdateButtons(int flag) {
  if (m_InButtons) return;
  m_InButtons = true;
  CVideoViewBase::UpdateButtons(flag);
  const int before = m_PlayState;
  CVideoBase* surface = GetSurface();
  switch (m_Kind) {
    case lib::kNone: m_PlayState = lib::kNoContent; break;
    case lib::kLinks: m_PlayState = lib::kStopped; break;
    case lib::kRecording: RefreshPlayState(flag); break;
    case lib::kPictures: {
      const int s = Slides().SlideShowState();
      // The slide show's states 1 to 3 are used directly as play states; another value leaves the
      // last state in place.
      if (s >= 1 && s <= 3) m_PlayState = s;
      break;
    }
    default: {
      // Without a surface the file state counts as 0, which gives kStopped.
      const int s = surface ? surface->GetFileState() : 0;
      m_PlayState = s == 2 ? lib::kPlaying : s == 3 ? lib::kPaused : lib::kStopped;
      break;
    }
  }
  // The surface's state is compared with the one from the previous call, so a change to kStopped
  // marks the end of a movie or sound. Recordings get the same treatment in OnAvDeckEvent.
  if (m_Kind == lib::kMovie || m_Kind == lib::kSound) {
    video::CMediaLibCtrl* link = Library().LibraryLink();
    if (m_Kind == lib::kMovie && link && link->IsOpen() && (before == 2 || before == 3) &&
        m_PlayState == lib::kStopped) {
      // This blocks the window's thread for half a second; in full screen the wait is skipped.
      if (!(surface && surface->IsFullScreen())) std::this_thread::sleep_for(std::chrono::milliseconds(500));
      Library().SetLibraryFilter("");
    }
    // m_FromLibrary separates an item that ran out from one that was stopped: Stop clears it
    // before updating the buttons, so a stop by the user does not set off the repeat. Mode 0 ends
    // here, 1 plays the item again, 2 goes on to the next row.
    if (m_PlayState == lib::kStopped && m_FromLibrary && before != lib::kStopped) {
      if (m_RepeatMode == 0) m_FromLibrary = 0;
      else if (m_RepeatMode == 1) Play();
      else SkipUp();
    }
  }
  video::CMediaLibCtrl* link = Library().LibraryLink();
  const bool libraryWindow = link && link->GetLibraryWnd();
  // Without a library window there is nothing that Play could start, so a stopped pane counts as
  // having no content and its controls are disabled below.
  if (m_PlayState == lib::kStopped && !libraryWindow) m_PlayState = lib::kNoContent;
  if (m_pContainer) m_pContainer->UpdateMiniPlayerButtons();
  // The kinds are compared as a range, so this depends on the order of the enum's values.
  if (m_Kind >= lib::kPictures && m_Kind <= lib::kSound) {
    MTLCDD_ShowIdle();
    m_TimeText.clear();
  } else {
    UpdateFrontPanel();
  }
  if (m_PlayState != before && GetSurface() && GetSurface()->m_hWnd) ::RedrawWindow(GetSurface()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

  LibControls& c = *m_LibControls;
  const int s = m_PlayState;
  if (s == lib::kNoContent) {
    DisableControls();
  } else {
    // The repeat button depends on the kind selected in the library, not on the one playing,
    // because it applies to what Play will start next.
    c.Show(kRepeatCommand, m_NextKind == lib::kRecording || m_NextKind == lib::kMovie || m_NextKind == lib::kSound);
    c.SetMode(kRepeatCommand, m_RepeatMode);
    c.Show(kUpCommand, libraryWindow);
    c.Show(kDownCommand, libraryWindow);
    c.Show(kPlayCommand, true);
    // A copy to DVD runs on the recording tuner while this pane's own player stands still:
    // Stop is what ends it.
    c.Show(kStopCommand, s != lib::kStopped || Dubbing());
    // A file in byte mode has no speed or winding buttons. The seek bar stays usable there, but
    // the two step buttons beside it do not.
    const bool transport = s != lib::kStopped && m_Kind == lib::kRecording && m_FileMode != lib::kByteMode;
    for (UINT id : {kSpeed1Command, kSpeed2Command, kSpeed3Command, kFastForwardCommand, kRewindCommand})
      c.Show(id, transport);
    const bool bar = s != lib::kStopped && m_Kind == lib::kRecording;
    c.Show(kSeekBar, true, bar);
    for (UINT id : {kSeekBackCommand, kSeekForwardCommand}) c.Show(id, true, bar && m_FileMode != lib::kByteMode);
    if (m_Kind == lib::kRecording) {
      // Index i belongs to the command kSpeed1Command + i - 1, so the three speed ids must stay
      // consecutive.
      for (int i = 1; i <= 3; ++i) c.SetMode(kSpeed1Command + UINT(i - 1), i == m_SpeedIndex ? 1 : 0);
      HWND focus = ::GetFocus();
      // When the speed has returned to normal while a speed button held the focus, the focus
      // follows to the button of the current speed. A focus anywhere else is left alone.
      if (m_ReturnedToNormal && focus)
        for (UINT id : {kSpeed1Command, kSpeed2Command, kSpeed3Command})
          if (CWnd* w = c.Control(id); w && w->m_hWnd == focus) {
            if (CWnd* to = c.Control(kSpeed1Command + UINT(m_SpeedIndex - 1))) ::SetFocus(to->m_hWnd);
            break;
          }
    }
    c.SetMode(kRecordCommand, 0);
    c.SetMode(kPlayCommand, s == lib::kPlaying ? 1 : 0);
    c.SetMode(kFastForwardCommand, s == lib::kForward ? 1 : 0);
    c.SetMode(kRewindCommand, s == lib::kRewind ? 1 : 0);
    // The item text is removed when the state changes to stopped, not on every call made at rest.
    if ((m_Kind == lib::kRecording || m_Kind == lib::kSound) && s == lib::kStopped && m_pContainer &&
        before != lib::kStopped)
      m_pContainer->SetCurrentItemText("");
  }
  m_InButtons = false;
}

// The record follows the play state whatever plays; only a recording is shown on the display
// (as a library file), anything else leaves it idle.
void CVideoViewLib::UpdateFrontPanel() {
  CVideoViewBase::UpdateFrontPanel();
  if (m_Kind != lib::kRecording) {
    MTLCDD_ShowIdle();
    return;
  }
  m_FrontPanel.kind = 4;
  SendFrontPanel();
}

void CVideoViewLib::OnVolumeKey() {
  // The state tick calls this again and again, so changes to volume or mute made elsewhere reach
  // the pane without a notice. m_InVolume guards against SetVolume leading back here.
  if (m_InVolume || !m_pEngine || !m_pEngine->Audio_IsExecute()) return;
  m_InVolume = true;
  int volume = 0;
  m_pEngine->Audio_GetVolume(1, &volume);
  if (volume != m_Volume) {
    if (m_hWnd) InvalidateRect(&m_VolumeRect, FALSE);
    SetVolume(volume);
  }
  CVideoBase* surface = GetSurface();
  // The source of the mute state goes by rank: an open player on the surface, then the container,
  // then the pane's own value, which by definition means no change.
  const int mute = surface && surface->Player().IsOpen() ? int(surface->IsFileMuted())
                   : m_pContainer                          ? m_pContainer->IsMuted()
                                                           : m_Mute;
  if (mute != m_Mute) {
    m_Mute = mute;
    if (m_pContainer) m_pContainer->SetMuteValue(mute, TRUE);
    SetVolume(m_Volume);
  }
  SetButtonSecondSet(kMuteCommand, m_Mute != 0);
  m_InVolume = false;
}

// Flips m_Mute first and then brings the player of the current kind to it. Returns 0 and changes
// nothing while no audio is running.
int CVideoViewLib::ToggleMute() {
  if (!m_pEngine || !m_pEngine->Audio_IsExecute()) return 0;
  m_Mute = !m_Mute;
  // Shared by the three kinds of player: muting is skipped if the player is already mute, and
  // unmuting if it is not.
  auto apply = [this](bool muted, auto isMuted, auto set) {
    if (m_Mute) {
      if (!muted) set(TRUE);
    } else if (isMuted()) {
      // The engine offers a toggle here, so its state is tested first; toggling an unmuted channel
      // would mute it.
      if (m_pEngine->Audio_IsMuted(1)) m_pEngine->Audio_ToggleMute(1);
      set(FALSE);
    }
  };
  CVideoBase* surface = GetSurface();
  if (m_Kind == lib::kRecording) {
    apply(m_pEngine->FILE_GetMute() != 0, [this] { return m_pEngine->FILE_GetMute() == 1; },
          [this](BOOL on) { m_pEngine->FILE_SetMute(on); });
  } else if (m_Kind == lib::kPictures) {
    apply(Slides().IsSlideShowMusicMuted() != 0, [this] { return Slides().IsSlideShowMusicMuted() == 1; },
          [this](BOOL on) { Slides().SetSlideShowMusicMute(on); });
  } else if ((m_Kind == lib::kMovie || m_Kind == lib::kSound) && surface && surface->Player().IsOpen()) {
    apply(surface->IsFileMuted() != 0, [surface] { return surface->IsFileMuted() != 0; },
          [surface](BOOL on) { surface->SetFileMute(on); });
  }
  if (m_pContainer) {
    // The container has to learn the new value: OnVolumeKey reads the container's mute when no
    // surface player is open, and would take an old value back into m_Mute on the next tick.
    m_pContainer->SetMuteValue(m_Mute, TRUE);
    m_pContainer->StoreMute(m_Mute);
  }
  SetButtonSecondSet(kMuteCommand, m_Mute != 0);
  return 1;
}

// --- transport -----------------------------------------------------------------------------------

void CVideoViewLib::Lock(bool on) {
  if (on) {
    // Locks nest and only the outermost pair reaches the system, because LockWindowUpdate can hold
    // just one window at a time. The depth is counted even without a container, so every
    // Lock(true) still needs its Lock(false).
    if (m_LockDepth++ == 0 && m_pContainer) ::LockWindowUpdate(m_pContainer->MainFrameWnd());
  } else if (m_LockDepth > 0 && --m_LockDepth == 0) {
    ::LockWindowUpdate(nullptr);
  }
}

// Toggles to Pause when already playing. Otherwise an item at rest gives way to the kind selected
// in the library, while a paused or winding recording keeps its kind and goes on, even if another
// row was chosen meanwhile.
void CVideoViewLib::Play() {
  if (!MiniPlayerOpen() && m_PlayState == lib::kPlaying) {
    Pause();
    return;
  }
  if (!m_pEngine) return;
  CVideoBase* surface = GetSurface();
  switch (m_Kind) {
    case lib::kRecording:
      RefreshPlayState(0);
      if (m_PlayState == lib::kStopped) m_Kind = m_NextKind;
      break;
    case lib::kPictures: {
      const int s = Slides().SlideShowState();
      if (s == 0 || s == 1) m_Kind = m_NextKind;
      break;
    }
    case lib::kMovie:
    case lib::kSound:
      if (!surface || surface->GetFileState() == 0) m_Kind = m_NextKind;
      break;
    default: break;
  }
  OnDisplayChange(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  video::CMediaLibCtrl* link = Library().LibraryLink();
  switch (m_Kind) {
    case lib::kRecording:
      RefreshPlayState(0);
      if (m_PlayState == lib::kStopped) {
        std::string path, title;
        if (link) link->GetPlayFileName2(path, title);
        // With no library link the path stays empty, and PlayFile returns without starting
        // anything.
        PlayFile(path, 2);
      } else if (m_PlayState != lib::kPlaying) {
        m_pEngine->FILE_Play();
        // After a pause the speed is left to RefreshPlayState and the playing notice, which
        // restore m_PauseSpeedIndex. Coming out of fast forward or rewind, the current index is
        // set here.
        if (!m_ResumeSpeed) m_pEngine->FILE_SetSpeed(m_Speeds[std::clamp(m_SpeedIndex, 1, 3) - 1]);
        StartTimer(kPositionTimer);
      }
      m_FromLibrary = 1;
      break;
    case lib::kPictures:
      if (Slides().SlideShowState() != 2) {
        const std::vector<std::string>* list = link ? link->GetSlideList() : nullptr;
        Slides().StartSlideShow(list ? *list : std::vector<std::string>{});
        Slides().SetSlideShowMusicMute(m_Mute);
      }
      break;
    case lib::kMovie:
    case lib::kSound: {
      std::string path;
      if (link) link->GetPlayFileName(path);
      if (surface && !path.empty()) surface->PlayFile(Sys(path));
      m_FromLibrary = 1;
      break;
    }
    default:
      // Kinds without a player in this pane are left to the library to open.
      if (link) link->PlayLibraryContent();
      break;
  }
  UpdateButtons(0);
}

// Toggles back to Play when already paused. The two methods cannot call each other in a loop,
// since each hands over in one state and the other hands back in a different one.
void CVideoViewLib::Pause() {
  if (!MiniPlayerOpen() && m_PlayState == lib::kPaused) {
    Play();
    return;
  }
  if (m_Kind == lib::kRecording && m_pEngine) {
    // The speed is remembered before the engine pauses, so that play can return to it.
    // SetSpeedIndex changes the remembered value if another speed is chosen during the pause.
    m_ResumeSpeed = 1;
    m_PauseSpeedIndex = m_SpeedIndex;
    if (m_pEngine->FILE_GetStatus() != kStatusPaused) m_pEngine->FILE_Pause();
  } else if (m_Kind == lib::kPictures) {
    if (Slides().SlideShowState() == 2) Slides().PauseSlideShow();
  } else if (m_Kind == lib::kMovie || m_Kind == lib::kSound) {
    if (CVideoBase* s = GetSurface(); s && s->GetFileState() == 2) s->PauseFile();
  }
  UpdateButtons(0);
}

// Ends whatever m_Kind is playing, with the surface hidden and drawing locked meanwhile. For a
// recording the graph may still be on its way out on return; m_GraphReleasing tells.
void CVideoViewLib::Stop(int) {
  if (!m_pEngine) return;
  Program().ShowSurface(FALSE);
  Lock(true);
  if (m_Kind == lib::kRecording) {
    m_ByteStep = 0;
    m_SpeedIndex = 1;
    m_FileMode = 0;
    if (Dubbing()) {
      StopRecording();
    } else {
      // The engine is asked first, because the stopped notice is what clears m_GraphReleasing: the
      // flag may be raised only when there is a graph to send one.
      RefreshPlayState(0);
      if (m_PlayState != lib::kStopped && m_PlayState != lib::kNoContent) {
        m_GraphReleasing = 1;  // before the call: its notice may come at once
        m_pEngine->FILE_DeleteGraph();
      }
    }
    m_ResumeSpeed = 0;
    StopPositionTimer();
  } else if (m_Kind == lib::kPictures) {
    Slides().StopSlideShow();
  } else if (m_Kind == lib::kMovie || m_Kind == lib::kSound) {
    if (CVideoBase* s = GetSurface()) s->StopFile();
  }
  // RunPlayRequest saves m_KeptSpeed around its call of Stop, because of this reset.
  m_KeptSpeed = 1.0;
  m_FromLibrary = 0;
  Lock(false);
  UpdateButtons(0);
  Program().ShowSurface(TRUE);
  // The flag is cleared as it is read, so just the first stop after a slide show takes back the
  // large video, and then only if it is still on.
  if (std::exchange(m_ShowMadeBig, false) && m_pContainer && m_pContainer->IsBigVideo()) m_pContainer->ToggleBigVideo();
}

void CVideoViewLib::SetSpeedIndex(int i) {
  if (i < 1 || i > 3) return;
  m_SpeedIndex = i;
  if (m_pEngine) m_pEngine->FILE_SetSpeed(m_Speeds[i - 1]);
  // The kept speed outlives the file: PlayFile applies it to the next recording, until a stop or a
  // new selection sets it back to 1.0.
  m_KeptSpeed = m_Speeds[i - 1];
  if (m_ResumeSpeed && !m_SpeedForced) m_PauseSpeedIndex = i;
  StartTimer(kPositionTimer);
  UpdateButtons(0);
}

void CVideoViewLib::FastForward() {
  if (m_pEngine) m_pEngine->FILE_FastForward();
  UpdateButtons(0);
}
void CVideoViewLib::FastRewind() {
  if (m_pEngine) m_pEngine->FILE_FastRewind();
  UpdateButtons(0);
}

void CVideoViewLib::SkipUp() { MoveRow(1); }
void CVideoViewLib::SkipDown() { MoveRow(0); }

// 1 selects the following row and 0 the one before. The selection is refused while a copy runs.
void CVideoViewLib::MoveRow(int forward) {
  if (Dubbing()) {
    Program().ShowError(kBusyText);
    return;
  }
  Library().SelectNextLibraryRow(forward);
  UpdateButtons(0);
}

void CVideoViewLib::OnRepeatButton() {
  // Mode 0 plays an item once, 1 repeats it and 2 goes on to the next row.
  m_RepeatMode = (m_RepeatMode + 1) % 3;
  m_LibControls->SetMode(kRepeatCommand, m_RepeatMode);
}

void CVideoViewLib::OnCategoryCommand(UINT id) {
  if (!m_pContainer || !m_pContainer->HasMainView()) return;
  // For example id 31203 lies 6203 above the base: 6203 / 5000 + 1 gives genre 2, and the
  // remainder 1203 is the category.
  const int genre = int(id - 25000) / 5000 + 1;
  Library().SelectGenreCategory(int(id - 25000) % 5000, genre);
}

// --- a file -------------------------------------------------------------------------------------

int CVideoViewLib::PlayFile(const std::string& path, int type) {
  // Returns 1 when the file was started or put in the queue, and 0 for an empty path, no engine or
  // an engine call that failed.
  if (path.empty()) return 0;
  // While the old graph is being released the path just waits. A later call overwrites it, so the
  // last file asked for is the one that starts.
  if (m_GraphReleasing) {
    m_PendingFile = path;
    return 1;
  }
  if (m_pContainer) m_pContainer->SetCurrentItemText(path);
  RefreshPlayState(0);
  if (m_PlayState != lib::kStopped && m_PlayState != lib::kNoContent) Stop(0);
  // Stop released a running graph: its stopped notice is still to come, and would end a
  // graph started now. The file waits for it.
  if (m_GraphReleasing) {
    m_PendingFile = path;
    return 1;
  }
  if (!m_pEngine) return 0;
  CWaitCursor wait;
  Program().ShowSurface(FALSE);
  Lock(true);
  // Drawing is locked and the surface hidden from here on, so an exit before the Lock(false) below
  // has to go through this to undo both.
  auto failed = [this] {
    Lock(false);
    Program().ShowSurface(TRUE);
    return 0;
  };
  CSkinSliderCtrl* bar = m_LibControls->seekBar.get();
  // In byte mode positions are counted in steps of the file's size, not in seconds. UpdateSeekBar
  // does not set a range in this mode, so the bar gets its fixed one here. A file of 5,000,000,000
  // bytes has a step of 50,000,000.
  if (type == lib::kByteMode) {
    m_FileMode = lib::kByteMode;
    m_ByteStep = lib::ByteStep(FileSize(path));
    if (bar && bar->m_hWnd) {
      bar->SetRange(0, lib::kBytePositions, TRUE);
      bar->SetPageSize(m_SeekPage = 1);
    }
    if (m_pEngine->FILE_StartDecodeFileOutput(Sys(path).c_str()) != 0) return failed();
  } else {
    m_FileMode = 0;
    m_ByteStep = 0;
    if (m_pEngine->FILE_StartPlaying(Sys(path).c_str()) != 0) return failed();
  }
  // Set before FILE_Play, so that a muted pane does not let the first moment of sound through.
  m_pEngine->FILE_SetMute(m_Mute);
  m_pEngine->FILE_Play();
  m_GraphReleasing = 0;
  m_LastFileStatus = -1;  // a new graph: its first notice counts whatever the old one said
  SetFocus();
  Lock(false);
  Program().ShowSurface(TRUE);
  m_SpeedIndex = 1;
  if (type == 2) {
    // Play begins at normal speed and the speed kept from the last file is applied afterwards. The
    // index is then matched to it, so that the right speed button lights up.
    if (m_pEngine->FILE_SetSpeed(1.0) != 0) return 0;
    if (m_KeptSpeed != m_Speeds[0]) {
      if (m_pEngine->FILE_SetSpeed(m_KeptSpeed) != 0) return 0;
      if (m_KeptSpeed == m_Speeds[1]) m_SpeedIndex = 2;
      else if (m_KeptSpeed == m_Speeds[2]) m_SpeedIndex = 3;
    }
  }
  StartTimer(kPositionTimer);
  // The previous file's position was saved when its timer stopped, so the name can be replaced
  // now. Position, length and the watched mark start at zero to keep the old file's values from
  // being saved under the new name.
  m_ResumeFile = path;
  const double resume = Library().SelectedResumePosition();
  m_Watched80 = 0;
  m_LastPosition = m_Duration = 0;
  m_pEngine->FILE_SetPosition(resume);
  // After the jump UpdateButtons has to run before UpdateSeekBar, which reads m_PlayState to
  // decide whether there is a position to show.
  UpdateButtons(0);
  UpdateSeekBar();
  return 1;
}

void CVideoViewLib::SaveResume() {
  if (m_ResumeFile.empty()) return;
  Library().SaveResumePosition(m_ResumeFile, m_LastPosition, m_Duration, m_Watched80);
  // An empty name means nothing is left to save, so one playback is written once however often
  // this is called.
  m_ResumeFile.clear();
}

// --- the seek bar ---------------------------------------------------------------------------------

void CVideoViewLib::UpdateSeekBar() {
  CSkinSliderCtrl* bar = m_LibControls->seekBar.get();
  if (!bar || !bar->m_hWnd) return;
  int lo = 0, hi = 0;
  lo = bar->GetRangeMin(), hi = bar->GetRangeMax();
  int pos = lo;
  // The play states are compared as a range, so this depends on the enum's order. Outside it the
  // thumb goes to the start of the bar.
  const bool moving = m_PlayState >= lib::kPlaying && m_PlayState <= lib::kRewind;
  if (moving && m_pEngine && m_FileMode == lib::kByteMode) {
    std::int64_t bytes = 0;
    // The thumb is the byte position divided by the step: 130 bytes with step 2 gives 65. If the
    // read fails the thumb stays at the start.
    if (m_pEngine->FILE_GetPlayFilePos(&bytes) == 0) pos = lib::BytePosition(bytes, m_ByteStep);
  } else if (moving && m_pEngine) {
    const double total = m_pEngine->FILE_GetTotalTime();
    m_Duration = total;
    const double current = m_pEngine->FILE_GetPosition();
    m_LastPosition = current;
    // The bar ends 5 seconds before the recording does, the same margin as in Seek. With 65 s in
    // total, 30 s played and a step of 15 the range is 0 to 60, the page 15 and the thumb 30.
    const lib::SeekBar b = lib::TimeSeekBar(total, current, settings::CSettingDlg().m_VCRSeekBarSec);
    bar->SetRange(b.minimum, b.maximum, FALSE);
    bar->SetPageSize(m_SeekPage = b.page);
    // The range has just changed, so the limits are read again before the thumb is clamped to
    // them.
    lo = bar->GetRangeMin(), hi = bar->GetRangeMax();
    pos = b.thumb;
  }
  pos = std::clamp(pos, lo, hi);
  if (pos != bar->GetPos()) bar->SetPos(pos);
  // Once 80 percent has been reached the mark stays, even if the user seeks back; PlayFile resets
  // it.
  if (lib::Watched80(m_LastPosition, m_Duration)) m_Watched80 = 1;
}

void CVideoViewLib::OnHScroll(UINT code, UINT, CWnd* bar) {
  // Window handles are compared rather than pointers, so another CWnd object for the same bar
  // matches too.
  if (bar && m_LibControls->seekBar && bar->m_hWnd == m_LibControls->seekBar->m_hWnd) OnSeekBarScroll(int(code));
}

// Follows one gesture on the bar, with m_LastScroll holding its opening code and 255 meaning that
// none is open. The opening message pauses and seeks, further thumb moves seek, and SB_ENDSCROLL
// plays on.
void CVideoViewLib::OnSeekBarScroll(int code) {
  CSkinSliderCtrl* bar = m_LibControls->seekBar.get();
  if (!bar || !bar->m_hWnd) return;
  const int hi = bar->GetRangeMax();
  const int pos = bar->GetPos();
  if (m_LastScroll == 255) {
    // Pause and the closing Play both toggle while the mini player is closed. A playing recording
    // is paused and then plays on; a paused one is set playing here and paused again at the end,
    // so it finishes as it began. A lone thumb position does not pause.
    if (code != SB_THUMBPOSITION && m_pEngine) Pause();
    Seek(pos, hi, code);
    m_LastScroll = code;
  } else if (m_LastScroll == SB_THUMBPOSITION) {
    // The thumb's place counts, whatever the closing code says.
    Seek(pos, hi, SB_THUMBPOSITION);
    m_LastScroll = 255;
  } else if (m_LastScroll == SB_THUMBTRACK) {
    if (code == SB_THUMBTRACK) {
      // Other codes that come during a drag, apart from the closing one, are ignored.
      Seek(pos, hi, code);
    } else if (code == SB_ENDSCROLL) {
      Play();
      m_LastScroll = 255;
    }
  } else if (code == SB_ENDSCROLL) {
    // Closes a page step. Page codes repeated before this point do nothing, so one gesture moves
    // by one step.
    Play();
    m_LastScroll = 255;
  }
}

void CVideoViewLib::Seek(int pos, int max, int code) {
  if (m_Kind != lib::kRecording || !m_pEngine) return;
  if (m_FileMode == lib::kByteMode) {
    // Step 0 belongs to a file under 100 bytes or of unknown size, and such a file is not sought
    // in.
    if (m_ByteStep > 0 && m_pEngine->FILE_SetPlayFilePos(std::int64_t(pos) * m_ByteStep) == 0) UpdateSeekBar();
    return;
  }
  const int step = settings::CSettingDlg().m_VCRSeekBarSec;
  double start = 0, end = 0, current = 0, target = 0;
  m_pEngine->FILE_GetPositionAll(&start, &end, &current);
  // Page steps start from the engine's position and not from the thumb. In a 40 s recording with
  // step 15, paging left from 10 stops at 0 and paging right from 30 stops at 35. Otherwise the
  // thumb is scaled to the length less 5 s: in 200000 s, thumb 16383 of 32767 is about 99994 s.
  if (code == SB_PAGELEFT) target = std::max(start, current - step);
  else if (code == SB_PAGERIGHT) target = std::min(end - 5, current + step);
  else target = max > 0 ? pos * (m_pEngine->FILE_GetTotalTime() - 5) / max : 0;
  // In a recording shorter than 5 seconds the end margin gives a negative target, which becomes 0.
  m_pEngine->FILE_SetPosition(std::max(target, 0.0));
  UpdateSeekBar();
}

// The step buttons move as far as a page step and keep the same limits, but do not pause the
// recording.
void CVideoViewLib::SeekStep(bool forward) {
  if (m_Kind != lib::kRecording || !m_pEngine) return;
  if (m_FileMode == lib::kByteMode) {
    std::int64_t bytes = 0;
    if (m_pEngine->FILE_GetPlayFilePos(&bytes) != 0) return;
    const std::int64_t to = lib::ByteSeekTarget(bytes, m_ByteStep, forward);
    // A negative target means there is nowhere to go. With step 10, forward from 980 gives 990,
    // while forward from 990 or back from 0 gives -1.
    if (to >= 0 && m_pEngine->FILE_SetPlayFilePos(to) == 0) UpdateSeekBar();
    return;
  }
  const int step = settings::CSettingDlg().m_VCRSeekBarSec;
  double start = 0, end = 0, current = 0;
  m_pEngine->FILE_GetPositionAll(&start, &end, &current);
  const double target = forward ? std::min(end - 5, current + step) : std::max(start, current - step);
  m_pEngine->FILE_SetPosition(std::max(target, 0.0));
  UpdateSeekBar();
}

// --- the engine's notices --------------------------------------------------------------------------

LRESULT CVideoViewLib::OnAvDeckEvent(WPARAM w, LPARAM l) {
  auto say = [this](const char* text, int slot, int seconds) {
    if (m_pEngine) m_pEngine->DisplayString(Sys(text).c_str(), slot, seconds);
  };
  // Turns a play notice into the on-screen text and a fresh set of buttons. For a recording from
  // the library the stopped notice also carries out the repeat mode.
  switch (w) {
    case kPlayStateStopped:
      if (l == kPlayStateSegmentEnded) {
        // The end of a segment plays on at once and bypasses the repeat mode.
        Play();
      } else if (m_Kind != lib::kPictures && m_FromLibrary) {
        // Comes first, so that the ended item's resume position is saved before a repeat or the
        // next row puts another name in m_ResumeFile.
        StopPositionTimer();
        if (m_RepeatMode == 0) {
          say("停止", 2, 3);
          UpdateButtons(0);
          // The speed is forgotten only when nothing follows; a repeated item or the next row
          // keeps it.
          m_KeptSpeed = 1.0;
        } else if (m_RepeatMode == 1) {
          // Play toggles to Pause while m_PlayState says playing, so the state has to become
          // stopped before it is called.
          UpdateButtons(0);
          Play();
        } else {
          UpdateButtons(0);
          SkipUp();
        }
      } else {
        if (Dubbing()) StopRecording();
        say("停止", 2, 3);
        UpdateButtons(0);
      }
      break;
    case kPlayStatePlaying:
      say(Dubbing() ? "録画" : "再生", 2, 3);
      UpdateButtons(0);
      break;
    case kPlayStatePaused:
      say("一時停止", 2, 0);
      UpdateButtons(0);
      break;
    case kPlayStateFastForward:
      say("早送り", 2, 3);
      UpdateButtons(0);
      break;
    case kPlayStateRewind:
      say("巻戻し", 2, 3);
      UpdateButtons(0);
      break;
    case kPlayStateNoSignal:
      if (!Dubbing()) UpdateButtons(0);
      say("映像信号なし", 3, 3);
      break;
    default: UpdateButtons(0); break;
  }
  return 1;
}

void CVideoViewLib::OnFilePlayerState(WPARAM, LPARAM lp) {
  const int state = int(lp);
  // The same state twice in a row is one event. PlayFile sets the kept state to -1, so the first
  // notice of a new graph gets through.
  if (state == m_LastFileStatus) return;
  m_LastFileStatus = state;
  switch (state) {
    case 0:
      // A stopped notice while the engine runs a graph is an older graph's (the end of a file
      // that repeat has already started again): it must not end the new one.
      if (!m_GraphReleasing && m_pEngine) {
        const int status = m_pEngine->FILE_GetStatus();
        if (status >= kStatusPlaying && status <= kStatusPaused) break;
      }
      // The stopped graph is released here, and there are three ways on: if the pane did not ask
      // for the stop, the item ran out and the repeat mode decides; if it did, a waiting file or
      // request starts; with nothing waiting, the stop is just reported.
      if (m_pEngine) m_pEngine->FILE_DeleteGraph();
      if (!m_GraphReleasing) {
        m_ResumeSpeed = 0;
        OnAvDeckEvent(0, 0);
        break;
      }
      // Cleared before the waiting item starts; with the flag still up PlayFile would put the file
      // straight back in the queue.
      m_GraphReleasing = 0;
      if (!m_PendingFile.empty()) {
        // Taken out and cleared first, because PlayFile may itself store a new waiting file.
        const std::string file = std::move(m_PendingFile);
        m_PendingFile.clear();
        PlayFile(file, 2);
        OnAvDeckEvent(1, 0);
      } else if (m_PendingRequest) {
        const int type = m_PendingRequest;
        m_PendingRequest = 0;
        OnLibraryRequest(type);
        OnAvDeckEvent(1, 0);
      } else {
        OnAvDeckEvent(0, 0);
      }
      break;
    case 1:
      // Play has resumed after a pause, so its speed is set again. The flag is not cleared here:
      // RefreshPlayState does that once the engine reports the speed.
      if (m_ResumeSpeed && m_pEngine) {
        const int i = std::clamp(m_PauseSpeedIndex, 1, 3);
        m_pEngine->FILE_SetSpeed(m_Speeds[i - 1]);
        m_SpeedIndex = i;
        UpdateButtons(0);
      }
      OnAvDeckEvent(1, 0);
      break;
    case 2:
    case 3:
    case 4: OnAvDeckEvent(WPARAM(state), 0); break;
    default: OnAvDeckEvent(0, 0); break;
  }
}

LRESULT CVideoViewLib::OnGraphNotice(WPARAM, LPARAM) {
  // The graph's events arrive as a window message, so the engine deals with them on this window's
  // thread.
  if (m_pEngine) m_pEngine->TvcEvent_GraphNotify();
  return 0;
}

LRESULT CVideoViewLib::OnPlaySpeedNotice(WPARAM w, LPARAM) {
  // wParam is the address of a double that must still exist when the message is handled; 0 skips
  // the engine's callback, but the state is refreshed anyway.
  if (m_pEngine && w) m_pEngine->FILE_CallBackPlaySpeed(*reinterpret_cast<const double*>(w));
  RefreshPlayState(0);
  return 0;
}

LRESULT CVideoViewLib::OnPauseMessage(WPARAM, LPARAM) {
  if (m_pEngine) Pause();
  return 1;
}
LRESULT CVideoViewLib::OnPlayMessage(WPARAM, LPARAM) {
  if (m_pEngine) Play();
  return 1;
}

LRESULT CVideoViewLib::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // This message carries the file player's state in lParam and is taken out before the base sees
  // it.
  if (msg == kLibraryMessageLast) {
    OnFilePlayerState(wp, lp);
    return 0;
  }
  // The base ignores the other engine notices (WM_USER+200 to +210) by passing them on.
  return CVideoViewBase::WindowProc(msg, wp, lp);
}

BOOL CVideoViewLib::PreTranslateMessage(MSG* msg) {
  // The tooltip window learns about mouse movement from messages relayed to it before they are
  // dispatched; without this the tips would not appear.
  if (m_LibControls->tips && m_LibControls->tips->m_hWnd) m_LibControls->tips->RelayEvent(msg);
  return CVideoViewBase::PreTranslateMessage(msg);
}

// --- the library's requests ---------------------------------------------------------------------------

int CVideoViewLib::OnLibraryRequest(int type) {
  // Requests 1, 9 and 13 are carried out even while a copy runs. The others are refused then;
  // after that come those that note the selected kind, and what is left goes to RunPlayRequest.
  switch (type) {
    case 1:
      if (video::CMediaLibCtrl* link = Library().LibraryLink()) link->Close();
      return 1;
    case 9:
      if (CWnd* play = GetControl(kPlayCommand); play && play->m_hWnd) ::SetFocus(play->m_hWnd);
      return 1;
    case 13: {
      // The engine gets a bounded time to report its stop; a stuck engine must not hang the
      // screen, the stop below ends the playback in any case.
      auto stopped = [this] { return m_PlayState == lib::kStopped || m_PlayState == lib::kNoContent; };
      UpdateButtons(0);
      // Waits at most kStopWaitSteps times 100 ms. The loop holds up the window's thread, so the
      // engine is pumped by hand to let its stop come through.
      for (int i = 0; i < kStopWaitSteps && !stopped(); ++i) {
        Stop(0);
        UpdateButtons(0);
        if (stopped()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (m_pEngine) m_pEngine->Pump();
      }
      Stop(0);
      return 1;
    }
    default: break;
  }
  if (Dubbing()) {
    Program().ShowError(kBusyText);
    return 1;
  }
  switch (type) {
    // A newly selected kind starts with normal speed and no repeat. It becomes m_Kind only when
    // something is played, so the current item goes on undisturbed.
    case 4: m_NextKind = lib::kRecording, m_KeptSpeed = 1.0, m_RepeatMode = 0; break;
    case 10: m_NextKind = lib::kMovie, m_KeptSpeed = 1.0, m_RepeatMode = 0; break;
    // Returns before the repeat button is touched; repeat mode and kept speed stay as they are for
    // pictures.
    case 5: m_NextKind = lib::kPictures; return 0;
    case 6: m_NextKind = lib::kSound, m_KeptSpeed = 1.0, m_RepeatMode = 0; break;
    case 16:
    case 8: m_NextKind = lib::kLinks; break;
    case 7: m_NextKind = lib::kNone; break;
    default: RunPlayRequest(type); return 1;
  }
  m_LibControls->SetMode(kRepeatCommand, m_RepeatMode);
  return 1;
}

void CVideoViewLib::RunPlayRequest(int type) {
  if (!m_pContainer) return;
  // A request that comes at the wrong moment goes back to the container's queue: while a step is
  // pending, or until the screen has changed to mode 4. If that change is refused the request is
  // dropped.
  if (m_pContainer->PendingStep()) {
    m_pContainer->QueueLibraryRequest(type);
    return;
  }
  if (m_pContainer->ScreenMode() != 4) {
    const BOOL accepted = m_pContainer->HasMainView() ? m_pContainer->MainViewRequestMode(4, 1)
                                                      : m_pContainer->RequestMode(4, 1);
    if (accepted) m_pContainer->QueueLibraryRequest(type);
    return;
  }
  // Stop sets the kept speed to 1.0, but the item about to start should still run at the speed the
  // user chose.
  const double kept = m_KeptSpeed;
  m_ShowMadeBig = false;  // a request that ends a show goes on in the large video
  Stop(0);
  m_KeptSpeed = kept;
  // The old graph is still being released. The request is run again from the start by
  // OnFilePlayerState when the stopped notice arrives.
  if (m_Kind == lib::kRecording && m_GraphReleasing) {
    m_PendingRequest = type;
    return;
  }
  m_PendingRequest = 0;
  // The kind is set before anything starts, because the buttons and the transport methods act on
  // m_Kind. m_FromLibrary stays 0 for pictures and copies, so their end does not set off the
  // repeat.
  switch (type) {
    case 2:
    case 14: m_Kind = lib::kRecording, m_FromLibrary = 1; break;
    case 3:
    case 15: m_Kind = lib::kPictures, m_FromLibrary = 0; break;
    case 11: m_Kind = lib::kMovie, m_FromLibrary = 1; break;
    case 12: m_Kind = lib::kSound, m_FromLibrary = 1; break;
    case 17: m_Kind = lib::kRecording, m_FromLibrary = 0; break;
    default: break;
  }
  video::CMediaLibCtrl* link = Library().LibraryLink();
  std::string path, title;
  switch (type) {
    case 2:
    case 14:
      if (link) link->GetPlayFileName2(path, title);
      // The type goes on to PlayFile, where 2 also applies the kept speed and 14 does not.
      PlayFile(path, type);
      break;
    case 17:
      if (link) link->GetPlayFileName2(path, title);
      StartDubbing(path, title);
      break;
    case 3:
      if (link) link->GetPlayFileName(path);
      Slides().ShowImage(path);
      break;
    case 15: {
      // Play takes its kind from m_NextKind when the show is at rest, so pictures are put there
      // for the call and the library's selection is restored afterwards.
      const int next = m_NextKind;
      m_NextKind = lib::kPictures;
      Play();
      m_NextKind = next;
      // Remembered so that Stop can leave the large video again when the show ends.
      m_ShowMadeBig = m_pContainer->IsBigVideo() != FALSE;
      break;
    }
    case 11:
    case 12:
      if (link) link->GetPlayFileName(path);
      // The surface's player takes the system's form of a path, as the engine does.
      if (CVideoBase* s = GetSurface(); s && !path.empty()) s->PlayFile(Sys(path));
      break;
    default: break;
  }
  if (m_hWnd) UpdateWindow();
  if (CVideoBase* s = GetSurface(); s && s->m_hWnd) ::RedrawWindow(s->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// --- screen mode and settings -----------------------------------------------------------------------

void CVideoViewLib::OnModeChange(int phase) {
  settings::CSettingDlg settings;
  switch (phase) {
    case 0: SetFocus(); break;
    case 1: {
      const int kind = m_Kind;
      // With kNone in place, button updates made during the shutdown see no content and cannot
      // start a repeat. The kind is put back below, and one outside the playable range becomes
      // kLinks.
      m_Kind = lib::kNone;
      m_ShowMadeBig = false;
      // Runs before the engine's file part is ended and saves the resume position of what was
      // playing.
      StopPositionTimer();
      KillOwnTimer(kStateTimer);
      Slides().StopSlideShow();
      if (CVideoBase* s = GetSurface()) s->StopFile();
      m_Kind = kind >= lib::kRecording && kind <= lib::kSound ? kind : lib::kLinks;
      MTLCDD_ShowIdle();
      DisableControls();
      Program().ShowSurface(FALSE);
      if (m_pEngine) m_pEngine->FILE_Stop();
      // Skipped while a recording to DVD is running, which has to go on after this pane is left.
      if (!Program().IsAnyRecordingToDvd()) Program().Finalize(TRUE);
      if (m_pEngine) m_pEngine->FILE_End();
      break;
    }
    case 2:
      Program().RestoreWaveVolume();
      m_Speeds[0] = 1.0;
      // The settings hold tenths, so 15 means a speed of 1.5.
      m_Speeds[1] = settings.m_VCRPlaySpeed2 * 0.1;
      m_Speeds[2] = settings.m_VCRPlaySpeed3 * 0.1;
      StartTimer(kPositionTimer);
      StartTimer(kStateTimer);
      if (video::CMediaLibCtrl* link = Library().LibraryLink(); link && m_pContainer) link->Open(m_pContainer->ContainerWnd(), 5);
      if (m_pEngine) m_pEngine->DisplayClear();
      break;
    case 3:
      ApplySettings();
      m_Mute = m_pContainer ? m_pContainer->IsMuted() : 0;
      // Just the unmuted state is sent to the engine here; PlayFile sets the mute again for each
      // file.
      if (!m_Mute && m_pEngine) m_pEngine->FILE_SetMute(0);
      Program().ShowListPageForMode();
      Program().ShowSurface(TRUE);
      UpdateButtons(0);
      break;
    case 4: Program().FillListPageOnce(); break;
    default: break;
  }
}

void CVideoViewLib::OnSessionChange(int code) {
  if (code == 7) Stop(0);
}

// The surface's slide show takes each value at once, a running show too.
void CVideoViewLib::SetSlideInterval(int seconds) {
  CVideoViewBase::SetSlideInterval(seconds);
  Slides().SetSlideShowInterval(seconds);
}

int CVideoViewLib::SetMusicFolder(const std::string& name, int index) {
  CVideoViewBase::SetMusicFolder(name, index);
  return Slides().SelectSlideShowMusic(name, index);
}

int CVideoViewLib::ApplySettings() {
  settings::CSettingDlg settings;
  // Values already set are kept: settings fill in just an empty folder or an interval of 0, so
  // coming back to this screen does not undo a choice.
  if (m_SlideFolder.empty()) SetSlideFolder(settings.m_Lib_PlayFilePath);
  if (m_SlideInterval == 0) SetSlideInterval(settings.m_Lib_Interval);
  if (m_MusicFolder.empty()) SetMusicFolder(settings.m_LibMusicFolder, -1);
  return 1;
}

// --- layout and drawing ---------------------------------------------------------------------------------

void CVideoViewLib::GetVideoRect(RECT* rect, int type) {
  // The rectangle is both input and output: the caller passes the space available and gets back
  // the picture's place in it. With aspect code 0 a pane of 846 x 496 gives a picture of 504 x
  // 380.
  if (!rect) return;
  const int aspect = Program().DisplayAspectCode();
  const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  if (type == 1) {
    *rect = lib::PictureRect(*rect, m_pContainer && m_pContainer->IsBigVideo(), aspect, cx, cy);
  } else if (type == 2 && m_Kind == lib::kRecording) {
    // Asking for the full-screen rectangle also switches the surface to full screen.
    if (CVideoBase* s = GetSurface()) s->SetFullScreen(TRUE);
    // Unless the user lets the picture fill the whole screen, a recording keeps its shape.
    if (!settings::CSettingDlg().m_DspSqueeze2) *rect = lib::FullScreenPictureRect(*rect, aspect, cx, cy);
  }
}

void CVideoViewLib::SetVideoSize(int cx, int cy) {
  if (m_pEngine) m_pEngine->FILE_SetWndSize(cx, cy);
  if (CVideoBase* s = GetSurface(); s && s->m_hWnd) s->Invalidate();
}

void CVideoViewLib::LayoutControls(int cx, int cy) {
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  const int x0 = video::TransportRowLeft(cx, big), y = cy - 46;
  const video::SkinButtonRow& row = *m_LibControls;
  static constexpr std::pair<UINT, int> kRow[] = {{kRewindCommand, 30},  {kPlayCommand, 60},
                                                  {kSpeed1Command, 103}, {kSpeed2Command, 115},
                                                  {kSpeed3Command, 127}, {kFastForwardCommand, 150},
                                                  {kStopCommand, 210},   {kRecordCommand, 250},
                                                  {kEjectCommand, 290}};
  row.PlaceRow(kRow, x0, y);
  if (m_pContainer && m_pContainer->HasMainView()) {
    const int e = big ? 147 : 77, d = big ? cx - 213 : cx - 129;
    row.Place(kSeekBackCommand, e, cy - 67);
    row.Place(kSeekForwardCommand, d - 13, cy - 67);
    // The bar fills the gap between the step buttons. In a small pane 846 wide e is 77 and d is
    // 717, so the bar starts at 90, is 614 wide and ends at 704, where the forward button begins.
    // The width stops at 0 in a very narrow pane.
    if (CWnd* bar = m_LibControls->seekBar.get(); bar && bar->m_hWnd)
      ::SetWindowPos(bar->m_hWnd, nullptr, e + 13, cy - 69, std::max(0, d - e - 26), 17, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const int x = cx - (big ? 67 : 56);
  // A wide button moves left to stay 2 pixels inside the edge: in a small pane 846 wide x is 790,
  // but a button 60 wide goes to 784.
  auto column = [&](UINT id, int y) { row.Place(id, std::min(x, cx - row.Width(id) - 2), y); };
  column(kRepeatCommand, cy - (big ? 266 : 254));
  column(kUpCommand, cy - (big ? 227 : 215));
  column(kDownCommand, cy - (big ? 177 : 165));
}

void CVideoViewLib::OnSize(UINT type, int cx, int cy) {
  CVideoViewBase::OnSize(type, cx, cy);
  LayoutControls(cx, cy);
  if (m_pEngine) m_pEngine->DisplayClear();
  Invalidate(FALSE);
}

// The pane is composed in a bitmap and copied to the window in one step, so the frame, the time
// and the logo do not flicker as they are drawn over one another.
void CVideoViewLib::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC off;
  off.CreateCompatibleDC(dc);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(*dc, client.Width(), client.Height());
  // Declared after the device context and the bitmap, so it is destroyed first and the bitmap is
  // deselected before it is deleted.
  CSelectGuard use(off, canvas.GetSafeHandle());
  DrawFrame(&off, client);
  CDC mem;
  mem.CreateCompatibleDC(&off);
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  const int x0 = video::TransportRowLeft(client.Width(), big);
  Blit(&off, &mem, m_SpeedBack, x0 + 100, client.bottom - 46);
  // The video frame spans the pane inside the skin's border, as on the DVD screen.
  const RECT area{client.left + (big ? 13 : 14), client.top + 14, client.right - (big ? 81 : 68),
                  client.bottom - 52};
  // In a very small pane the insets would turn the rectangle inside out, so no frame is drawn.
  if (area.right > area.left && area.bottom > area.top) {
    video::DrawVideoArea(&off, &mem, m_Corners, area);
  }
  const int tx = big ? 147 : 77;
  // Kept in a member because the timer code invalidates just this area when the time changes.
  m_TimeRect = CRect(tx, 14, tx + 120, 29);
  if (!m_TimeText.empty()) {
    CSelectGuard font(off, m_TimeFont.GetSafeHandle());
    off.SetBkMode(TRANSPARENT);
    off.SetTextColor(RGB(255, 255, 255));
    off.TextOut(m_TimeRect.left, m_TimeRect.top, m_TimeText);
  }
  if (m_pContainer && m_pContainer->IsVideoHidden()) DrawLogo(&off, false);
  dc->BitBlt(0, 0, client.Width(), client.Height(), &off, 0, 0, SRCCOPY);
}
