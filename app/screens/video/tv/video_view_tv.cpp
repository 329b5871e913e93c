/*
 * Runs the TV pane: it lays out and draws the skinned controls and turns button commands, timer
 * ticks and engine messages into engine calls. Decisions sit in the tv:: functions: the pane
 * gathers its members into a facts struct, gets back a state, reaction or button matrix, and
 * applies it. UpdateButtons is the usual route, where UpdateState refreshes m_PlayState,
 * m_Recording and m_SpeedIndex before the matrix is built from them. OnModeChange moves the pane
 * in and out of use; its phase 2 begins the engine session and phase 1 ends it unless a recording
 * is running.
 */
#include "app/screens/video/tv/video_view_tv.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/common/kit/popups/skin_slider_ctrl.h"
#include "app/common/mixer/mixer_lines.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/pane/video_back.h"
#include "app/screens/video/pane/pane_bitmaps.h"
#include "app/screens/video/pane/skin_button_row.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/tv/logic/tv_channels.h"
#include "app/screens/video/tv/tv_rules.h"
#include "include/mtlcdd.h"
#include "platform/base/text.h"

IMPLEMENT_DYNCREATE(CVideoViewTV, CVideoViewBase)

namespace tv = video::tv;

namespace {

constexpr const char* kNoSignal = "映像信号なし";

// Both Create and Reload read this table. A button added here also needs a position in
// LayoutControls and a state in UpdateControls and DisableControls, which address the buttons by
// id one at a time.
constexpr video::SkinButtonSpec kTvButtons[] = {
    {CVideoViewTV::kPlayCommand, "Play", "再生/一時停止", "PLAY_BTN_", "PLAY_BTN_D", true, nullptr, false},
    {CVideoViewTV::kSpeed1Command, "Speed1", "スピード1(等倍)", "SPEED_BTN_1_", "SPEED_BTN_1_D", true, nullptr, false},
    {CVideoViewTV::kSpeed2Command, "Speed2", "スピード2", "SPEED_BTN_2_", "SPEED_BTN_2_D", true, nullptr, false},
    {CVideoViewTV::kSpeed3Command, "Speed3", "スピード3", "SPEED_BTN_3_", "SPEED_BTN_3_D", true, nullptr, false},
    {CVideoViewTV::kSeekEarlierCommand, "SBPrev", "前方へのシーク", "SLIDER_PREV_BTN_", nullptr, false, nullptr, false},
    {CVideoViewTV::kSeekLaterCommand, "SBNext", "後方へのシーク", "SLIDER_NEXT_BTN_", nullptr, false, nullptr, false},
    {CVideoViewTV::kRewindCommand, "FR", "巻き戻し", "FR_BTN_", "FR_BTN_D", true, nullptr, false},
    {CVideoViewTV::kStopCommand, "Stop", "停止", "STOP_BTN_", nullptr, false, nullptr, false},
    {CVideoViewTV::kFastForwardCommand, "FF", "早送り", "FF_BTN_", "FF_BTN_D", true, nullptr, false},
    {CVideoViewTV::kChannelUpCommand, "Up", "上へ", "CH_UP_BTN_", nullptr, false, nullptr, false},
    {CVideoViewTV::kChannelDownCommand, "Down", "下へ", "CH_DOWN_BTN_", nullptr, false, nullptr, false},
    {CVideoViewTV::kRecordCommand, "Record", "録画", "RECORD_BTN_", "RECORD_BTN_REC", true, "RECORD_BTN_REC2", true},
    {CVideoViewTV::kEjectCommand, "Eject", "イジェクト", "EJECT_BTN_", nullptr, false, nullptr, false},
    {CVideoViewTV::kVoiceCommand, "TVVoice", "主音声/副音声/主副音声", "TV_MAIN_BTN_", "TV_SUB_BTN_", false,
     "TV_BOTH_BTN_", false},
};
constexpr const char* kSeekBarTip = "シークバー";

constexpr auto Blit = video::BlitBitmap;

}  // namespace

// Binds the generic button row to this pane's table and seek bar, and translates the tv:: control
// states into calls on the row.
struct CVideoViewTV::TvControls : video::SkinButtonRow {
  void Create(CWnd* pane) {
    SkinButtonRow::Create(pane, kTvButtons, kSeekBar, kSeekBarTip, kSeekBarMax, kSeekBarPage, kEjectCommand);
  }
  void Reload() { SkinButtonRow::Reload(kTvButtons); }
  void Apply(UINT id, const tv::ControlState& c) { Show(id, c.enabled, c.visible); }
  // Shows a button as held down through m_Mode, where any nonzero value counts as pressed. The
  // early return avoids a repaint when nothing changes, which matters because the status timer
  // comes through here on each tick. An id without a CBButtonEx2 is ignored.
  void Press(UINT id, bool pressed) {
    auto* b = dynamic_cast<CBButtonEx2*>(Button(id));
    if (!b || (b->m_Mode != 0) == pressed) return;
    b->m_Mode = pressed ? 1 : 0;
    b->Invalidate(FALSE);
  }
};

// The constructor only registers handlers and reads the two mixer line names; windows, fonts and
// the first engine query wait for OnCreate.
CVideoViewTV::CVideoViewTV() : m_TvControls(std::make_unique<TvControls>()) {
  SetEngineKind(kAvDeckKindTv);
  MapCommand(kPlayCommand, &CVideoViewTV::Play);
  MapCommand(kStopCommand, &CVideoViewTV::OnStopButton);
  MapCommand(kPauseCommand, &CVideoViewTV::Pause);
  MapCommand(kRecordCommand, &CVideoViewTV::RecordNow);
  MapCommand(kFastForwardCommand, &CVideoViewTV::FastForward);
  MapCommand(kRewindCommand, &CVideoViewTV::FastRewind);
  MapCommand(kChannelUpCommand, &CVideoViewTV::SkipDown);
  MapCommand(kChannelDownCommand, &CVideoViewTV::SkipUp);
  MapCommand(kEjectCommand, &CVideoViewTV::Eject);
  // The three speed ids must stay consecutive and in order: this range depends on it, and so do
  // the loops that use kSpeed1Command + i for i from 0 to 2.
  MapCommandRange(kSpeed1Command, kSpeed3Command, &CVideoViewTV::OnSpeedButton);
  MapCommand(kSeekLaterCommand, &CVideoViewTV::SeekLater);
  MapCommand(kSeekEarlierCommand, &CVideoViewTV::SeekEarlier);
  MapCommand(kVoiceCommand, &CVideoViewTV::OnVoiceButton);
  MapCommand(kTv1Command, &CVideoViewTV::OnTuner1Button);
  MapCommand(kTv2Command, &CVideoViewTV::OnTuner2Button);
  MapMessage(WM_AVDECK_PLAYSTATE, &CVideoViewTV::OnPlayStateNotice);
  MapMessage(WM_AVDECK_GRAPHEVENT, &CVideoViewTV::OnGraphNotice);
  MapMessage(WM_AVDECK_PLAYSPEED, &CVideoViewTV::OnSpeedNotice);
  MapMessage(WM_AVDECK_CHANNEL, &CVideoViewTV::OnChannelNotice);
  MapMessage(WM_AVDECK_CHANNELTEXT, &CVideoViewTV::OnChannelTextNotice);
  MapMessage(WM_AVDECK_STOPREQUEST, &CVideoViewTV::OnStopRequest);
  MapMessage(WM_AVDECK_CONTINUEREC, &CVideoViewTV::OnContinueRecording);
  // These three messages get the answer 1 and have no other effect.
  for (UINT m : {WM_USER + 200, WM_USER + 206, WM_USER + 208}) MapMessage(m, &CVideoViewTV::OnIgnoredNotice);
  // The mixer's line names are CP932.
  m_LineTv =
      plat::Utf8ToCp932(settings::GetRegString(settings::kMachineKey, settings::kSection, "m_AudioDeviceTV", "ビデオ"));
  m_LineVideo = plat::Utf8ToCp932(
      settings::GetRegString(settings::kMachineKey, settings::kSection, "m_AudioDeviceVideo", "ビデオ"));
}

// Defined here, where TvControls is a complete type, because deleting the object that m_TvControls
// owns needs its full definition.
CVideoViewTV::~CVideoViewTV() = default;

// --- creation and destruction ----------------------------------------------------------------

int CVideoViewTV::OnCreate(CREATESTRUCT* cs) {
  // The services must be set before the window is created, since later code calls Services()
  // without a check. Returning -1 makes the window creation fail.
  if (!m_pServices || CVideoViewBase::OnCreate(cs) == -1) return -1;
  // The controls must exist before the UpdateButtons call below, which stops short of setting
  // button states while there is no seek bar.
  CreateControls();
  // 10 points at the screen's 96 dots an inch.
  m_LagFont.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  // 10 points * 96 / 72 is 13.3, hence 13; the negative sign asks for that character height rather
  // than the height of the whole cell.
  m_ChannelFont.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  if (IsEngineAudio()) m_pEngine->Audio_GetVolume(1, &m_Volume);
  UpdateButtons(0);
  OnVolumeKey();
  return 0;
}

void CVideoViewTV::CreateControls() {
  m_TvControls->Create(this);
  LoadImages();
}

void CVideoViewTV::LoadImages() {
  if (!m_pContainer) return;
  m_SpeedBack.Attach(m_pContainer->LoadSkinBitmap("SPEED_BACK"));
  m_ChBack.Attach(m_pContainer->LoadSkinBitmap("CH_BACK"));
  for (int i = 0; i < 4; ++i) m_TvFrame[i].Attach(m_pContainer->LoadSkinBitmap(video::kVideoCornerNames[i]));
}

// A skin change does not resize the window, so no OnSize can be relied on: the layout is run here
// with the current client size, after the buttons and bitmaps have been reloaded.
void CVideoViewTV::LoadSkin() {
  CVideoViewBase::LoadSkin();
  m_TvControls->Reload();
  LoadImages();
  CRect client;
  GetClientRect(&client);
  LayoutControls(client.Width(), client.Height());
  UpdateButtons(0);
  OnVolumeKey();
  Invalidate();
}

// Ending the engine: mute, finalize an unfinalized DVD with eject when asked, end the session.
void CVideoViewTV::FinishEngine(bool finalize) {
  if (!m_pEngine) return;
  m_pEngine->TV_SetMute(1);
  if (finalize && Services().IsFinalizeMedium()) Services().Finalize(TRUE);
  m_pEngine->TV_End();
}

// Lets the owner end the engine session ahead of the window's destruction. m_ShutDown makes a
// second call harmless and also keeps OnDestroy from muting, finalizing and ending the session
// again.
void CVideoViewTV::Shutdown(bool finalize) {
  if (m_ShutDown) return;
  FinishEngine(finalize);
  m_ShutDown = true;
}

void CVideoViewTV::OnDestroy() {
  for (CBitmap& b : m_TvFrame) b.DeleteObject();
  // The tips are owned by the top-level window, which outlives the pane.
  if (m_TvControls->tips && m_TvControls->tips->m_hWnd) m_TvControls->tips->DestroyWindow();
  // The owner finalizes before destroying (Shutdown); this is only the fallback for an owner
  // that did not.
  if (!m_ShutDown) FinishEngine(true);
  m_ShutDown = true;
  // The timers are stopped before Term and before the base class handles the destruction, so no
  // tick handler of this pane is left scheduled against a terminated engine.
  StopLagTimer();
  for (UINT_PTR id : {kProgrammeEndTimer, kDriverResetTimer, kChannelTimer, kStatusTimer, kDiskSpaceTimer})
    StopTimer(id);
  if (m_pEngine) m_pEngine->Term();
  CVideoViewBase::OnDestroy();
}

// --- timers -------------------------------------------------------------------------------------

UINT_PTR* CVideoViewTV::KeptTimer(UINT_PTR id) {
  switch (id) {
    case kStatusTimer: return &m_StatusTimer;
    case kLagTimer: return &m_LagTimer;
    case kProgrammeEndTimer: return &m_ProgrammeEndTimer;
    case kChannelTimer: return &m_ChannelTimer;
    case kDriverResetTimer: return &m_DriverResetTimer;
    case kDiskSpaceTimer: return &m_DiskSpaceTimer;
    default: return nullptr;
  }
}

UINT_PTR CVideoViewTV::TimerOf(UINT_PTR id) const {
  const UINT_PTR* kept = const_cast<CVideoViewTV*>(this)->KeptTimer(id);
  return kept ? *kept : 0;
}

// Starting a running timer leaves it as it is, with its old interval; to restart the wait, call
// StopTimer first, as OnChannelNotice does. If SetTimer fails it returns 0, so the timer still
// counts as stopped and a later start can try again.
void CVideoViewTV::StartTimer(UINT_PTR id, UINT ms) {
  UINT_PTR* kept = KeptTimer(id);
  if (!kept || *kept != 0 || !m_hWnd) return;
  *kept = SetTimer(id, ms);
}

// The stored value is cleared even when the window is already gone, so the member does not keep
// claiming that a timer runs.
void CVideoViewTV::StopTimer(UINT_PTR id) {
  UINT_PTR* kept = KeptTimer(id);
  if (!kept || *kept == 0) return;
  if (m_hWnd) KillTimer(id);
  *kept = 0;
}

void CVideoViewTV::StopLagTimer() {
  StopTimer(kLagTimer);
  // The lag text is refreshed by the timer being stopped, so it is removed as well; otherwise an
  // outdated value would stay on the pane.
  if (!m_LagText.empty()) {
    m_LagText.clear();
    InvalidateLag();
  }
}

void CVideoViewTV::OnTimer(UINT_PTR id) {
  // A handler that pumps messages can let another tick in. That tick is dropped rather than
  // nested, though the base class still receives it. Window timers repeat, so a dropped one-shot
  // tick comes round again, because its handler had no chance to stop it.
  if (!m_InTimer) {
    m_InTimer = true;
    switch (id) {
      case kStatusTimer: OnStatusTick(); break;
      case kLagTimer: OnLagTick(); break;
      case kProgrammeEndTimer: OnProgrammeEndTick(); break;
      case kChannelTimer: OnChannelTick(); break;
      case kDriverResetTimer: OnDriverResetTick(); break;
      case kDiskSpaceTimer: OnDiskSpaceTick(); break;
      default: break;
    }
    m_InTimer = false;
  }
  CVideoViewBase::OnTimer(id);
}

void CVideoViewTV::OnStatusTick() {
  // The nonzero flag makes UpdateState skip its engine queries, so this regular refresh works from
  // the state stored by the last full update.
  UpdateButtons(1);
  OnVolumeKey();
  if (!m_pEngine) return;
  StopStrayDvdGraph();
  // After a channel change the picture is started again if it has stopped, but not during a
  // recording. m_ChannelChanged is set by OnChannelNotice and stays set until this branch has run,
  // so the restart may come several ticks later.
  if (m_ChannelChanged && !m_Recording && (m_PlayState == tv::kStateUnknown || m_PlayState == tv::kStateStopped)) {
    Display(kNoSignal, 3, 3);
    Play();
    m_ChannelChanged = 0;
  }
  // Counts status ticks down before the saved speed is put back: with a countdown of 3, three
  // ticks only decrement it and the fourth restores the speed.
  if (m_DisplayChangeCountdown > 0) {
    --m_DisplayChangeCountdown;
  } else if (m_SpeedForced) {
    m_SpeedForced = 0;
    // Speed indexes run from 1 to 3 and the array from 0, so index 2 reads m_Speeds[1]. The clamp
    // keeps a bad saved index inside the array.
    const double saved = m_Speeds[std::clamp(m_SavedSpeedIndex, 1, 3) - 1];
    if (m_pEngine->TV_GetSpeed() != saved) {
      m_pEngine->TV_SetSpeed(saved);
      m_pEngine->DisplayClear(2);
      m_SpeedIndex = m_SavedSpeedIndex;
      UpdateButtons(0);
    }
  }
}

// Works as a one-shot that follows a channel change: it catches up with the live end if playback
// lags, shows the channel text and then stops its own timer.
void CVideoViewTV::OnChannelTick() {
  const int tuner = m_ViewKind == 2 ? 2 : 1;
  if (m_pEngine && m_PlayState != tv::kStateRecordingOnly && Services().SlotState(tuner) != 5 && !m_Recording) {
    double start = 0, end = 0, current = 0;
    m_pEngine->TV_GetPositionAll(&start, &end, &current);
    // The lag is the distance from the playing position to the end of the buffer. With end 100 and
    // current 92 it is 8, so playback jumps to 100; with current 97 it is 3 and nothing moves.
    const double lag = end - current;
    if (lag > 0) {
      // The first positive lag after phase 3 has started the picture is let through whatever its
      // size, and using the exemption clears it.
      if (m_SkipFirstLagCorrection) {
        m_SkipFirstLagCorrection = 0;
      } else if (lag > 5) {
        m_pEngine->TV_SetPosition(end);
        if (m_PlayState != tv::kStatePlaying) Play();
      }
    }
  }
  if (!m_Recording && m_pEngine) Display(tv::ChannelDisplayText(m_ShownChannel).c_str(), 1, 5);
  UpdateFrontPanel();
  StopTimer(kChannelTimer);
}

void CVideoViewTV::OnDriverResetTick() {
  // One attempt per schedule: the timer is stopped below even when TV_IsResetDriver still reports
  // nonzero and nothing was done.
  if (m_pEngine && !m_pEngine->TV_IsResetDriver()) {
    if (m_pEngine->IsWTunerCtrl()) {
      m_pEngine->TV_End();
      m_pEngine->TV_Begin(0);
    }
    // Playback is left alone while a modal dialog is open, or if the pane is already in some state
    // other than unknown or stopped.
    if (!Services().IsModalOpen() && (m_PlayState == tv::kStateUnknown || m_PlayState == tv::kStateStopped)) Play();
  }
  StopTimer(kDriverResetTimer);
}

int CVideoViewTV::ResetDriverNow() { return m_pEngine ? m_pEngine->TV_ResetDriver() : 0; }

void CVideoViewTV::ResetDriver() { ResetDriverNow(); }

void CVideoViewTV::ScheduleDriverReset(int ms) {
  // A negative delay becomes 0. While a reset is already pending StartTimer ignores the call, so
  // the first delay stands.
  if (m_InUse) StartTimer(kDriverResetTimer, UINT(std::max(ms, 0)));
}

// --- engine notices --------------------------------------------------------------------------------

void CVideoViewTV::Display(const char* text, int slot, int seconds) {
  if (m_pEngine) m_pEngine->DisplayString(plat::Utf8ToCp932(text).c_str(), slot, seconds);
}

// Collects the notice and the recording flags, lets ReactToPlayState choose, and then carries out
// the chosen steps in a fixed order. The choice is made once, so changes that RecordNow, Play or
// StopRecording make to the members do not alter the remaining steps.
LRESULT CVideoViewTV::OnPlayStateNotice(WPARAM wp, LPARAM lp) {
  Display("              ", 2, 1);
  if (m_pEngine) m_pEngine->TV_DispPlayStatus();
  m_LastScrollCode = kNoScrollCode;
  tv::PlayStateFacts facts;
  facts.code = wp;
  facts.detail = lp;
  facts.recording = m_Recording != 0;
  facts.dvdRecording = m_RecordingToDvd != 0;
  facts.restartTimers = m_RestartTimers != 0;
  const tv::PlayStateReaction r = tv::ReactToPlayState(facts);
  if (r.continueRecording) {
    // Set before the call so that RecordNow runs with the flag already in place.
    m_Continuing = 1;
    RecordNow();
  }
  if (r.play) Play();
  if (r.stopRecording) StopRecording();
  if (r.restartTimers) {
    // Cleared here so that the restart happens once per request; StartTimer does nothing for a
    // timer that is still running.
    m_RestartTimers = 0;
    StartTimer(kStatusTimer, kStatusMs);
    StartTimer(kLagTimer, kLagMs);
  }
  if (r.giveFileName && m_pEngine && !m_pEngine->TV_GetRecordFileName()) GiveRecordFileName();
  if (r.noSignal) Display(kNoSignal, 3, 3);
  if (!r.text.empty()) Display(r.text.c_str(), 2, r.seconds);
  if (r.updateButtons) UpdateButtons(0);
  return 1;
}

LRESULT CVideoViewTV::OnGraphNotice(WPARAM, LPARAM) {
  if (m_pEngine) m_pEngine->TvcEvent_GraphNotify();
  return 1;
}

LRESULT CVideoViewTV::OnSpeedNotice(WPARAM wp, LPARAM) {
  // The message carries the address of a double, not the speed itself, so that double must still
  // exist when the message is handled.
  if (m_pEngine && wp) m_pEngine->TV_CallBackPlaySpeed(*reinterpret_cast<const double*>(wp));
  UpdateState(false);
  return 1;
}

LRESULT CVideoViewTV::OnChannelNotice(WPARAM wp, LPARAM) {
  const ChannelCode code = GetChannelNumber();
  ShowChannel(code);
  // Codes of 0x10000 and above are shown but not remembered, so m_LastTunerChannel keeps the last
  // value below that limit.
  if (code < 0x10000) m_LastTunerChannel = int(code);
  m_ChannelChanged = 1;
  if (m_ChannelTimer) {
    if (m_pEngine) m_pEngine->DisplayClear(1);
    // The timer has to be stopped first, since StartTimer would otherwise keep the old wait. With
    // several quick channel changes the tick then follows the last one.
    StopTimer(kChannelTimer);
  }
  // A delay of 0 does not run the handler at once: the tick still arrives through the message
  // loop, after this notice has returned.
  StartTimer(kChannelTimer, m_PlayState == tv::kStatePreview ? kChannelPreviewMs : 0);
  const bool input = wp == 4 || wp == 5;
  // The line is muted unless the engine already reports preview, and also when there is no engine.
  // For a tuner channel UpdateState lifts the mute once preview begins.
  SetSourceLine(input, !(m_pEngine && m_pEngine->TV_GetStatus() == kStatusPreview));
  return 1;
}

LRESULT CVideoViewTV::OnChannelTextNotice(WPARAM, LPARAM) {
  if (m_pEngine) ShowChannel(GetChannelNumber());
  return 1;
}

LRESULT CVideoViewTV::OnStopRequest(WPARAM, LPARAM) {
  // m_Recording is cleared right after the stop, so UpdateState does not see a recording that
  // ended by itself and call Stop a second time.
  if (m_pEngine && m_Recording) {
    Stop(0);
    m_Recording = 0;
  }
  return 1;
}

LRESULT CVideoViewTV::OnIgnoredNotice(WPARAM, LPARAM) { return 1; }

// Mute and recording selection go to the same mixer line, so the sound being recorded follows the
// chosen source.
void CVideoViewTV::SetSourceLine(bool inputSource, bool mute) {
  const std::string& line = inputSource ? m_LineVideo : m_LineTv;
  SetMixerLineMute(line.c_str(), mute ? 1 : 0);
  SelectRecordingLine(line.c_str());
}

// --- state and buttons --------------------------------------------------------------------------------

ChannelCode CVideoViewTV::GetChannelNumber() const {
  if (!m_pEngine) return 0;
  const DWORD engine = m_pEngine->TV_GetChannel();
  if (tv::IsInputCode(int(engine))) return engine;
  const chtable::CChannelTable* channels = Services().Channels();
  return channels ? ChannelCode(channels->NumberFromEngineChannel(int(engine))) : 0;
}

// Brings the stored state in line with the engine, or with skipEngine set only applies the rules
// that follow from it. If the engine cannot report its mode the state becomes unknown and the
// rest, including the channel report, is skipped.
void CVideoViewTV::UpdateState(bool skipEngine) {
  if (!skipEngine && m_pEngine) {
    int mode = 0;
    if (m_pEngine->TV_GetVCRMode(&mode) != 0) {
      m_PlayState = tv::kStateUnknown;
      return;
    }
    const int tvStatus = m_pEngine->TV_GetStatus();
    // Detects the step into preview, so it must run while m_PlayState still holds the previous
    // state. It lifts the line mute that OnChannelNotice applied while the picture was not yet
    // running.
    if (m_PlayState != tv::kStatePreview && tvStatus == kStatusPreview && !tv::IsInputCode(int(GetChannelNumber())))
      SetSourceLine(false, false);
    const bool recording = mode == kVcrModeRecording;
    // The engine has left recording mode although the pane still counts a started recording, so
    // Stop does the clean-up before the flag is overwritten. Without m_RecordingStarted, a
    // recording that is only being set up would be stopped here.
    if (m_Recording && !recording && m_RecordingStarted) Stop(0);
    m_Recording = recording;
    tv::StateInput in;
    in.mode = mode;
    // Which status counts depends on the mode: the TV status, the file status or the mode value
    // itself.
    switch (tv::StatusSourceOf(mode)) {
      case tv::StatusSource::kTv: in.status = tvStatus; break;
      case tv::StatusSource::kFile: in.status = m_pEngine->FILE_GetStatus(); break;
      case tv::StatusSource::kMode: in.status = mode; break;
    }
    in.state = m_PlayState;
    in.speedIndex = m_SpeedIndex;
    in.speed2 = m_Speeds[1];
    in.speed3 = m_Speeds[2];
    // The speed is read only if the status amounts to playing; otherwise in.speed keeps its
    // default.
    if (tv::StateFromStatus(in.status, m_PlayState) == tv::kStatePlaying) in.speed = m_pEngine->TV_GetSpeed();
    const tv::StateOutcome out = tv::DecideState(in);
    m_PlayState = out.state;
    m_SpeedIndex = out.speedIndex;
    if (out.backToNormal) m_BackToNormal = 1;
  }
  // A recording pane that is not in use must stay silent and, outside DVD record mode, paused.
  // This is enforced on each update, so a caller that wants to play has to set m_InUse first.
  if (m_Recording && !m_InUse) {
    if (!m_Mute) ToggleMute();
    if (!m_DvdRecordMode && m_PlayState != tv::kStatePaused) Pause();
  }
  Services().RefreshChannelListTitles();
  const int channel = int(GetChannelNumber());
  // The source highlight is refreshed only when the number changes. SetInUse resets the remembered
  // number to 0 to force a new report for a nonzero channel.
  if (channel != m_LastReportedChannel) {
    Services().HighlightCurrentSource();
    m_LastReportedChannel = channel;
  }
}

void CVideoViewTV::DisableControls() {
  tv::ButtonFacts facts;  // state 0: everything off
  facts.active = m_Active != 0;
  const tv::ButtonMatrix m = tv::DecideButtons(facts);
  m_TvControls->Apply(kVoiceCommand, m.voice);
  // With the default facts the play entry stands for all ten of these buttons. Eject is left out
  // because UpdateControls has already set it before calling here.
  for (UINT id : {kPlayCommand, kSpeed1Command, kSpeed2Command, kSpeed3Command, kStopCommand, kRecordCommand,
                  kFastForwardCommand, kRewindCommand, kChannelUpCommand, kChannelDownCommand})
    m_TvControls->Apply(id, m.play);
  m_TvControls->Apply(kSeekBar, m.seekBar);
  m_TvControls->Apply(kSeekEarlierCommand, m.seekEarlier);
  m_TvControls->Apply(kSeekLaterCommand, m.seekLater);
  if (!m_LagText.empty()) {
    m_LagText.clear();
    InvalidateLag();
  }
}

int CVideoViewTV::RecordButtonMode() const {
  auto* b = dynamic_cast<CBButtonEx2*>(m_TvControls->Button(kRecordCommand));
  return b ? b->m_Mode : 0;
}

CWnd* CVideoViewTV::GetControl(UINT id) const { return m_TvControls->Control(id); }

void CVideoViewTV::UpdateButtons(int flag) {
  // The refresh can lead back here through the engine and mute calls in UpdateState; such a nested
  // call returns at once.
  if (m_InButtons) return;
  const HWND focus = ::GetFocus();
  UpdateControls(flag);
  KeepFocus(focus);
}

// A control that is disabled or hidden while it has the focus drops it, and the remote's keys
// then reach no window: the focus goes to play, or to the pane.
void CVideoViewTV::KeepFocus(HWND before) {
  // Only a direct child of this pane is looked after; if the focus was elsewhere, this code must
  // not pull it in.
  if (!before || !m_hWnd || ::GetParent(before) != m_hWnd) return;
  const HWND now = ::GetFocus();
  if (now && now != before) return;  // moved on purpose
  if (now && ::IsWindowEnabled(now) && ::IsWindowVisible(now)) return;
  CWnd* play = m_TvControls->Button(kPlayCommand);
  if (play && play->m_hWnd && ::IsWindowEnabled(play->m_hWnd) && ::IsWindowVisible(play->m_hWnd))
    play->SetFocus();
  else
    SetFocus();
}

void CVideoViewTV::UpdateControls(int flag) {
  m_InButtons = true;
  const int before = m_PlayState;
  CVideoViewBase::UpdateButtons(flag);
  UpdateState(flag != 0);
  m_InButtons = false;
  if (m_pContainer && m_pContainer->IsMiniPlayerOpen()) m_pContainer->UpdateMiniPlayerButtons();
  UpdateFrontPanel();
  // The video window is repainted only if the refresh changed the state and the pane is in use.
  if (before != m_PlayState && m_InUse && m_pVideo) m_pVideo->Invalidate(FALSE);
  // Without a seek bar the controls have not been created, so only the state and the front panel
  // are refreshed.
  if (!m_TvControls->seekBar) return;

  tv::ControlState eject;
  // Eject needs a system with VR support, no tuner recording to DVD, the registry switch set and a
  // medium that can be finalized. It does not depend on the play state, so it is applied before
  // the unknown state returns early.
  eject.enabled = settings::IsVrSupported() && !Services().AnyTunerRecordsToDvd() &&
                  settings::GetRegDword(settings::kMachineKey, nullptr, "m_RecVrRec", 0) != 0 &&
                  Services().IsFinalizeMedium();
  m_TvControls->Apply(kEjectCommand, eject);
  if (m_PlayState == tv::kStateUnknown) {
    DisableControls();
    return;
  }
  tv::ButtonFacts facts;
  facts.state = m_PlayState;
  facts.timeShift = m_TimeShift != 0;
  facts.recording = m_Recording != 0;
  facts.dvdRecordMode = m_DvdRecordMode != 0;
  facts.active = m_Active != 0;
  facts.atLiveEdge = m_AtLiveEdge != 0;
  facts.atBufferStart = m_AtBufferStart != 0;
  facts.speedIndex = m_SpeedIndex;
  const tv::ButtonMatrix m = tv::DecideButtons(facts);
  TvControls& c = *m_TvControls;
  c.Apply(kChannelUpCommand, m.channelUp);
  c.Apply(kChannelDownCommand, m.channelDown);
  c.Apply(kVoiceCommand, m.voice);
  c.Apply(kPlayCommand, m.play);
  c.Apply(kStopCommand, m.stop);
  c.Apply(kRecordCommand, m.record);
  c.Apply(kFastForwardCommand, m.fastForward);
  c.Apply(kRewindCommand, m.rewind);
  c.Apply(kSeekBar, m.seekBar);
  c.Apply(kSeekEarlierCommand, m.seekEarlier);
  c.Apply(kSeekLaterCommand, m.seekLater);
  for (int i = 0; i < 3; ++i) {
    c.Apply(kSpeed1Command + i, m.speed[i]);
    c.Press(kSpeed1Command + i, m.speed[i].pressed);
  }
  c.SetMode(kRecordCommand, m_RecordEndMode);
  // The stored voice mode runs from 1 to 3 and the button's from 0 to 2, so 3 becomes 2; the clamp
  // guards against a value outside that range.
  c.SetMode(kVoiceCommand, std::clamp(m_VoiceMode, 1, 3) - 1);
  c.Press(kPlayCommand, m.play.pressed);
  c.Press(kFastForwardCommand, m.fastForward.pressed);
  c.Press(kRewindCommand, m.rewind.pressed);
  if (m.clearTexts && m_pEngine) m_pEngine->DisplayClear();
  // UpdateState asks for this when playback falls back to normal speed. If a speed button has the
  // focus, it moves to the button of the speed now in force; focus held elsewhere is left alone.
  if (m_BackToNormal) {
    m_BackToNormal = 0;
    HWND focus = ::GetFocus();
    for (UINT id : {kSpeed1Command, kSpeed2Command, kSpeed3Command}) {
      CWnd* b = c.Button(id);
      if (b && b->m_hWnd == focus) {
        if (CWnd* target = c.Button(kSpeed1Command + UINT(std::clamp(m_SpeedIndex, 1, 3) - 1))) target->SetFocus();
        break;
      }
    }
  }
}

void CVideoViewTV::UpdateFrontPanel() {
  CVideoViewBase::UpdateFrontPanel();
  const tv::FrontPanelWords w = tv::DecideFrontPanel(m_PlayState, m_Recording != 0, m_ShownChannel, m_SpeedIndex);
  m_FrontPanel.kind = w.kind;
  // A null third word means no change, so the text already on the panel stays, whereas kind and
  // fourth are replaced each time.
  if (w.third) m_FrontPanel.third = w.third;
  m_FrontPanel.fourth = w.fourth;
  if (w.zeroPosition) m_FrontPanel.position = 0;
  SendFrontPanel();
}

// --- mode change, use, session ------------------------------------------------------------------------

void CVideoViewTV::ShowVideoIfActive(bool show) {
  if (!m_Active || !m_pVideo || !m_pVideo->m_hWnd) return;
  // Showing is skipped if the window is already visible or the container wants the video hidden.
  // Hiding has no such exceptions beyond the checks above.
  if (show && ::IsWindowVisible(m_pVideo->m_hWnd)) return;
  if (m_pContainer && show && m_pContainer->IsVideoHidden()) return;
  ::ShowWindow(m_pVideo->m_hWnd, show ? SW_SHOWNA : SW_HIDE);
}

void CVideoViewTV::SyncStoredMute() {
  // The stored value and m_Mute are compared as truth values, since ToggleMute can only flip the
  // state and must run just when the two differ.
  const int stored = Services().StoredMute(m_ViewKind != 2);
  if ((stored != 0) != (m_Mute != 0)) ToggleMute();
}

// One step of a mode change: 1 leaves the pane, 2 opens the session, 3 starts the picture, and 4
// and 0 finish the list page, cursor, focus and video parent. SetInUse runs 2, 3, 4, 0 to enter
// and 1 to leave.
void CVideoViewTV::OnModeChange(int phase) {
  switch (phase) {
    case 0:
      SetFocus();
      if (m_pVideo && !IsFullScreen()) ::SetParent(m_pVideo->m_hWnd, m_hWnd);
      break;
    case 1:
      PlaceVideoInPane();
      // A recording keeps its session and timers when the pane is left; outside DVD record mode
      // the picture is merely paused, and phase 3 plays it again.
      if (m_Recording) {
        if (!m_DvdRecordMode) {
          UpdateState(false);
          if (m_PlayState != tv::kStatePaused) Pause();
        }
        break;
      }
      StopLagTimer();
      for (UINT_PTR id : {kProgrammeEndTimer, kChannelTimer, kDiskSpaceTimer, kStatusTimer}) StopTimer(id);
      MTLCDD_ShowIdle();
      ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
      DisableControls();
      ShowVideoIfActive(false);
      if (m_pEngine) {
        m_pEngine->TV_SetMute(1);
        m_pEngine->TV_Stop();
        // The medium is finalized only when this pane's tuner is the recording one, and after
        // TV_Stop but before the session ends.
        if (Services().RecordingTuner() == m_ViewKind && Services().IsFinalizeMedium())
          Services().Finalize(TRUE);
        m_pEngine->TV_End();
      }
      SetOverlayMode(0);
      break;
    case 2:
      if (m_Recording) break;
      Services().RestoreWaveVolume();
      // The settings are applied before TV_Begin, so the session opens with them already in place.
      ApplySettings();
      if (m_pEngine) m_pEngine->TV_Begin(0);
      ShowChannel(GetChannelNumber());
      Services().CloseEpgClientWindow();
      StartTimer(kStatusTimer, kStatusMs);
      if (m_pEngine) m_pEngine->DisplayClear();
      break;
    case 3:
      Services().RebuildChannelListPage();
      if (m_Recording) {
        SyncStoredMute();
        if (!m_DvdRecordMode) {
          UpdateState(false);
          if (m_PlayState != tv::kStatePlaying) Play();
        }
        ShowVideoIfActive(true);
        break;
      }
      StartTimer(kLagTimer, kLagMs);
      // A picture that is already running needs only its mute state matched. Otherwise a channel
      // is tuned if there is none, the live picture is started, and the mute set on leaving is
      // lifted after that.
      if (m_pEngine && m_pEngine->TV_IsWatchingTV()) {
        SyncStoredMute();
      } else if (m_pEngine) {
        if (GetChannelNumber() == 0) TuneStartChannel();
        StartLivePicture(LiveStart::kModeChange);
        if (!Services().StoredMute(m_ViewKind != 2)) m_pEngine->TV_SetMute(0);
        SetPreviewMode(0);
        if (m_pEngine->TV_GetVoiceMode() != m_VoiceMode) m_pEngine->TV_SetVoiceMode(m_VoiceMode);
        ShowChannel(GetChannelNumber());
        m_SkipFirstLagCorrection = 1;
      }
      ShowVideoIfActive(true);
      UpdateButtons(0);
      break;
    case 4:
      Services().ShowListPageForMode();
      ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
      break;
    default: break;  // the container clears its pending step
  }
}

// The engine keeps the channel it was last tuned to; a fresh one (nothing tuned yet) starts on
// the table's current channel, else its first.
void CVideoViewTV::TuneStartChannel() {
  const chtable::CChannelTable* channels = Services().Channels();
  if (!channels || channels->GetCount() == 0) return;
  // Number 0 means nothing chosen. If the current number has no key in the table, the loop takes
  // the first entry with a key of 0 or more: with entries 1 (key -1), 3 (key 0) and 4 (key 1),
  // channel 3 is tuned.
  int number = channels->KeyFromNumber(channels->currentNumber) >= 0 ? channels->currentNumber : 0;
  for (const chtable::ChannelTableEntry& e : channels->Entries())
    if (number == 0 && e.key >= 0) number = e.number;
  if (number) SelectChannel(ChannelCode(number));
}

void CVideoViewTV::SetInUse(bool on) {
  const int was = m_InUse;
  // Set before anything below, because UpdateState mutes and pauses a recording pane that is not
  // in use, which would undo the Play that follows.
  m_InUse = on;
  m_LastReportedChannel = 0;
  // While the container has a mode change step pending, only the flag and the remembered channel
  // are updated; running the phases here as well would do them twice.
  if (m_pContainer && m_pContainer->PendingStep() != 0) return;
  if (on) {
    if (was) {
      SyncStoredMute();
      if (!m_DvdRecordMode) {
        UpdateState(false);
        if (m_PlayState != tv::kStatePlaying) Play();
      }
      ShowVideoIfActive(true);
      UpdateButtons(0);
      if (!m_Blank) PlaceVideoInPane();
    } else {
      if (m_pEngine) m_pEngine->TV_SetMute(1);
      // Phase 0 comes last, so the focus and the video's parent are settled after the picture has
      // been started.
      for (int phase : {2, 3, 4, 0}) OnModeChange(phase);
    }
    if (m_pVideo && m_pVideo->m_hWnd) ::ShowWindow(m_pVideo->m_hWnd, SW_SHOWNA);
    return;
  }
  if (m_Recording) {
    if (!m_Mute) ToggleMute();
    if (!m_DvdRecordMode && m_PlayState != tv::kStatePaused) Pause();
  } else if (was) {
    OnModeChange(1);
  }
}

void CVideoViewTV::OnSessionChange(int code) {
  if (!m_pEngine) return;
  // Code 7 halts the picture: a plain session is stopped, while a recording is only paused so that
  // it is kept. Codes 1 and 8 resume, 8 only for the console session, and other codes do nothing.
  if (code == 7) {
    if (!m_Recording) m_pEngine->TV_Stop();
    else if (m_PlayState != tv::kStatePaused) Pause();
    return;
  }
  if (code != 1 && code != 8) return;
  if (code == 8 && !Services().IsConsoleSession()) return;
  if (m_Recording) {
    m_pEngine->ReconnectVideoRenderer();
    Play();
  } else {
    StartLivePicture(LiveStart::kSession);
  }
}

// --- blank screen -----------------------------------------------------------------------------------

void CVideoViewTV::ToggleBlankScreen(int withSound) {
  // Turning the blank screen off needs both the flag and a back window that is still full screen.
  // If full screen was left some other way, the call blanks the screen again instead.
  if (m_pBack && m_pBack->IsFullScreen() && m_Blank) {
    if (m_Mute && withSound) ToggleMute();
    PlaceVideoInPane();
    m_Blank = 0;
    return;
  }
  if (!m_Mute && withSound) ToggleMute();
  if (!m_pBack) return;
  m_pBack->SetFullScreen(TRUE);
  m_Blank = 1;
  if (!m_pVideo || !m_pVideo->m_hWnd) return;
  // As a child the back window would be clipped to its parent, so it is moved under the desktop
  // and made a popup before it is sized to the primary screen and put on top.
  HWND back = m_pBack->m_hWnd;
  ::SetParent(back, ::GetDesktopWindow());
  m_pBack->ModifyStyle(WS_CHILD, WS_POPUP);
  ::SetActiveWindow(m_pVideo->m_hWnd);
  ::SetWindowPos(back, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                 SWP_SHOWWINDOW);
}

int CVideoViewTV::IsBlankScreenEnabled() {
  return settings::GetRegDword(nullptr, settings::kSection, "m_SilentRec", 0) != 0;
}

int CVideoViewTV::IsReservedRecording() {
  // True when this pane's tuner slot is in any nonzero state and the blank screen setting is on.
  return Services().SlotState(m_ViewKind == 2 ? 2 : 1) != 0 && IsBlankScreenEnabled();
}

void CVideoViewTV::EnsureMuted() {
  if (!m_Mute) ToggleMute();
}

void CVideoViewTV::FocusBackPane() {
  if (m_pBack && m_pBack->m_hWnd) m_pBack->SetFocus();
}

// --- layout and drawing -----------------------------------------------------------------------------

void CVideoViewTV::LayoutControls(int cx, int cy) {
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  RECT picture{0, 0, cx, cy};
  GetVideoRect(&picture, 1);
  const tv::TvPaneLayout l = tv::LayoutTvPane(cx, cy, big, picture);
  // Moves a button without resizing it, changing its stacking order or activating it; an id
  // without a button is skipped.
  auto place = [this](UINT id, POINT p) {
    if (CWnd* b = m_TvControls->Button(id))
      ::SetWindowPos(b->m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(kRewindCommand, l.rewind);
  place(kPlayCommand, l.play);
  for (int i = 0; i < 3; ++i) place(kSpeed1Command + i, l.speed[i]);
  place(kFastForwardCommand, l.fastForward);
  place(kStopCommand, l.stop);
  place(kRecordCommand, l.record);
  place(kEjectCommand, l.eject);
  place(kVoiceCommand, l.voice);
  place(kChannelUpCommand, l.channelUp);
  place(kChannelDownCommand, l.channelDown);
  m_ChannelRect = l.channelNumber;
  m_LagRect = l.lag;
  if (m_pContainer && m_pContainer->HasMainView()) {
    place(kSeekEarlierCommand, l.seekEarlier);
    place(kSeekLaterCommand, l.seekLater);
    if (m_TvControls->seekBar && m_TvControls->seekBar->m_hWnd)
      ::SetWindowPos(m_TvControls->seekBar->m_hWnd, nullptr, l.seekBar.left, l.seekBar.top,
                     std::max<LONG>(0, l.seekBar.right - l.seekBar.left), l.seekBar.bottom - l.seekBar.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CVideoViewTV::OnSize(UINT type, int cx, int cy) {
  CVideoViewBase::OnSize(type, cx, cy);
  LayoutControls(cx, cy);
  if (m_pEngine) m_pEngine->DisplayClear();
  Invalidate();
}

void CVideoViewTV::InvalidateLag() {
  if (m_hWnd) InvalidateRect(&m_LagRect, FALSE);
}

void CVideoViewTV::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // Straight into the paint DC: the window layer draws into the top-level window's own
  // backing and shows it only once the paints are done, so the pieces drawn over each other
  // never flicker, and a view-sized bitmap per paint (2.6 MB at 1280x1024) is saved.
  DrawPane(dc);
}

// Draws from back to front: the frame, the video area, the channel bitmap with its number, the
// speed bitmap and the lag text. The layout is computed from the same inputs as in LayoutControls,
// so the bitmaps line up with the buttons.
void CVideoViewTV::DrawPane(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  DrawFrame(dc, client);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  const bool big = m_pContainer && m_pContainer->IsBigVideo();
  RECT picture = client;
  GetVideoRect(&picture, 1);
  const tv::TvPaneLayout l = tv::LayoutTvPane(client.Width(), client.Height(), big, picture);

  // The black video area with its four corners.
  const RECT& area = l.videoArea;
  if (area.right > area.left && area.bottom > area.top) {
    video::DrawVideoArea(dc, &mem, m_TvFrame, area);
  }

  // The channel number over its bitmap.
  Blit(dc, &mem, m_ChBack, m_ChannelRect.left, m_ChannelRect.top);
  const chtable::CChannelTable* channels = Services().Channels();
  if (channels && channels->GetCount() > 0 && !tv::IsInputCode(int(m_ShownChannel)) && m_ShownChannel != 0) {
    char text[16];
    // At least two digits are shown, so channel 5 reads 05. The low 16 bits give at most 65535,
    // which fits the buffer easily.
    std::snprintf(text, sizeof text, "%02d", int(m_ShownChannel & 0xFFFF));
    CSelectGuard font(*dc, m_ChannelFont.GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_VideoTextColour);
    RECT r = m_ChannelRect;
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  Blit(dc, &mem, m_SpeedBack, l.speedBack.x, l.speedBack.y);

  if (!m_LagText.empty()) {
    CSelectGuard font(*dc, m_LagFont.GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    RECT r = m_LagRect;
    dc->DrawText(m_LagText, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
}

BOOL CVideoViewTV::PreTranslateMessage(MSG* msg) {
  if (m_TvControls->tips && m_TvControls->tips->m_hWnd) m_TvControls->tips->RelayEvent(msg);
  return CVideoViewBase::PreTranslateMessage(msg);
}

void CVideoViewTV::OnHScroll(UINT code, UINT, CWnd* bar) {
  // Scroll messages from any other bar are ignored. The position argument is dropped, and
  // OnSeekBarScroll receives only the scroll code.
  if (bar && m_TvControls->seekBar && bar->m_hWnd == m_TvControls->seekBar->m_hWnd) OnSeekBarScroll(int(code));
}

// --- commands ---------------------------------------------------------------------------------------

void CVideoViewTV::OnVoiceButton() {
  NextVoiceMode();
  // The registry holds the mode counted from 0, so mode 1 is saved as 0; whatever reads the value
  // has to add 1 again.
  settings::WriteUserDword(settings::kSection, "m_VoiceMode", DWORD(m_VoiceMode - 1));
}

void CVideoViewTV::OnTuner1Button() {
  if (m_ViewKind != 1) Services().SwitchTuner(1);
}

void CVideoViewTV::OnTuner2Button() {
  if (m_ViewKind != 2) Services().SwitchTuner(2);
}

// --- thin engine wrappers -------------------------------------------------------------------------------

int CVideoViewTV::TV_CaptureStillImage(HANDLE* dib, DWORD* size) {
  // Without an engine the result is 0 and the caller's dib and size are left untouched, so callers
  // should check the result first.
  return m_pEngine ? m_pEngine->TV_CaptureStillImage(dib, size) : 0;
}
void CVideoViewTV::TV_Pellatune(int key) {
  if (m_pEngine) m_pEngine->TV_Pellatune(key);
}
void CVideoViewTV::TV_FreeDibHandle(HANDLE dib) {
  if (m_pEngine) m_pEngine->TV_FreeDibHandle(dib);
}
int CVideoViewTV::TV_GetStatus() { return m_pEngine ? m_pEngine->TV_GetStatus() : 0; }
int CVideoViewTV::TV_IsResetDriver() { return m_pEngine ? m_pEngine->TV_IsResetDriver() : 0; }
int CVideoViewTV::IsWTunerCtrl() { return m_pEngine ? m_pEngine->IsWTunerCtrl() : 0; }
void CVideoViewTV::TV_GetVideoInNum(WORD* composite, WORD* svideo) {
  if (m_pEngine) m_pEngine->TV_GetVideoInNum(composite, svideo);
}
int CVideoViewTV::SetOverlayMode(int mode) {
  // The mode is remembered even when there is no engine to pass it to.
  m_OverlayMode = mode;
  if (m_pEngine) m_pEngine->TV_SetOverlayMode(mode);
  return mode;
}
