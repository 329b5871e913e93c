// Watching and time shift on the TV pane: settings, the live picture's start, transport,
// lag text and seek bar, channels and inputs, voice, mute, preview mode, resolution, picture.
#include <algorithm>
#include <optional>

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/kit/popups/skin_slider_ctrl.h"
#include "app/common/mixer/mixer_lines.h"
#include "app/common/settings/setting_dlg.h"
#include "app/common/settings/settings_readers.h"
#include "app/screens/video/pane/video_base.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/tv/logic/live_start.h"
#include "app/screens/video/tv/logic/time_shift.h"
#include "app/screens/video/tv/logic/tv_channels.h"
#include "app/screens/video/tv/logic/tv_picture.h"
#include "app/screens/video/tv/logic/tv_settings.h"
#include "app/screens/video/tv/tv_rules.h"
#include "app/screens/video/tv/video_view_tv.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/ui/display_modes.h"

namespace tv = video::tv;

namespace {
constexpr const char* kRecordingRefusal =
    "録画中です.\nチャンネル変更はできません.\n録画を停止してから操作してください.";
// The value of MB_ICONEXCLAMATION, handed to ShowMessage as its icon.
constexpr UINT kExclamation = 0x30;
}  // namespace

// --- settings ----------------------------------------------------------------------------------

int CVideoViewTV::ApplySettings() {
  settings::CSettingDlg s;
  // The setting counts voice modes from 0, SetVoiceMode from 1.
  SetVoiceMode(s.m_VoiceMode + 1);
  for (int i = 1; i <= 3; ++i) SetPlaySpeedValue(i, tv::SpeedForIndex(i, s.m_VCRPlaySpeed2, s.m_VCRPlaySpeed3));
  m_SeekBarSec = s.m_VCRSeekBarSec;
  m_BufferMinutes = tv::BufferMinutes(s.m_VCRPlayBufferMin);
  // When BufferMinutes returns another length than the stored one, the result is written back, so
  // the settings and the engine agree. An accepted value causes no write.
  if (m_BufferMinutes != s.m_VCRPlayBufferMin) {
    s.m_VCRPlayBufferMin = m_BufferMinutes;
    s.StoreSettings();
  }
  if (m_pEngine) m_pEngine->TV_SetBufferSizeMins(m_BufferMinutes);
  SetBufferFolder(s.m_VCRPlayBufferDir);
  SetRecordFolder(s.m_VCRRecFileDir);
  return 1;
}

// The VBI file goes with the buffer: into this tuner's buffer folder, so that the two tuners
// never share one and an empty setting does not put it in the current folder.
void CVideoViewTV::SetBufferFolder(std::string path) {
  std::string work;
  // The work folder is looked up only for an empty setting; otherwise `work` stays empty and the
  // given path decides.
  if (path.empty()) settings::GetWorkFolder(work);
  const tv::BufferFolderPaths p = tv::SetBufferFolder(path, work, m_ViewKind == 2 ? 2 : 1);
  // A folder chosen for an empty setting is stored for the next start, if the machine key can be
  // written. What is stored is p.setting, not p.folder, which the engine gets.
  if (path.empty() && settings::IsMachineKeyWritable())
    settings::SetRegString(settings::kMachineKey, "m_VCRPlayBufferDir", p.setting);
  // The engine takes CP932 paths.
  if (m_pEngine) {
    m_pEngine->TV_SetBufferPath(plat::Utf8ToCp932(p.folder).c_str());
    m_pEngine->TV_SetVBIFileName(plat::Utf8ToCp932(p.vbiFile).c_str());
  }
  // Created from the unconverted path, and also when there is no engine.
  plat::fs::CreateDirectories(p.folder);
}

// Works like SetBufferFolder, but takes no tuner number: one folder string is stored, given to the
// engine and created.
void CVideoViewTV::SetRecordFolder(std::string path) {
  std::string work;
  if (path.empty()) settings::GetWorkFolder(work);
  const std::string folder = tv::SetRecordFolder(path, work);
  if (path.empty() && settings::IsMachineKeyWritable())
    settings::SetRegString(settings::kMachineKey, "m_VCRRecFileDir", folder);
  if (m_pEngine) m_pEngine->TV_SetRecordingPath(plat::Utf8ToCp932(folder).c_str());
  plat::fs::CreateDirectories(folder);
}

// --- the live picture ------------------------------------------------------------------------------

bool CVideoViewTV::CanStartLive() const { return Services().IsConsoleSession() && !Services().IsSessionLocked(); }

// Starts the picture in the way tv::ChooseLiveStart picks from the caller, the mini player, two
// settings and the overlay. Without an engine, or when CanStartLive refuses, it returns silently
// and m_TimeShift keeps its value.
void CVideoViewTV::StartLivePicture(LiveStart caller) {
  if (!m_pEngine || !CanStartLive()) return;
  settings::CSettingDlg s;
  // Translates the pane's own caller enum into the one the logic uses; a value not named here
  // counts as kSessionUnlocked.
  const tv::LiveStartCaller who = caller == LiveStart::kPlay             ? tv::LiveStartCaller::kPlay
                                  : caller == LiveStart::kModeChange     ? tv::LiveStartCaller::kModeChange
                                  : caller == LiveStart::kAfterRecording ? tv::LiveStartCaller::kRecordingStopped
                                                                         : tv::LiveStartCaller::kSessionUnlocked;
  const bool mini = m_pContainer && m_pContainer->IsMiniPlayerOpen();
  const tv::LiveStart start =
      tv::ChooseLiveStart(who, mini, s.m_VCRPlayRtTvplay != 0, s.m_VCRPlayTsMinitv != 0, m_OverlayUse != 0);
  // The recording level and sampling rate have to reach the engine before the start call below,
  // when the chosen start asks for them.
  if (start.setLevelsFirst) {
    m_pEngine->TV_SetRecLevel(s.m_RecLevel);
    m_pEngine->TV_SetAudioSamplingRate(s.m_RecAudio);
  }
  switch (start.call) {
    case tv::LiveStart::kStartRTPreview: m_pEngine->TV_StartRT_Preview(); break;
    case tv::LiveStart::kStartPreviewNoTS: m_pEngine->TV_StartPreview_NoTS(); break;
    case tv::LiveStart::kWatchTV: m_pEngine->TV_WatchTV(); break;
  }
  m_TimeShift = start.timeShift;
}

// --- transport ----------------------------------------------------------------------------------------

void CVideoViewTV::Play() {
  // Outside the mini player this is a toggle: Play while playing pauses, and Pause while paused
  // plays. The two can't call each other endlessly, because each hands over only in a state the
  // other does not hand back.
  const bool mini = m_pContainer && m_pContainer->IsMiniPlayerOpen();
  if (!mini && m_PlayState == tv::kStatePlaying) {
    Pause();
    return;
  }
  UpdateState(false);
  if (m_pEngine) {
    // A pane that is stopped or unknown has nothing to resume, so the live picture is started
    // afresh. The other states, apart from playing, resume with TV_Play.
    if ((m_PlayState == tv::kStateUnknown || m_PlayState == tv::kStateStopped) && CanStartLive()) {
      // If TV_IsResetDriver answers no, the engine is ended and begun again, in that order, before
      // the live picture starts.
      if (!m_pEngine->TV_IsResetDriver()) {
        m_pEngine->TV_End();
        m_pEngine->TV_Begin(0);
      }
      StartLivePicture(LiveStart::kPlay);
    } else if (m_PlayState != tv::kStatePlaying) {
      m_pEngine->TV_Play();
      // The chosen speed is sent again after TV_Play. The index runs from 1 to 3 and the array
      // from 0, so index 3 reads m_Speeds[2]; the clamp keeps the access inside the array.
      m_pEngine->TV_SetSpeed(m_Speeds[std::clamp(m_SpeedIndex, 1, 3) - 1]);
    }
  }
  UpdateButtons(0);
}

void CVideoViewTV::Pause() {
  const bool mini = m_pContainer && m_pContainer->IsMiniPlayerOpen();
  if (!mini && m_PlayState == tv::kStatePaused) {
    Play();
    return;
  }
  // Asks the engine's own status rather than m_PlayState, so an engine already paused gets no
  // second TV_Pause.
  if (m_pEngine && m_pEngine->TV_GetStatus() != kStatusPaused) m_pEngine->TV_Pause();
  UpdateButtons(0);
}

void CVideoViewTV::SetSpeedIndex(int index) {
  // Out-of-range values are pulled in: 0 becomes 1 and 7 becomes 3. The index is kept even without
  // an engine, and a later Play uses it.
  m_SpeedIndex = std::clamp(index, 1, 3);
  if (m_pEngine) {
    m_pEngine->TV_SetSpeed(m_Speeds[m_SpeedIndex - 1]);
    m_pEngine->DisplayClear(2);
  }
  UpdateButtons(0);
}

void CVideoViewTV::Stop(int flag) {
  // Holds the flag while Stop runs, for code called from here, and goes back to 0 on the last
  // line.
  m_StopFlag = flag;
  ShowVideoIfActive(false);
  HWND frame = m_pContainer ? m_pContainer->MainFrameWnd() : nullptr;
  // Stops the main frame from drawing during the change. Windows lets only one window be locked at
  // a time, so the unlock with nullptr below must be reached on each path; an early return added
  // in between would leave the frame frozen.
  if (frame) ::LockWindowUpdate(frame);
  m_SpeedIndex = 1;
  if (m_pEngine) m_pEngine->TV_Stop();
  if (m_Recording) {
    // The reservation work comes before StopRecording. A remote booking is reported by its number,
    // 0 meaning none, and a slot in state 5, recording, has its repeating reservation registered
    // again.
    const int tuner = m_ViewKind == 2 ? 2 : 1;
    if (const int number = Services().SlotRemoteNumber(tuner)) Services().NotifyRemoteReservation(number);
    // SlotState takes the tuner as 1 or 2, while this call takes the slot from 0: view kind 2 is
    // slot 1.
    if (Services().SlotState(tuner) == 5) Services().ReRegisterRepeating(m_ViewKind - 1);
    Services().FindNextReservations();
    StopRecording();
  } else if (flag == 0) {
    UpdateButtons(0);
    Play();
  }
  if (frame) ::LockWindowUpdate(nullptr);
  UpdateButtons(0);
  ShowVideoIfActive(true);
  m_StopFlag = 0;
}

void CVideoViewTV::FastForward() {
  if (m_pEngine) m_pEngine->TV_FastForward();
  UpdateButtons(0);
}

void CVideoViewTV::FastRewind() {
  if (m_pEngine) m_pEngine->TV_FastRewind();
  UpdateButtons(0);
}

// --- lag and seek bar ------------------------------------------------------------------------------------

namespace {
// Reads start, end and current in one call, so they belong together. The engine is not tested
// here; callers must do that first.
tv::TvPositions Positions(CAvDeck* engine) {
  tv::TvPositions p;
  engine->TV_GetPositionAll(&p.start, &p.end, &p.current);
  return p;
}
}  // namespace

// Both edge flags and the lag text come from the same position reading, so they can't contradict
// each other within a tick. UpdateSeekBar takes a fresh reading of its own.
void CVideoViewTV::OnLagTick() {
  if (!m_pEngine) return;
  const double speed = m_pEngine->TV_GetSpeed();
  const tv::TvPositions p = Positions(m_pEngine);
  m_AtBufferStart = tv::IsAtBufferStart(p, m_Recording != 0);
  m_AtLiveEdge = tv::IsAtLiveEdge(p);
  const tv::LagDisplay lag = tv::LagText(m_PlayState, speed, m_Recording != 0, p);
  m_FrontPanel.position = lag.panelPosition;
  // Repaints only when the text has changed, which spares the lag area a redraw on each tick.
  if (lag.text != m_LagText) {
    m_LagText = lag.text;
    InvalidateLag();
  }
  UpdateSeekBar();
}

void CVideoViewTV::UpdateSeekBar() {
  CSkinSliderCtrl* bar = static_cast<CSkinSliderCtrl*>(GetControl(kSeekBar));
  if (!bar || !bar->m_hWnd) return;
  int pos = 0;
  // Relies on the numbering of the states: 2 to 5 are playing, paused, fast forward and rewind. In
  // the others the range is left as it was and the thumb goes to 0, or to the nearest end of the
  // range.
  if (m_pEngine && m_PlayState >= tv::kStatePlaying && m_PlayState <= tv::kStateRewind) {
    const tv::SeekBarSetting s =
        tv::UpdateSeekBar(m_PlayState, m_Recording != 0, Positions(m_pEngine), m_BufferMinutes, m_SeekBarSec);
    bar->SetRange(s.minimum, s.maximum, FALSE);
    bar->SetPageSize(s.page);
    pos = s.position;
  }
  // Must follow SetRange, as the limits are read back from the bar.
  pos = std::clamp(pos, bar->GetRangeMin(), bar->GetRangeMax());
  if (pos != bar->GetPos()) {
    bar->SetPos(pos);
    bar->Invalidate(FALSE);
  }
}

// tv::OnSeekBarScroll compares this scroll code with the last one and says which of pause, seek
// and play to do, in that order. The code to remember is stored last, for the next notice.
void CVideoViewTV::OnSeekBarScroll(int code) {
  CSkinSliderCtrl* bar = static_cast<CSkinSliderCtrl*>(GetControl(kSeekBar));
  const tv::ScrollStep step = tv::OnSeekBarScroll(m_LastScrollCode, code);
  if (step.pause) Pause();
  if (step.seek && bar) SeekTo(bar->GetPos(), bar->GetRangeMax(), step.seekCode);
  if (step.play) Play();
  m_LastScrollCode = step.lastCode;
}

// Turns the thumb's place into an engine position. No target means nothing is sent and the bar
// stays as it is; otherwise the bar is refreshed at once instead of waiting for the next lag tick.
void CVideoViewTV::SeekTo(int thumb, int maximum, int code) {
  if (!m_pEngine) return;
  const std::optional<double> target =
      tv::SeekTo(thumb, maximum, code, m_Recording != 0, Positions(m_pEngine), m_BufferMinutes, m_SeekBarSec);
  if (!target) return;
  m_pEngine->TV_SetPosition(*target);
  UpdateSeekBar();
}

// A step by button: the target comes from the current positions and m_SeekBarSec, with no thumb
// involved. No target means no move, and SeekEarlier follows the same pattern.
void CVideoViewTV::SeekLater() {
  if (!m_pEngine) return;
  const std::optional<double> target = tv::SeekLater(m_Recording != 0, Positions(m_pEngine), m_SeekBarSec);
  if (!target) return;
  m_pEngine->TV_SetPosition(*target);
  UpdateSeekBar();
}

void CVideoViewTV::SeekEarlier() {
  if (!m_pEngine) return;
  const std::optional<double> target = tv::SeekEarlier(m_Recording != 0, Positions(m_pEngine), m_SeekBarSec);
  if (!target) return;
  m_pEngine->TV_SetPosition(*target);
  UpdateSeekBar();
}

// --- channels and inputs -----------------------------------------------------------------------------------

int CVideoViewTV::SelectChannel(ChannelCode code) {
  // The refusal sits here so that the number, skip and input selections that come through this
  // method share it. The answer 0 tells the caller that nothing was tuned.
  if (m_Recording) {
    Services().ShowMessage(kRecordingRefusal, kExclamation);
    return 0;
  }
  static const chtable::CChannelTable kNoChannels;
  const chtable::CChannelTable* channels = Services().Channels();
  // A missing table is replaced by an empty one, so that the code is still put to
  // tv::SelectChannel.
  const std::optional<int> key = tv::SelectChannel(int(code), channels ? *channels : kNoChannels);
  // Nothing tuned is a failure: the caller keeps what it showed before.
  if (!key || !m_pEngine) return 0;
  m_pEngine->TV_Pellatune(*key);
  return 1;
}

int CVideoViewTV::SelectNumber(int n) {
  // A plain number has 0 in its high word and is thus a tuner channel: 12 is code 0x0000000C.
  const int answer = SelectChannel(ChannelCode(n));
  UpdateButtons(0);
  return answer;
}

// Changes only what is displayed and tunes nothing, but the stored code is also where SkipUp and
// SkipDown start from.
void CVideoViewTV::ShowChannel(ChannelCode code) {
  m_ShownChannel = code;
  if (m_hWnd) InvalidateRect(&m_ChannelRect, FALSE);
}

void CVideoViewTV::SkipUp() {
  // Steps from the channel shown, not from one asked of the engine. Without a table or a next
  // channel, only the buttons are updated.
  if (const chtable::CChannelTable* channels = Services().Channels())
    if (const std::optional<int> next = tv::SkipUp(int(m_ShownChannel), *channels)) SelectChannel(ChannelCode(*next));
  UpdateButtons(0);
}

void CVideoViewTV::SkipDown() {
  if (const chtable::CChannelTable* channels = Services().Channels())
    if (const std::optional<int> next = tv::SkipDown(int(m_ShownChannel), *channels)) SelectChannel(ChannelCode(*next));
  UpdateButtons(0);
}

void CVideoViewTV::NextInput() {
  if (!m_pEngine) return;
  // Start at 0, so that a count the engine does not fill in reads as no such input.
  WORD composite = 0, svideo = 0;
  m_pEngine->TV_GetVideoInNum(&composite, &svideo);
  // The step is worked out from the current channel, the input counts, the S-video setting and the
  // last tuner channel. A code goes through SelectChannel, whereas kNextChannel leaves the choice
  // to the engine.
  const tv::InputStep step = tv::NextInput(int(GetChannelNumber()), composite, svideo,
                                           settings::IsSVideoUnsupported() != FALSE, m_LastTunerChannel);
  switch (step.kind) {
    case tv::InputStep::kNothing: break;
    case tv::InputStep::kSelect: SelectChannel(ChannelCode(step.code)); break;
    case tv::InputStep::kNextChannel: m_pEngine->TV_NextChannel(); break;
  }
}

// --- voice, mute, volume ---------------------------------------------------------------------------------------

void CVideoViewTV::SetVoiceMode(int mode) {
  // From here on the value returned by tv::SetVoiceMode counts, not the argument.
  mode = tv::SetVoiceMode(mode);
  m_VoiceMode = mode;
  if (m_pEngine) m_pEngine->TV_SetVoiceMode(mode);
  // The button counts from 0, so mode 2 shows as m_Mode 1. The dynamic_cast gives null for a
  // missing control or another type, and the button is then skipped; an unchanged mode causes no
  // repaint.
  if (auto* b = dynamic_cast<CBButtonEx2*>(GetControl(kVoiceCommand)); b && b->m_Mode != mode - 1) {
    b->m_Mode = mode - 1;
    b->Invalidate(FALSE);
  }
}

void CVideoViewTV::NextVoiceMode() {
  // Steps on from the engine's mode; the pane's own copy serves only when there is no engine.
  SetVoiceMode(tv::NextVoiceMode(m_pEngine ? m_pEngine->TV_GetVoiceMode() : m_VoiceMode));
}

int CVideoViewTV::ToggleMute() {
  // The engine pointer is used unchecked below, so this test has to fail when there is no engine.
  // OnVolumeKey depends on it in the same way.
  if (!IsEngineAudio()) return 0;
  m_Mute = !m_Mute;
  if (m_Mute) {
    if (!m_pEngine->TV_GetMute()) m_pEngine->TV_SetMute(1);
  } else if (m_pEngine->TV_GetMute()) {
    // Unmuting has two places to clear, the audio line and the engine's mute. Audio_ToggleMute
    // flips the state, so it may be called only when the line is known to be muted; otherwise it
    // would mute it.
    if (m_pEngine->Audio_IsMuted(1) == 1) m_pEngine->Audio_ToggleMute(1);
    m_pEngine->TV_SetMute(0);
  }
  if (m_pContainer) {
    // A pane in use passes its mute state to the container, but only the active one has it stored.
    if (m_InUse) m_pContainer->SetMuteValue(m_Mute, m_Active);
    if (m_Active) m_pContainer->StoreMute(m_Mute);
  }
  SetButtonSecondSet(kMuteCommand, m_Mute != 0);
  return 1;
}

void CVideoViewTV::OnVolumeKey() {
  // Guards against re-entry: a call that arrives while this one is running returns at once.
  // Nothing may return between setting and clearing m_InVolume, or later volume keys would be
  // ignored.
  if (m_InVolume || !IsEngineAudio()) return;
  m_InVolume = true;
  // Starts from the known volume, so if the engine writes nothing, no change is seen.
  int volume = m_Volume;
  m_pEngine->Audio_GetVolume(1, &volume);
  if (volume != m_Volume) {
    m_Volume = volume;
    InvalidateRect(&m_VolumeRect, FALSE);
    SetVolume(volume);
  }
  // Reduced to 0 or 1 to compare with m_Mute, which ToggleMute keeps in the same form.
  const int mute = m_pEngine->TV_GetMute() ? 1 : 0;
  if (mute != m_Mute) {
    m_Mute = mute;
    if (m_pContainer) m_pContainer->SetMuteValue(m_Mute, m_Active);
    SetVolume(m_Volume);
  }
  // Checked even when the mute state is unchanged, so a button that has fallen out of step is put
  // right.
  if (IsButtonSecondSet(kMuteCommand) != (m_Mute != 0)) SetButtonSecondSet(kMuteCommand, m_Mute != 0);
  m_InVolume = false;
}

// --- preview, resolution, picture ---------------------------------------------------------------------------------

void CVideoViewTV::SetPreviewMode(int on) {
  const bool input = tv::IsInputCode(int(GetChannelNumber()));
  // Comes before the engine test, so the source line is set even when no preview switch follows.
  SetSourceLine(input, on == 0);
  if (!m_pEngine) return;
  const bool preview = m_pEngine->TV_GetStatus() == kStatusPreview;
  // Nothing to do if the engine is already in the wanted mode. While this pane records, or its
  // reservation slot is in state 5, the picture must not be restarted.
  if ((on != 0) == preview || m_Recording || Services().SlotState(m_ViewKind == 2 ? 2 : 1) == 5) return;
  // The video window is hidden during the switch only if it was visible, and comes back with
  // SW_SHOWNA, which does not activate it.
  const bool shown = m_pVideo && m_pVideo->m_hWnd && ::IsWindowVisible(m_pVideo->m_hWnd);
  if (shown) ::ShowWindow(m_pVideo->m_hWnd, SW_HIDE);
  m_pEngine->TV_SetPreviewMode(on != 0);
  settings::CSettingDlg s;
  // With m_VCRPlayTsMinitv set, TV_SetPreviewMode is enough and no start call follows. Otherwise
  // the picture is started again, and m_TimeShift is written only on entering preview: 1 with
  // m_VCRPlayRtTvplay, 0 without; leaving preview keeps it.
  if (!s.m_VCRPlayTsMinitv) {
    if (s.m_VCRPlayRtTvplay) {
      if (m_OverlayUse) m_pEngine->TV_StartRT_Preview();
      else m_pEngine->TV_StartPreview_NoTS();
      if (on) m_TimeShift = 1;
    } else if (on) {
      m_pEngine->TV_StartPreview_NoTS();
      m_TimeShift = 0;
    } else {
      m_pEngine->TV_WatchTV();
    }
  }
  if (shown) ::ShowWindow(m_pVideo->m_hWnd, SW_SHOWNA);
}

void CVideoViewTV::SwitchResolution(bool on) {
  // Restores only a mode this pane switched away from: leaving full screen after an entry
  // that did not switch (a tuner was recording) must not restore a mode never saved.
  const bool allowed =
      m_pContainer && m_pContainer->PanelFitCapability() && m_pContainer->IsDspSqueeze() && !m_Recording;
  // Worked on as a copy and stored at the end, so the early return below leaves the member as it
  // was.
  bool switched = m_ResolutionSwitched;
  switch (tv::SwitchResolution(on, allowed, switched)) {
    case tv::ResolutionStep::kNone: break;
    case tv::ResolutionStep::kSaveAndSwitch: {
      DEVMODE current{};
      if (!EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &current)) return;
      m_SavedMode = {current.dmPelsWidth, current.dmPelsHeight, current.dmBitsPerPel, current.dmDisplayFrequency};
      // A failed switch gives false, so the pane does not count as switched.
      switched = SetDisplayMode1024x768() != 0;
      break;
    }
    case tv::ResolutionStep::kRestore: {
      DEVMODE mode{};
      mode.dmPelsWidth = m_SavedMode.width, mode.dmPelsHeight = m_SavedMode.height;
      mode.dmBitsPerPel = m_SavedMode.bitsPerPixel, mode.dmDisplayFrequency = m_SavedMode.frequency;
      mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
      ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_UPDATEREGISTRY, nullptr);
      break;
    }
  }
  m_ResolutionSwitched = switched;
}

void CVideoViewTV::SetVideoSize(int cx, int cy) {
  if (!m_pEngine) return;
  m_pEngine->TV_SetWndSize(cx, cy);
  m_pEngine->DisplayClear();
}

void CVideoViewTV::GetVideoRect(RECT* rect, int mode) {
  // The rectangle is both input and output: its contents go into the calculation and are then
  // overwritten.
  if (!rect) return;
  tv::PictureSettings s;
  s.bigVideo = m_pContainer && m_pContainer->IsBigVideo();
  // Read from the registry on each call, so a changed setting takes effect at the next layout; a
  // missing value counts as off.
  s.dspSqueeze2 = settings::GetRegDword(nullptr, settings::kSection, "m_DspSqueeze2", 0) != 0;
  s.aspectCode = Services().DisplayAspectCode();
  // The primary monitor's size, asked for each time, since SwitchResolution can change it while
  // the pane is open.
  s.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  s.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  *rect = tv::GetVideoRect(*rect, mode, s);
}
