// CVideoViewDVD: the video pane of the DVD screen (mode 2) and the audio CD screen (mode 3).
// It plays DVD-Video and audio CDs only through its engine's DVD_ and Audio_ calls, learns
// everything by polling on two one-second timers, draws its transport row, seek bar and
// position text, carries out the DVD popup menus' commands and has four screen-fit modes.
#pragma once

#include <memory>
#include <string>

#include "app/screens/video/dvd/cd_audio_player.h"
#include "app/screens/video/pane/video_view_base.h"

namespace video {

// What the DVD pane asks of the video view beyond the pane container; the video view answers.
class CDvdServices {
 public:
  virtual ~CDvdServices() = default;
  // The reservation list window's list pages beside the video.
  virtual void RefreshChapterList() = 0;
  virtual void SelectCurrentChapter() = 0;
  virtual void ShowListPageForMode() = 0;
  virtual void FillListPageOnce() = 0;
  // The recording pane's DVD writer.
  virtual int IsAnyRecordingToDvd() const = 0;
  virtual void Finalize(BOOL eject) = 0;
  virtual int IsRecordingSdkInitialized() = 0;
  // The wave-out volume kept while the DVD screen plays.
  virtual void SaveWaveVolume() = 0;
  // While set, device-change notices are not passed to the panes.
  virtual void SetDeviceChangeHold(int hold) = 0;
  // The DVD audio output as the engine reports it, applied again.
  virtual void ReapplyDvdAudioOutput() = 0;
  // The rating index the engine reports (CVideoView::GetDvdRatingCode); -1 when unknown.
  virtual int GetDvdRatingCode() const = 0;
  // The application's resolution-switch-allowed value.
  virtual int ResolutionSwitchAllowed() = 0;
};

}  // namespace video

class CVideoViewDVD : public CVideoViewBase {
  DECLARE_DYNCREATE(CVideoViewDVD)

 public:
  static constexpr UINT kPlayCommand = 4101, kRecordCommand = 4102, kStopCommand = 4103, kSeekBar = 4106;
  static constexpr UINT kSpeed1Command = 4107, kSpeed2Command = 4108, kSpeed3Command = 4109;
  static constexpr UINT kNextChapterCommand = 4110, kPrevChapterCommand = 4111;
  static constexpr UINT kFastForwardCommand = 4112, kRewindCommand = 4113;
  static constexpr UINT kTitleMenuCommand = 4117, kRootMenuCommand = 4118;
  static constexpr UINT kSeekForwardCommand = 4124, kSeekBackCommand = 4130;
  static constexpr UINT kAudioOutputCommand = 4206, kPauseCommand = 4210, kEjectCommand = 4212;
  static constexpr UINT_PTR kStateTimer = 20010, kPositionTimer = 4215;
  static constexpr UINT kTimerMs = 1000;
  static constexpr UINT kPauseMessage = WM_APP + 102, kPlayMessage = WM_APP + 103;
  static constexpr int kNoTitle = int(0x80000000u);
  static constexpr int kColumnGap = 4;  // between the video area and the right column

  CVideoViewDVD();
  ~CVideoViewDVD() override;

  // Set by the video view before creation; the pane is not made without it.
  void SetDvdServices(video::CDvdServices* services) { m_Services = services; }

  // --- the pane contract ------------------------------------------------------------------
  void Play() override;
  void Pause() override;
  void Stop(int) override;
  void SkipUp() override;
  void SkipDown() override;
  void FastForward() override;
  void FastRewind() override;
  void SetChapter(int n) override;
  int GetChapter() override;
  int GetChapterCount() override;
  int SelectNumber(int n) override;
  void Eject() override;
  void GetVideoRect(RECT* rect, int mode) override;
  void SetVideoSize(int cx, int cy) override;
  int GetScreenFit(int* allowed, int* mode) override;
  int SetScreenFit(int mode) override;
  int ApplySettings() override;
  void UpdateFrontPanel() override;
  void UpdateAudioOutputButton(int value) override;
  void OnModeChange(int phase) override;
  void OnSessionChange(int code) override;
  int MenuLeft() override { return SelectButton(3); }
  int MenuRight() override { return SelectButton(4); }
  int MenuUp() override { return SelectButton(1); }
  int MenuDown() override { return SelectButton(2); }
  int MenuActivate() override;
  int NeedsRecordingSdk() override;
  void UpdateButtons(int fromTimer) override;
  void OnVolumeKey() override;
  void LoadSkin() override;
  int OnDeviceChange(WPARAM a, LPARAM b) override;
  void FillSurfaceMenu(video::SurfaceMenuState* state) override;

  // --- the container's DVD operations -------------------------------------------------------
  int SetAudioOutput(int value);
  int GetAudioOutput();
  int SetParentalLevel(int ratingIndex);
  int GetParentalSettings(int* level, char* password256, WORD* country);
  int SetParentalPassword(const char* text);
  int GetDecodeEngineType();
  char GetActiveDrive();

  // The audio-CD flag (set by the chapter list page): the front panel shows kind 6.
  void SetAudioCdFlag(BOOL on) { m_AudioCd = on; }
  BOOL IsAudioCdFlag() const { return m_AudioCd; }
  CCdAudioPlayer* CdPlayer() { return &m_CdPlayer; }

  // What tests and the mini player read.
  const std::string& PositionText() const { return m_PositionText; }
  RECT PositionTextRect() const;
  // The black area the picture lies in (client coordinates): it ends before the right column.
  RECT VideoAreaRect() const;
  UINT_PTR StateTimerId() const { return m_StateTimer; }
  UINT_PTR PositionTimerId() const { return m_PositionTimer; }
  int ScreenFitMode() const { return m_ScreenFit; }
  CWnd* GetControl(UINT id) const;
  // The seek bar's thumb, range and page as last set.
  void GetSeekBar(int* thumb, int* maximum, int* page) const;
  // The scroll handler of the seek bar (WM_HSCROLL from 4106).
  void OnSeekBarScroll(int code);
  // One tick of each timer.
  void OnStateTick();
  void OnPositionTick();
  void SeekForward();
  void SeekBack();

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnDraw(CDC* dc) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;

 private:
  struct DvdControls;
  video::CDvdServices& Services();
  void RefreshState();
  void ApplyControlStates(int oldState);
  void StartTimer(UINT_PTR id);
  void StopTimer(UINT_PTR id);
  void LoadImages();
  void LayoutControls(int cx, int cy);
  int ColumnX(UINT id, int cx) const;
  int ColumnLimit(int cx) const;
  void DrawPane(CDC* dc, const RECT& update);
  int SelectButton(int direction);
  void SeekWith(int code);
  void RunMenuCommand(UINT id);
  void OnTitleMenu();
  void OnRootMenu();
  void OnChapterMenu();
  void OnAngleMenu();
  void OnCaptionsOff();
  void OnCaptionsOn();
  void OnAudioOutputButton() { UpdateAudioOutputButton(0); }
  void OnRepeatCommand(UINT id);
  // Whether the engine plays the audio CD (its active drive holds it).
  bool PlaysAudioCd();
  // The CD's repeat at a state tick: a track, or the disc, that ended by itself starts again.
  void RepeatCd(int stateBefore);
  void OnStopButton() { Stop(0); }
  LRESULT OnPauseMessage(WPARAM, LPARAM);
  LRESULT OnPlayMessage(WPARAM, LPARAM);
  // The letter of the first optical drive holding a disc, or 'D' + m_DVDDriveNo.
  char EjectDrive() const;
  bool MiniPlayerOpen() const;

  std::unique_ptr<DvdControls> m_DvdControls;
  video::CDvdServices* m_Services = nullptr;
  CCdAudioPlayer m_CdPlayer;
  int m_LastTitle = 0, m_LastChapter = 0;
  std::string m_PositionText;
  UINT_PTR m_StateTimer = 0, m_PositionTimer = 0;
  int m_LastScroll = 255;
  bool m_InUpdate = false, m_InVolume = false, m_InTimer = false;
  BOOL m_AudioCd = FALSE;
  int m_CdTrack = 0;          // the CD's track playing at the last tick, 0 when none
  bool m_UserMoved = false;   // the user moved or stopped since the last tick
  int m_Length = 0, m_Position = 0;
  CBitmap m_Corners[4];
  CBitmap m_SpeedBack;
  CFont m_TextFont;
};
