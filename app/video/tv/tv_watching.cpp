// Watching and time shift on the TV pane: settings, the live picture's start, transport,
// lag text and seek bar, channels and inputs, voice, mute, preview mode, resolution, picture.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/shell/kit/buttons/bbutton_ex.h"
#include "app/shell/kit/popups/skin_slider_ctrl.h"
#include "app/shell/mixer/mixer_lines.h"
#include "app/shell/settings/setting_dlg.h"
#include "app/shell/settings/settings_readers.h"
#include "app/video/pane/pane_rules.h"
#include "app/video/pane/video_base.h"
#include "app/video/pane/video_container.h"
#include "app/video/tv/tv_pane_logic.h"
#include "app/video/tv/tv_rules.h"
#include "app/video/tv/video_view_tv.h"
#include "platform/base/text.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/ui/display_modes.h"

namespace tv = video::tv;

namespace {
// Shown by SelectChannel when a channel change is asked for during a recording; it tells the user
// to stop the recording first.
constexpr const char* kRecordingRefusal =
    "録画中です.\nチャンネル変更はできません.\n録画を停止してから操作してください.";
constexpr UINT kExclamation = 0x30;
}  // namespace

// --- settings ----------------------------------------------------------------------------------

int CVideoViewTV::ApplySettings() {
  settings::CSettingDlg s;
  // The stored voice mode counts from 0 and the pane's from 1, so a stored 2 becomes mode 3.
  // SetVoiceMode turns anything outside 1 to 3 into 1.
  SetVoiceMode(s.m_VoiceMode + 1);
  SetPlaySpeedValue(1, 1.0);
  // The two adjustable speeds are stored in tenths: a setting of 15 gives 1.5. Slot 1 stays at
  // normal speed.
  SetPlaySpeedValue(2, s.m_VCRPlaySpeed2 * 0.1);
  SetPlaySpeedValue(3, s.m_VCRPlaySpeed3 * 0.1);
  m_SeekBarSec = s.m_VCRSeekBarSec;
  m_BufferMinutes = s.m_VCRPlayBufferMin;
  // A length below one minute is replaced by 5 and written back at once, so that the stored
  // setting and the value given to the engine below agree.
  if (m_BufferMinutes < 1) {
    m_BufferMinutes = 5;
    s.m_VCRPlayBufferMin = 5;
    s.StoreSettings();
  }
  if (m_pEngine) m_pEngine->TV_SetBufferSizeMins(m_BufferMinutes);
  SetBufferFolder(s.m_VCRPlayBufferDir);
  SetRecordFolder(s.m_VCRRecFileDir);
  return 1;
}

// An empty path means the default, a "Buffer" folder under the work folder. The default is written
// to the registry only where the machine key can be written; elsewhere it is worked out again on
// the next call with an empty path. The path is taken by value because it is rewritten here.
void CVideoViewTV::SetBufferFolder(std::string path) {
  if (path.empty()) {
    settings::GetWorkFolder(path);
    path = plat::fs::JoinPath(path, "Buffer");
    if (settings::IsMachineKeyWritable()) settings::SetRegString(settings::kMachineKey, "m_VCRPlayBufferDir", path);
  }
  // Every view kind other than 2 counts as pane 1 when the folders are chosen.
  const tv::TunerFolders f = tv::TunerFoldersOf(path, m_ViewKind == 2 ? 2 : 1);
  if (m_pEngine) {
    m_pEngine->TV_SetBufferPath(f.buffer.c_str());
    m_pEngine->TV_SetVBIFileName(f.vbi.c_str());
  }
  plat::fs::CreateDirectories(f.buffer);
}

// Falls back to a "Record" folder by the same steps as SetBufferFolder. The directory is created
// from the path as it came, while the engine gets the converted one, so the two calls at the end
// must not share one converted string.
void CVideoViewTV::SetRecordFolder(std::string path) {
  if (path.empty()) {
    settings::GetWorkFolder(path);
    path = plat::fs::JoinPath(path, "Record");
    if (settings::IsMachineKeyWritable()) settings::SetRegString(settings::kMachineKey, "m_VCRRecFileDir", path);
  }
  // The engine takes CP932 paths: a folder with Japanese names (a reservation's) must reach it whole.
  if (m_pEngine) m_pEngine->TV_SetRecordingPath(plat::Utf8ToCp932(path).c_str());
  plat::fs::CreateDirectories(path);
}

// --- the live picture ------------------------------------------------------------------------------

bool CVideoViewTV::CanStartLive() const {
  // Both conditions are needed: a remote session or a locked one gets no live picture.
  // StartLivePicture checks this itself, and Play checks it before it restarts the engine.
  return Services().IsConsoleSession() && !Services().IsSessionLocked();
}

// Picks one of three ways to start and records the outcome in m_TimeShift. The m_VCRPlayRtTvplay
// setting wins over the rest and sets 1. Next comes Play with the mini player open and
// m_VCRPlayTsMinitv off, which previews and sets 0. Everything else goes through TV_WatchTV, with
// 1 for a mode change and 0 otherwise.
void CVideoViewTV::StartLivePicture(LiveStart caller) {
  if (!m_pEngine || !CanStartLive()) return;
  settings::CSettingDlg s;
  // A kSession start leaves the engine's recording level and audio rate as they are.
  if (caller != LiveStart::kSession) {
    m_pEngine->TV_SetRecLevel(s.m_RecLevel);
    m_pEngine->TV_SetAudioSamplingRate(s.m_RecAudio);
  }
  const bool mini = m_pContainer && m_pContainer->IsMiniPlayerOpen();
  if (s.m_VCRPlayRtTvplay) {
    if (m_OverlayUse) m_pEngine->TV_StartRT_Preview();
    else m_pEngine->TV_StartPreview_NoTS();
    m_TimeShift = 1;
  } else if (caller == LiveStart::kPlay && mini && !s.m_VCRPlayTsMinitv) {
    m_pEngine->TV_StartPreview_NoTS();
    m_TimeShift = 0;
  } else {
    m_pEngine->TV_WatchTV();
    m_TimeShift = caller == LiveStart::kModeChange ? 1 : 0;
  }
}

// --- transport ----------------------------------------------------------------------------------------

void CVideoViewTV::Play() {
  // Without the mini player Play and Pause are toggles that hand over to each other. They cannot
  // loop: Play hands over only in the playing state and Pause only in the paused state, so the
  // second one goes on to do its work.
  const bool mini = m_pContainer && m_pContainer->IsMiniPlayerOpen();
  if (!mini && m_PlayState == tv::kStatePlaying) {
    Pause();
    return;
  }
  UpdateState(false);
  if (m_pEngine) {
    // From the stopped or unknown state Play means the live picture, and the engine is ended and
    // begun again first unless it reports a driver reset. From the other states except playing it
    // resumes at the chosen speed.
    if ((m_PlayState == tv::kStateUnknown || m_PlayState == tv::kStateStopped) && CanStartLive()) {
      if (!m_pEngine->TV_IsResetDriver()) {
        m_pEngine->TV_End();
        m_pEngine->TV_Begin(0);
      }
      StartLivePicture(LiveStart::kPlay);
    } else if (m_PlayState != tv::kStatePlaying) {
      m_pEngine->TV_Play();
      // m_Speeds is indexed from 0 and m_SpeedIndex from 1, so index 3 reads element 2. The clamp
      // keeps a stray index inside the array.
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
  // The engine's own status is asked here, not m_PlayState, so an engine that is already paused
  // gets no second pause.
  if (m_pEngine && m_pEngine->TV_GetStatus() != kStatusPaused) m_pEngine->TV_Pause();
  UpdateButtons(0);
}

void CVideoViewTV::SetSpeedIndex(int index) {
  // Out-of-range requests go to the nearest end: 0 becomes 1 and 7 becomes 3.
  m_SpeedIndex = std::clamp(index, 1, 3);
  if (m_pEngine) {
    m_pEngine->TV_SetSpeed(m_Speeds[m_SpeedIndex - 1]);
    m_pEngine->DisplayClear(2);
  }
  UpdateButtons(0);
}

void CVideoViewTV::Stop(int flag) {
  // Set for the whole of the stop and cleared on the last line, so code reached from the calls in
  // between can see which kind of stop is running.
  m_StopFlag = flag;
  ShowVideoIfActive(false);
  HWND frame = m_pContainer ? m_pContainer->MainFrameWnd() : nullptr;
  // Holds back drawing in the main frame while the picture and buttons change. It must be released
  // on the way out, so an early return added below would leave the frame frozen.
  if (frame) ::LockWindowUpdate(frame);
  // Goes back to normal speed, so that the next Play does not resume at a faster one.
  m_SpeedIndex = 1;
  if (m_pEngine) m_pEngine->TV_Stop();
  if (m_Recording) {
    // The reservation services are told before StopRecording runs. The tuner number counts from 1,
    // while ReRegisterRepeating is given the view kind less one.
    const int tuner = m_ViewKind == 2 ? 2 : 1;
    if (Services().SlotRemoteNumber(tuner)) Services().NotifyRemoteReservation(tuner);
    if (Services().SlotState(tuner) == 5) Services().ReRegisterRepeating(m_ViewKind - 1);
    Services().FindNextReservations();
    StopRecording();
  } else if (flag == 0) {
    UpdateButtons(0);
    // With flag 0 and no recording, a stop leads back into Play, which starts the live picture if
    // the state is then stopped or unknown. A nonzero flag leaves the pane stopped.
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

void CVideoViewTV::OnLagTick() {
  if (!m_pEngine) return;
  const double speed = m_pEngine->TV_GetSpeed();
  double start = 0, end = 0, current = 0;
  m_pEngine->TV_GetPositionAll(&start, &end, &current);
  // A recording is at its start only at position 0; the time shift buffer has a moving start, so
  // there the position is compared with it.
  m_AtBufferStart = m_Recording ? current == 0 : start >= current;
  // The live edge has a slack of 2: with the end at 100, position 98 counts as live and 97 does
  // not.
  m_AtLiveEdge = current + 2 >= end;
  const std::string text =
      tv::LagTextFor(m_PlayState, speed, end - current, m_AtBufferStart != 0, m_AtLiveEdge != 0);
  // The front panel gets the whole part of the lag, so 12.7 shows as 12, and 0 whenever there is
  // no lag text.
  m_FrontPanel.position = text.empty() ? 0 : std::floor(end - current);
  if (text != m_LagText) {
    m_LagText = text;
    InvalidateLag();
  }
  UpdateSeekBar();
}

void CVideoViewTV::UpdateSeekBar() {
  CSkinSliderCtrl* bar = static_cast<CSkinSliderCtrl*>(GetControl(kSeekBar));
  if (!bar || !bar->m_hWnd) return;
  int pos = 0;
  // A range test on the state values, so it depends on their order: a state added between playing
  // and rewind would be taken in. Outside the range the thumb goes towards 0 and the slider keeps
  // its last scale.
  if (m_pEngine && m_PlayState >= tv::kStatePlaying && m_PlayState <= tv::kStateRewind) {
    double start = 0, end = 0, current = 0;
    m_pEngine->TV_GetPositionAll(&start, &end, &current);
    const tv::SeekBarScale s =
        tv::SeekBarScaleFor(m_Recording != 0, start, end, current, m_BufferMinutes, m_SeekBarSec);
    bar->SetRange(s.minimum, s.maximum, FALSE);
    bar->SetPageSize(s.page);
    pos = s.position;
  }
  // Clamped after SetRange, because the limits may just have changed. The bar is repainted only
  // when the thumb really moves.
  pos = std::clamp(pos, bar->GetRangeMin(), bar->GetRangeMax());
  if (pos != bar->GetPos()) {
    bar->SetPos(pos);
    bar->Invalidate(FALSE);
  }
}

void CVideoViewTV::OnSeekBarScroll(int code) {
  CSkinSliderCtrl* bar = static_cast<CSkinSliderCtrl*>(GetControl(kSeekBar));
  // The decision rests on the previous scroll code as well as the new one, so step.keep must be
  // saved on every call. Pause, seek and play run in that order, so one step can hold the picture,
  // move it and let it go on.
  const tv::ScrollStep step = tv::NextScrollStep(m_LastScrollCode, code);
  if (step.pause) Pause();
  if (step.seek && bar) SeekTo(bar->GetPos(), bar->GetRangeMax(), step.seekCode);
  if (step.play) Play();
  m_LastScrollCode = step.keep;
}

void CVideoViewTV::SeekTo(int thumb, int maximum, int code) {
  if (!m_pEngine) return;
  double start = 0, end = 0, current = 0;
  m_pEngine->TV_GetPositionAll(&start, &end, &current);
  double target = 0;
  // False means there is nowhere to go; the position then stays as it is. After a seek the bar is
  // updated at once, without waiting for the next lag tick.
  if (!tv::SeekTarget(m_Recording != 0, start, end, current, m_BufferMinutes, m_SeekBarSec, thumb, maximum, code,
                      &target))
    return;
  m_pEngine->TV_SetPosition(target);
  UpdateSeekBar();
}

void CVideoViewTV::SeekLater() {
  if (!m_pEngine) return;
  double start = 0, end = 0, current = 0;
  m_pEngine->TV_GetPositionAll(&start, &end, &current);
  double target = 0;
  // The second argument gives the direction: true here, false in SeekEarlier. The rest of the two
  // methods is the same, so a change to one belongs in the other.
  if (!tv::SeekButtonTarget(m_Recording != 0, true, start, end, current, m_SeekBarSec, &target)) return;
  m_pEngine->TV_SetPosition(target);
  UpdateSeekBar();
}

void CVideoViewTV::SeekEarlier() {
  if (!m_pEngine) return;
  double start = 0, end = 0, current = 0;
  m_pEngine->TV_GetPositionAll(&start, &end, &current);
  double target = 0;
  if (!tv::SeekButtonTarget(m_Recording != 0, false, start, end, current, m_SeekBarSec, &target)) return;
  m_pEngine->TV_SetPosition(target);
  UpdateSeekBar();
}

// --- channels and inputs -----------------------------------------------------------------------------------

int CVideoViewTV::SelectChannel(ChannelCode code) {
  // Checked before anything is tuned, inputs included, since a new source would change what is
  // being recorded.
  if (m_Recording) {
    Services().ShowMessage(kRecordingRefusal, kExclamation);
    return 0;
  }
  // An input code goes to the engine unchanged, while a channel number is first looked up in the
  // channel table and replaced by its key. The answer 1 means that a tune request was sent.
  if (tv::IsInputSource(code)) {
    if (!m_pEngine) return 0;
    m_pEngine->TV_Pellatune(int(code));
    return 1;
  }
  const chtable::CChannelTable* channels = Services().Channels();
  const int key = channels ? channels->KeyFromNumber(int(code)) : -1;
  // Nothing tuned is a failure: the caller keeps what it showed before.
  if (key < 0 || !m_pEngine) return 0;
  m_pEngine->TV_Pellatune(key);
  return 1;
}

int CVideoViewTV::SelectNumber(int n) {
  // The buttons are refreshed even if the selection fails, but the caller still gets the failure
  // as 0.
  const int answer = SelectChannel(ChannelCode(n));
  UpdateButtons(0);
  return answer;
}

void CVideoViewTV::ShowChannel(ChannelCode code) {
  // Only notes the channel and repaints its area; tuning is done by SelectChannel.
  m_ShownChannel = code;
  if (m_hWnd) InvalidateRect(&m_ChannelRect, FALSE);
}

void CVideoViewTV::SkipUp() {
  if (!tv::IsInputSource(m_ShownChannel)) {
    if (const chtable::CChannelTable* channels = Services().Channels()) {
      // StepChannel gets the low 16 bits of the shown code as the number and answers -1 when there
      // is no channel to go to, in which case nothing is tuned. While an input is shown there is
      // no step at all.
      const int next = tv::StepChannel(*channels, int(m_ShownChannel & 0xFFFF), tv::ChannelStep::kUp);
      if (next >= 0) SelectChannel(ChannelCode(next));
    }
  }
  UpdateButtons(0);
}

void CVideoViewTV::SkipDown() {
  if (!tv::IsInputSource(m_ShownChannel)) {
    if (const chtable::CChannelTable* channels = Services().Channels()) {
      const int next = tv::StepChannel(*channels, int(m_ShownChannel & 0xFFFF), tv::ChannelStep::kDown);
      if (next >= 0) SelectChannel(ChannelCode(next));
    }
  }
  UpdateButtons(0);
}

void CVideoViewTV::NextInput() {
  if (!m_pEngine) return;
  WORD composite = 0, svideo = 0;
  m_pEngine->TV_GetVideoInNum(&composite, &svideo);
  // Zeroing the count keeps S-Video out of the cycle on machines set as not supporting it,
  // whatever the engine reports.
  if (settings::IsSVideoUnsupported()) svideo = 0;
  const tv::NextSource next = tv::NextInputOf(GetChannelNumber(), composite, svideo);
  switch (next.kind) {
    case tv::NextSource::kNone: break;
    case tv::NextSource::kInput: SelectChannel(next.code); break;
    case tv::NextSource::kTuner:
      // Coming back from the inputs returns to the last tuner channel; if none was noted, the
      // engine moves to its next channel.
      if (m_LastTunerChannel) SelectChannel(ChannelCode(m_LastTunerChannel));
      else m_pEngine->TV_NextChannel();
      break;
  }
}

// --- voice, mute, volume ---------------------------------------------------------------------------------------

void CVideoViewTV::SetVoiceMode(int mode) {
  if (mode < 1 || mode > 3) mode = 1;
  m_VoiceMode = mode;
  if (m_pEngine) m_pEngine->TV_SetVoiceMode(mode);
  // The button's mode counts from 0, so voice mode 3 is button mode 2. The cast gives null when
  // the control is absent or of another type, and the button is then skipped.
  if (auto* b = dynamic_cast<CBButtonEx2*>(GetControl(kVoiceCommand)); b && b->m_Mode != mode - 1) {
    b->m_Mode = mode - 1;
    b->Invalidate(FALSE);
  }
}

void CVideoViewTV::NextVoiceMode() {
  // The engine's current mode is preferred to m_VoiceMode, so the cycle 1, 2, 3, 1 continues from
  // what is really heard.
  const int now = m_pEngine ? m_pEngine->TV_GetVoiceMode() : m_VoiceMode;
  SetVoiceMode(now >= 3 ? 1 : now + 1);
}

int CVideoViewTV::ToggleMute() {
  if (!IsEngineAudio()) return 0;
  m_Mute = !m_Mute;
  if (m_Mute) {
    if (!m_pEngine->TV_GetMute()) m_pEngine->TV_SetMute(1);
  } else if (m_pEngine->TV_GetMute()) {
    // Unmuting clears the mute of the audio line too, if it is set; otherwise the sound could stay
    // off after the engine's own mute is lifted.
    if (m_pEngine->Audio_IsMuted(1) == 1) m_pEngine->Audio_ToggleMute(1);
    m_pEngine->TV_SetMute(0);
  }
  if (m_pContainer) {
    // A pane in use passes its mute on to the container, but only the active pane's value is
    // stored.
    if (m_InUse) m_pContainer->SetMuteValue(m_Mute, m_Active);
    if (m_Active) m_pContainer->StoreMute(m_Mute);
  }
  SetButtonSecondSet(kMuteCommand, m_Mute != 0);
  return 1;
}

void CVideoViewTV::OnVolumeKey() {
  // m_InVolume makes a nested call return at once, should SetVolume below lead back here. It is
  // cleared at the end, so any new exit must clear it as well.
  if (m_InVolume || !IsEngineAudio()) return;
  m_InVolume = true;
  int volume = m_Volume;
  m_pEngine->Audio_GetVolume(1, &volume);
  if (volume != m_Volume) {
    m_Volume = volume;
    InvalidateRect(&m_VolumeRect, FALSE);
    SetVolume(volume);
  }
  const int mute = m_pEngine->TV_GetMute() ? 1 : 0;
  if (mute != m_Mute) {
    m_Mute = mute;
    if (m_pContainer) m_pContainer->SetMuteValue(m_Mute, m_Active);
    // The volume is applied again after a mute change, even though its value is the same.
    SetVolume(m_Volume);
  }
  if (IsButtonSecondSet(kMuteCommand) != (m_Mute != 0)) SetButtonSecondSet(kMuteCommand, m_Mute != 0);
  m_InVolume = false;
}

// --- preview, resolution, picture ---------------------------------------------------------------------------------

void CVideoViewTV::SetPreviewMode(int on) {
  const bool input = tv::IsInputSource(GetChannelNumber());
  // Done before the tests below, so the source line is right even when the engine is missing or
  // the mode stays as it is.
  SetSourceLine(input, on == 0);
  if (!m_pEngine) return;
  const bool preview = m_pEngine->TV_GetStatus() == kStatusPreview;
  // Nothing is switched when the engine is already in the wanted mode, or while a recording or
  // slot state 5 holds the tuner.
  if ((on != 0) == preview || m_Recording || Services().SlotState(m_ViewKind == 2 ? 2 : 1) == 5) return;
  // The picture window is hidden during the switch and shown again only if it was visible before,
  // without being activated.
  const bool shown = m_pVideo && m_pVideo->m_hWnd && ::IsWindowVisible(m_pVideo->m_hWnd);
  if (shown) ::ShowWindow(m_pVideo->m_hWnd, SW_HIDE);
  m_pEngine->TV_SetPreviewMode(on != 0);
  settings::CSettingDlg s;
  if (!s.m_VCRPlayTsMinitv) {
    if (s.m_VCRPlayRtTvplay) {
      if (m_OverlayUse) m_pEngine->TV_StartRT_Preview();
      else m_pEngine->TV_StartPreview_NoTS();
      // Only turning the preview on changes m_TimeShift; turning it off leaves the value as it
      // was.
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
  if (!on) {
    if (!m_ResolutionSwitched) return;
    DEVMODE mode{};
    mode.dmPelsWidth = m_SavedMode.width, mode.dmPelsHeight = m_SavedMode.height;
    mode.dmBitsPerPel = m_SavedMode.bitsPerPixel, mode.dmDisplayFrequency = m_SavedMode.frequency;
    // Windows reads only the members named in dmFields, so each value filled in above needs its
    // flag here.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_UPDATEREGISTRY, nullptr);
    m_ResolutionSwitched = false;
    return;
  }
  // The test of m_ResolutionSwitched keeps a second entry from saving the switched mode over the
  // user's own.
  if (!m_pContainer || !m_pContainer->PanelFitCapability() || !m_pContainer->IsDspSqueeze() || m_Recording ||
      m_ResolutionSwitched)
    return;
  DEVMODE current{};
  if (!EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &current)) return;
  m_SavedMode = {current.dmPelsWidth, current.dmPelsHeight, current.dmBitsPerPel, current.dmDisplayFrequency};
  // The flag follows the result, so after a failed switch there is nothing to restore.
  m_ResolutionSwitched = SetDisplayMode1024x768() != 0;
}

void CVideoViewTV::SetVideoSize(int cx, int cy) {
  if (!m_pEngine) return;
  m_pEngine->TV_SetWndSize(cx, cy);
  m_pEngine->DisplayClear();
}

void CVideoViewTV::GetVideoRect(RECT* rect, int mode) {
  if (!rect) return;
  // The rectangle is both input and output: the caller's area goes in and the picture's place
  // within the rules of PictureRect comes back. All system and settings lookups are made here,
  // which leaves PictureRect with plain values.
  tv::PictureFacts f;
  f.mode = mode;
  f.bigVideo = m_pContainer && m_pContainer->IsBigVideo();
  f.squeeze2 = settings::GetRegDword(nullptr, settings::kSection, "m_DspSqueeze2", 0) != 0;
  f.aspectCode = Services().DisplayAspectCode();
  f.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  f.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  *rect = tv::PictureRect(*rect, f);
}
