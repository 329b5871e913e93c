// CVideoViewTV: the pane of one tuner. The live picture of that tuner with its buttons, its
// time-shift seek bar, the lag behind live and the channel number; it follows the engine's
// notices and the container's mode changes and overrides the pane contract for watching,
// time shift, channels and recording.
//
// Where the parts live: video_view_tv.cpp the pane's life (creation, timers, engine notices,
// state, buttons, mode change, session, blank screen, drawing); tv_watching.cpp watching and
// time shift; recording/ the recording operations (see below).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/video/pane/video_view_base.h"
#include "app/screens/video/tv/tv_services.h"
#include "platform/base/time.h"
#include "platform/framework/gdi.h"

namespace video {
class CMediaLibCtrl;
}

class CVideoViewTV : public CVideoViewBase {
  DECLARE_DYNCREATE(CVideoViewTV)

 public:
  // Controls and commands.
  static constexpr UINT kPlayCommand = 4101, kRecordCommand = 4102, kStopCommand = 4103, kSeekBar = 4106;
  static constexpr UINT kSpeed1Command = 4107, kSpeed2Command = 4108, kSpeed3Command = 4109;
  static constexpr UINT kFastForwardCommand = 4112, kRewindCommand = 4113, kVoiceCommand = 4119;
  static constexpr UINT kSeekLaterCommand = 4124, kSeekEarlierCommand = 4130;
  static constexpr UINT kChannelUpCommand = 4208, kChannelDownCommand = 4209, kPauseCommand = 4210;
  static constexpr UINT kEjectCommand = 4212;
  static constexpr int kSeekBarMax = 200, kSeekBarPage = 10, kSeekScale = 32767;
  // Timers.
  static constexpr UINT_PTR kStatusTimer = 20010, kLagTimer = 4126, kProgrammeEndTimer = 4216;
  static constexpr UINT_PTR kChannelTimer = 4200, kDriverResetTimer = 4222, kDiskSpaceTimer = 4129;
  static constexpr UINT kStatusMs = 1000, kLagMs = 1000, kProgrammeEndMs = 1000, kDiskSpaceMs = 60000;
  static constexpr UINT kChannelPreviewMs = 500;  // in state 7; else at once (0)
  static constexpr int kNoScrollCode = 255;

  CVideoViewTV();
  ~CVideoViewTV() override;

  // The program's share, set by the video view before creation; the pane is not made without it.
  void SetTvServices(video::CTvServices* services) { m_pServices = services; }

  // --- the pane contract: watching and time shift (tv_watching.cpp) ---------------------------
  void Play() override;
  void SetSpeedIndex(int index) override;
  void Pause() override;
  void Stop(int flag) override;
  void SkipUp() override;
  void SkipDown() override;
  void FastForward() override;
  void FastRewind() override;
  int ToggleMute() override;
  void NextInput() override;
  void SwitchResolution(bool on) override;
  void GetVideoRect(RECT* rect, int mode) override;
  void SetVideoSize(int cx, int cy) override;
  int SelectChannel(ChannelCode code) override;
  int ApplySettings() override;
  void SetVoiceMode(int mode) override;
  void NextVoiceMode() override;
  int SelectNumber(int n) override;
  void SetPreviewMode(int on) override;
  void ShowChannel(ChannelCode code) override;
  void OnVolumeKey() override;

  // --- the pane contract: the pane's life (video_view_tv.cpp) -----------------------------------
  void UpdateFrontPanel() override;
  void OnModeChange(int phase) override;
  void OnSessionChange(int code) override;
  void ToggleBlankScreen(int withSound) override;
  void EnsureMuted() override;
  int IsReservedRecording() override;
  int IsBlankScreenEnabled() override;
  int IsBlankScreenShown() override { return m_Blank; }
  void FocusBackPane() override;
  void LoadSkin() override;
  void UpdateButtons(int flag) override;
  void ResetDriver() override;
  void ScheduleDriverReset(int ms) override;

  // --- the pane contract: recording ------------------------------------------------------------
  // Defined in app/screens/video/tv/recording/ (the recording part of the pane), not in this folder.
  void RecordNow() override;
  void Eject() override;
  void StopRecording() override;
  int StartRecording(const std::string& name, const std::string& title, const SYSTEMTIME& start, const SYSTEMTIME& end,
                     ChannelCode channel, int zero, int quality, const std::string& folder, int period, int link1,
                     int link2, int firstFolderIsBase) override;
  int StartDvdRecording(const std::string& name, const std::string& title, const SYSTEMTIME& start, ChannelCode channel,
                        int zero, int quality, int flag) override;
  int NeedsRecordingSdk() override;

  // --- the pane's own ----------------------------------------------------------------------------
  // Reads the engine's mode and status into the pane state (skipEngine: only the follow-ups).
  void UpdateState(bool skipEngine);
  // The container shows (or stops showing) this pane.
  void SetInUse(bool on);
  int IsInUse() const { return m_InUse; }
  // Ends the engine before the window goes: mutes, finalizes an unfinalized DVD (a modal
  // dialog, so never from inside the window's destruction) and ends the TV session. The
  // destruction does the same only when this was not called. Without `finalize` the medium
  // is left as it is (the close sequence has offered the finalize already).
  void Shutdown(bool finalize = true);
  void SetBufferFolder(std::string path);
  void SetRecordFolder(std::string path);
  void SeekLater();
  void SeekEarlier();
  void OnSeekBarScroll(int code);
  void SeekTo(int thumb, int maximum, int code);
  void UpdateSeekBar();
  // The source the engine reports: a tuner channel's number, or 0x4000n / 0x5000n.
  ChannelCode GetChannelNumber() const;
  // The live picture's start (the RT path, a preview without time shift or WatchTV); the
  // time-shift flag as the caller's column gives it.
  enum class LiveStart { kPlay, kModeChange, kAfterRecording, kSession };
  void StartLivePicture(LiveStart caller);
  void SetOverlayUse(int flag) { m_OverlayUse = flag; }
  int OverlayUse() const { return m_OverlayUse; }
  int SetOverlayMode(int mode);
  int OverlayMode() const { return m_OverlayMode; }

  // Thin engine wrappers: the engine's answer, or the bracketed one without an engine.
  int TV_CaptureStillImage(HANDLE* dib, DWORD* size);  // (0)
  void TV_Pellatune(int key);
  void TV_FreeDibHandle(HANDLE dib);
  int TV_GetStatus();      // (0)
  int TV_IsResetDriver();  // (0)
  int IsWTunerCtrl();      // (0)
  void TV_GetVideoInNum(WORD* composite, WORD* svideo);
  // TV_ResetDriver's answer (0 without an engine).
  int ResetDriverNow();

  // --- what tests and the container read -----------------------------------------------------------
  const std::string& LagText() const { return m_LagText; }
  ChannelCode ShownChannel() const { return m_ShownChannel; }
  int LastTunerChannel() const { return m_LastTunerChannel; }
  int BufferMinutes() const { return m_BufferMinutes; }
  bool IsResolutionSwitched() const { return m_ResolutionSwitched; }
  UINT_PTR TimerOf(UINT_PTR id) const;
  // A control of the pane by id (the table's buttons and the seek bar).
  CWnd* GetControl(UINT id) const;
  // The record button's image set (0 idle, 1 recording, 2 to the programme's end).
  int RecordButtonMode() const;
  // The free-space watch's period as last set (ms).
  UINT DiskCheckMs() const { return m_DiskCheckMs; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnDraw(CDC* dc) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Engine notices.
  LRESULT OnPlayStateNotice(WPARAM wp, LPARAM lp);
  LRESULT OnGraphNotice(WPARAM wp, LPARAM lp);
  LRESULT OnSpeedNotice(WPARAM wp, LPARAM lp);
  LRESULT OnChannelNotice(WPARAM wp, LPARAM lp);
  LRESULT OnChannelTextNotice(WPARAM wp, LPARAM lp);
  LRESULT OnStopRequest(WPARAM wp, LPARAM lp);
  LRESULT OnIgnoredNotice(WPARAM wp, LPARAM lp);
  // WM_USER+210 and the timers of the recording part (recording/).
  LRESULT OnContinueRecording(WPARAM wp, LPARAM lp);
  void OnProgrammeEndTick();
  void OnDiskSpaceTick();
  // A name for the recording the engine runs without one (+201 code 6).
  void GiveRecordFileName();

  // Timers.
  // The kept id of one of the pane's own timers (null for another id).
  UINT_PTR* KeptTimer(UINT_PTR id);
  void StartTimer(UINT_PTR id, UINT ms);
  void StopTimer(UINT_PTR id);
  void StopLagTimer();
  void OnStatusTick();
  void OnLagTick();
  void OnChannelTick();
  void OnDriverResetTick();

  // Commands.
  void OnStopButton() { Stop(0); }
  void OnSpeedButton(UINT id) { SetSpeedIndex(int(id - kSeekBar)); }
  void OnVoiceButton();
  void OnTuner1Button();
  void OnTuner2Button();

  void CreateControls();
  void LoadImages();
  void DisableControls();
  // UpdateButtons' work; KeepFocus then moves the focus off a control that lost it.
  void UpdateControls(int flag);
  void KeepFocus(HWND before);
  void LayoutControls(int cx, int cy);
  void DrawPane(CDC* dc);
  // The source's mixer line (external input for composite and S-video, else TV) muted or not
  // and made the recording source.
  void SetSourceLine(bool inputSource, bool mute);
  void SyncStoredMute();
  void ShowVideoIfActive(bool show);
  void Display(const char* text, int slot, int seconds);
  void InvalidateLag();
  void FinishEngine(bool finalize);
  bool CanStartLive() const;
  void TuneStartChannel();
  bool IsEngineAudio() const { return m_pEngine && m_pEngine->Audio_IsExecute(); }

  video::CTvServices* m_pServices = nullptr;
  video::CTvServices& Services() { return *m_pServices; }
  const video::CTvServices& Services() const { return *m_pServices; }

  // The recording-to-library link is the recording part's (it embeds it where it lives).
  std::string m_LagText;
  CFont m_LagFont, m_ChannelFont;
  CRect m_LagRect{77, 15, 197, 30};
  CRect m_ChannelRect;
  int m_VoiceMode = 1;
  int m_LastTunerChannel = 0;
  int m_SkipFirstLagCorrection = 0, m_AtBufferStart = 0, m_AtLiveEdge = 0;
  int m_BufferMinutes = 0;
  SYSTEMTIME m_ProgrammeEnd{};
  std::string m_LineTv, m_LineVideo;
  // A direct DVD recording's channel, title and start.
  int m_DvdRecChannel = 0;
  std::string m_DvdRecTitle;
  SYSTEMTIME m_DvdRecStart{};
  std::string m_RecordFileName;
  int m_LastScrollCode = kNoScrollCode;
  int m_InUse = 0, m_OverlayMode = 0, m_OverlayUse = 0;
  struct TvControls;
  std::unique_ptr<TvControls> m_TvControls;
  CBitmap m_SpeedBack, m_ChBack;
  CBitmap m_TvFrame[4];
  UINT_PTR m_LagTimer = 0, m_ProgrammeEndTimer = 0, m_ChannelTimer = 0, m_StatusTimer = 0;
  UINT_PTR m_DriverResetTimer = 0, m_DiskSpaceTimer = 0;
  int m_ChannelChanged = 0, m_RecordingStarted = 0, m_BackToNormal = 0;
  bool m_InTimer = false, m_InButtons = false, m_InVolume = false;
  int m_Continuing = 0, m_RestartTimers = 0;
  long long m_FreeSpaceThreshold = 0;
  long long m_RecordBytesPerSecond = 0;
  UINT m_DiskCheckMs = kDiskSpaceMs;
  std::string m_RecordDriveRoot;
  int m_LastReportedChannel = 0;
  // Besides the table's fields.
  ChannelCode m_ShownChannel = 0;
  int m_Blank = 0;
  int m_StopFlag = 0;
  int m_SeekBarSec = 15;  // m_VCRSeekBarSec as the last ApplySettings read it
  bool m_ResolutionSwitched = false;
  bool m_ShutDown = false;

  // --- the recording part's own (recording/video_view_tv_recording.cpp) ---------------------------
 public:
  // The link that reports this pane's recordings to the media library.
  video::CMediaLibCtrl& LibraryLink();

 protected:
  struct RecordingPart;
  struct RecordingPartDeleter {
    void operator()(RecordingPart* part) const;
  };
  RecordingPart& Rec();
  void ToggleProgrammeEnd(ChannelCode channel, const SYSTEMTIME& now);
  void PrepareDvdMedium(std::function<void(bool)> ready);
  void ReportRecordingPiece();
  void FinishStartAttempt(HWND frame);
  void RestartWatchAfterFailedStop(bool programmeEnd);
  // The free-space watch's next look: sooner the nearer a hard disk is to its stop mark.
  void ScheduleDiskCheck();
  std::unique_ptr<RecordingPart, RecordingPartDeleter> m_RecPart;
};
