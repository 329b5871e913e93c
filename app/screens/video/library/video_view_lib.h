// CVideoViewLib: the video pane of the library screen (mode 4). It plays library recordings
// through its engine's file player (speeds, byte mode, repeat, resume position and the 80 %
// mark), movies and sounds through the surface's player and pictures through the slide show,
// takes the library's requests, and copies a recording to a DVD medium on the recording
// tuner's engine (dubbing, video_view_lib_dubbing.cpp).
//
// Releasing a playback graph is announced late (the file player's stopped notice, message
// 50006): until it arrives, a file to play and a play request are kept, never started, so
// the old graph's notice can never end the new playback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/screens/video/library/lib_services.h"
#include "app/screens/video/pane/video_view_base.h"

class CVideoViewLib : public CVideoViewBase {
  DECLARE_DYNCREATE(CVideoViewLib)

 public:
  static constexpr UINT kPlayCommand = 4101, kRecordCommand = 4102, kStopCommand = 4103, kSeekBar = 4106;
  static constexpr UINT kSpeed1Command = 4107, kSpeed2Command = 4108, kSpeed3Command = 4109;
  static constexpr UINT kFastForwardCommand = 4112, kRewindCommand = 4113;
  static constexpr UINT kSeekForwardCommand = 4124, kSeekBackCommand = 4130;
  static constexpr UINT kUpCommand = 4208, kDownCommand = 4209, kPauseCommand = 4210, kEjectCommand = 4212;
  static constexpr UINT kRepeatCommand = 61233;
  static constexpr UINT_PTR kStateTimer = 20010, kPositionTimer = 4127, kDiskTimer = 4129;
  static constexpr UINT kTimerMs = 1000, kDiskTimerMs = 60000;
  static constexpr UINT kPauseMessage = WM_APP + 102, kPlayMessage = WM_APP + 103;
  // Request 13 waits for the engine's stop at most this many 100 ms steps.
  static constexpr int kStopWaitSteps = 50;

  CVideoViewLib();
  ~CVideoViewLib() override;

  // Set by the video view before creation; the pane is not made without all four.
  void SetLibServices(const video::LibServices& services) { m_Services = services; }

  // --- the pane contract ------------------------------------------------------------------
  void Play() override;
  void SetSpeedIndex(int i) override;
  void Pause() override;
  void Stop(int flag) override;
  void SkipUp() override;
  void SkipDown() override;
  void FastForward() override;
  void FastRewind() override;
  int ToggleMute() override;
  void GetVideoRect(RECT* rect, int type) override;
  void SetVideoSize(int cx, int cy) override;
  int ApplySettings() override;
  void SetSlideInterval(int seconds) override;
  int SetMusicFolder(const std::string& name, int index) override;
  void UpdateFrontPanel() override;
  int PlayFile(const std::string& path, int type) override;
  void StopRecording() override;
  int DubToDvd(const std::string& path, const std::string& title, const SYSTEMTIME& time) override;
  void OnModeChange(int phase) override;
  void OnSessionChange(int code) override;
  void LoadSkin() override;
  void UpdateButtons(int flag) override;
  void OnVolumeKey() override;
  int GetContentKind() override { return m_Kind; }
  int OnLibraryRequest(int type) override;

  // --- what the video view forwards ---------------------------------------------------------
  // The file player's state notice (message 50006, the state in lParam).
  void OnFilePlayerState(WPARAM wParam, LPARAM state);
  // Hands the kept resume position to the library (before it deletes content, at the close).
  void SaveResume();
  // The engine's play-state notice (WM_USER+201).
  LRESULT OnAvDeckEvent(WPARAM wParam, LPARAM lParam);
  // The dubbing's start: the medium checks with the format question, then DubToDvd.
  void StartDubbing(const std::string& path, const std::string& title);

  // --- what tests and the mini player read ----------------------------------------------------
  int NextKind() const { return m_NextKind; }
  int RepeatMode() const { return m_RepeatMode; }
  int FileMode() const { return m_FileMode; }
  std::int64_t ByteStep() const { return m_ByteStep; }
  const std::string& TimeText() const { return m_TimeText; }
  bool IsReleasingGraph() const { return m_GraphReleasing != 0; }
  const std::string& PendingFile() const { return m_PendingFile; }
  int PendingRequest() const { return m_PendingRequest; }
  int SpeedIndex() const { return m_SpeedIndex; }
  double KeptSpeed() const { return m_KeptSpeed; }
  int IsDubbing() const { return m_Dubbing; }
  std::int64_t DiskThreshold() const { return m_DiskThreshold; }
  bool Watched80() const { return m_Watched80 != 0; }
  UINT_PTR TimerId(UINT_PTR id) const;
  CWnd* GetControl(UINT id) const;
  void GetSeekBar(int* thumb, int* minimum, int* maximum, int* page) const;
  // One tick of each timer and the seek bar's scroll handler.
  void OnStateTick();
  void OnPositionTick();
  void OnDiskTick();
  void OnSeekBarScroll(int code);
  void SeekForward() { SeekStep(true); }
  void SeekBack() { SeekStep(false); }
  void UpdateSeekBar();

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnDraw(CDC* dc) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;

 private:
  struct LibControls;
  video::CLibLibrary& Library() { return *m_Services.library; }
  video::CLibSlideShow& Slides() { return *m_Services.slides; }
  const video::CLibSlideShow& Slides() const { return *m_Services.slides; }
  video::CLibProgram& Program() { return *m_Services.program; }
  const video::CLibProgram& Program() const { return *m_Services.program; }
  video::CLibDvdWriter& Writer() { return *m_Services.writer; }
  void RefreshPlayState(int flag);
  void StartTimer(UINT_PTR id);
  void KillOwnTimer(UINT_PTR id);
  void StopPositionTimer();
  void DisableControls();
  void LayoutControls(int cx, int cy);
  void LoadImages();
  void Seek(int pos, int max, int code);
  void SeekStep(bool forward);
  void RunPlayRequest(int type);
  void OnRepeatButton();
  // The library list's next (1) or previous (0) row plays; refused while dubbing.
  void MoveRow(int forward);
  void OnStopButton() { Stop(0); }
  void OnCategoryCommand(UINT id);
  LRESULT OnGraphNotice(WPARAM, LPARAM);
  LRESULT OnPlaySpeedNotice(WPARAM, LPARAM);
  LRESULT OnPauseMessage(WPARAM, LPARAM);
  LRESULT OnPlayMessage(WPARAM, LPARAM);
  bool MiniPlayerOpen() const;
  bool Dubbing() const { return m_Recording && m_Dubbing; }
  void Lock(bool on);
  // The dubbing's end steps after the engine has stopped the copy (or failed to).
  void EndDubbing(bool stopped);

  std::unique_ptr<LibControls> m_LibControls;
  video::LibServices m_Services;
  int m_Kind = video_kind_recording, m_NextKind = video_kind_recording;
  int m_FileMode = 0;
  std::string m_TimeText;
  CRect m_TimeRect{77, 15, 197, 30};
  double m_KeptSpeed = 1.0;
  int m_Dubbing = 0;
  std::string m_DubTitle;
  SYSTEMTIME m_DubTime{};
  int m_LastScroll = 255;
  int m_SeekPage = 10;
  std::int64_t m_ByteStep = 0;
  int m_RepeatMode = 0;
  UINT_PTR m_StateTimer = 0, m_PositionTimer = 0, m_DiskTimer = 0;
  bool m_InTimer = false, m_InButtons = false, m_InVolume = false;
  int m_FromLibrary = 0;
  // The slide show the library started fills the large video it asked for: stopped, the
  // library takes its place on the screen again.
  bool m_ShowMadeBig = false;
  int m_LastFileStatus = 0;
  int m_GraphReleasing = 0;
  int m_PendingRequest = 0;
  std::string m_PendingFile;
  int m_ResumeSpeed = 0;
  int m_PauseSpeedIndex = 1;  // the speed index at the last pause
  int m_ReturnedToNormal = 0;
  std::int64_t m_DiskThreshold = 0;
  std::string m_ResumeFile;
  int m_Watched80 = 0;
  double m_LastPosition = 0, m_Duration = 0;
  int m_LockDepth = 0;
  CBitmap m_Corners[4];
  CBitmap m_SpeedBack;
  CFont m_TimeFont;

  static constexpr int video_kind_recording = 2;
};
