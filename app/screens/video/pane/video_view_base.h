// The common base of the video panes (two TV panes, the DVD pane, the library pane): a view
// that owns one engine (CAvDeck), its video surface and back pane, the skinned buttons around
// the picture and the volume popup. It declares the pane contract, the operations the
// container calls on whichever pane is current, each with a default the panes override, and
// implements full screen, mute, volume, cursor hiding, the frame drawing and the front-panel
// state for all panes.
#pragma once

#include <memory>
#include <string>

#include "include/avdeck.h"
#include "platform/framework/doc_view.h"

class CVideoBase;
class CVideoBack;
class CVideoContainer;
namespace video {
struct SurfaceMenuState;
}

// A TV source: high word 4 composite input n, 5 S-video input n, otherwise a tuner channel;
// low word the number.
using ChannelCode = DWORD;

// The record the front-panel display is told from (six 32-bit words).
struct FrontPanelInfo {
  int kind = 0;   // 1 to 6
  int state = 0;  // the display's state code
  int third = 0;
  int fourth = 0;  // channel, chapter or track
  double position = 0;
};

// The display mode full screen switches back to.
struct SavedDisplayMode {
  DWORD width = 0, height = 0, bitsPerPixel = 0, frequency = 0;
};

class CVideoViewBase : public CView {
  DECLARE_DYNCREATE(CVideoViewBase)

 public:
  // Command ids of the pane's buttons and the volume popup's trackbar.
  static constexpr UINT kMiniPlayerCommand = 4125;
  static constexpr UINT kFullScreenCommand = 4213;
  static constexpr UINT kBigVideoCommand = 4214;
  static constexpr UINT kVolumeCommand = 4120;
  static constexpr UINT kMuteCommand = 4100;
  static constexpr UINT kTv1Command = 4220;
  static constexpr UINT kTv2Command = 4221;
  static constexpr UINT kVolumeTrackbar = 4105;
  static constexpr UINT kVolumePopupDialog = 476;
  static constexpr UINT_PTR kCursorTimer = 20006;
  static constexpr UINT kCursorTimerMs = 500;
  static constexpr int kCursorStillTicks = 4;
  // Library messages 50002 to 50006 are not shown to the engine; 50006 goes to the library pane.
  static constexpr UINT kLibraryMessageFirst = 50002;
  static constexpr UINT kLibraryMessageLast = 50006;

  CVideoViewBase();
  ~CVideoViewBase() override;

  // Set before creation: the container, the engine index (0, 1 tuners, 2 library, 3 DVD)
  // and the Init extra (the second TV pane's is the first engine's IsWTunerCtrl()).
  void SetContainer(CVideoContainer* container) { m_pContainer = container; }
  void SetEngineIndex(int index) { m_EngineIndex = index; }
  void SetInitExtra(int extra) { m_InitExtra = extra; }
  // The engine's Init kind (each pane's constructor sets its own; kAvDeckKind*).
  void SetEngineKind(unsigned kind) { m_EngineKind = kind; }
  int GetEngineIndex() const { return m_EngineIndex; }
  int GetViewKind() const { return m_ViewKind; }
  CAvDeck* GetEngine() const { return m_pEngine; }
  CVideoBase* GetSurface() const { return m_pVideo; }
  CVideoBack* GetBackPane() const { return m_pBack; }
  BOOL IsActive() const { return m_Active; }
  int GetVolume() const { return m_Volume; }
  BOOL IsFullScreen() const;

  // The window: a view class with double clicks and the arrow cursor; child, clip-siblings
  // and clip-children are added to the style.
  virtual BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);

  // --- the pane contract, in its order ------------------------------------------------------
  virtual void Play() {}
  virtual void SetSpeedIndex(int) {}
  virtual void Pause() {}
  virtual void Stop(int) {}
  virtual void SkipUp() {}
  virtual void SkipDown() {}
  virtual void FastForward() {}
  virtual void FastRewind() {}
  virtual void RecordNow() {}
  virtual void SetChapter(int) {}
  virtual int GetChapter() { return 0; }
  virtual int GetChapterCount() { return 0; }
  virtual void Eject() {}
  virtual int ToggleMute();
  virtual void NextInput() {}
  virtual void ToggleFullScreen();
  virtual void SwitchResolution(bool) {}
  // The picture's rectangle within *rect (mode 1 in the pane, 2 full screen). The base gives
  // the TV pane's frame insets fitted to 4:3, so that it can stand in for a pane of its own.
  virtual void GetVideoRect(RECT* rect, int mode);
  virtual void SetVideoSize(int, int) {}
  virtual int SelectChannel(ChannelCode) { return 0; }
  virtual int ApplySettings() { return 1; }
  virtual void SetVoiceMode(int) {}
  virtual void NextVoiceMode() {}
  virtual int SetPlaySpeedValue(int index, double speed);
  virtual void UpdateFrontPanel();
  virtual void GetFrontPanelInfo(FrontPanelInfo* info) { *info = m_FrontPanel; }
  virtual int PlayFile(const std::string&, int) { return 1; }
  virtual void StopRecording() {}
  // Name, title, start, end, channel, zero, quality, folder name, period, two values for the
  // library link, and whether the first recording folder is the base.
  virtual int StartRecording(const std::string&, const std::string&, const SYSTEMTIME&, const SYSTEMTIME&,
                             ChannelCode, int, int, const std::string&, int, int, int, int) {
    return 0;
  }
  // Name, title, start, channel, zero, quality, flag.
  virtual int StartDvdRecording(const std::string&, const std::string&, const SYSTEMTIME&, ChannelCode, int, int,
                                int) {
    return 0;
  }
  virtual int DubToDvd(const std::string&, const std::string&, const SYSTEMTIME&) { return 0; }
  virtual void SetVolume(int volume);
  virtual int SelectNumber(int n);
  virtual void UpdateAudioOutputButton(int) {}
  virtual void SetPreviewMode(int) {}
  virtual void OnModeChange(int) {}
  virtual void StopIfPlaying();
  virtual void OnSessionChange(int) {}
  virtual int GetScreenFit(int* capability, int* mode);
  virtual int SetScreenFit(int) { return 0; }
  virtual int OnDisplayChange(int cx, int cy);
  virtual void ToggleBlankScreen(int) {}
  virtual void EnsureMuted() {}
  virtual int IsReservedRecording() { return 0; }
  virtual int IsBlankScreenEnabled() { return 0; }
  virtual int IsBlankScreenShown() { return 0; }
  virtual void FocusBackPane() {}
  virtual void LoadSkin();
  virtual int MenuLeft() { return IsFullScreen(); }
  virtual int MenuRight() { return IsFullScreen(); }
  virtual int MenuUp() { return IsFullScreen(); }
  virtual int MenuDown() { return IsFullScreen(); }
  virtual int MenuActivate() { return IsFullScreen(); }
  virtual void SetSlideFolder(const std::string& path);
  virtual void SetSlideInterval(int seconds);
  virtual int SetMusicFolder(const std::string& name, int index);
  virtual std::string GetSlideFolder() { return m_SlideFolder; }
  virtual void ShowChannel(ChannelCode) {}
  virtual int GetChannelCount();
  virtual void SetDvdMediaType(int type) { m_DvdMediaType = type; }
  virtual int GetDvdMediaType() { return m_DvdMediaType; }
  virtual int IsRecording() { return m_Recording; }
  virtual int IsRecordingToDvd() { return m_RecordingToDvd; }
  virtual int IsDvdRecordMode() { return m_DvdRecordMode; }
  virtual int IsUsingDvd() { return m_UsingDvd; }
  virtual int IsTimeShiftOn() { return m_TimeShift; }
  virtual int IsMuted() { return m_Mute; }
  virtual int IsRecordingToProgrammeEnd() { return m_RecordEndMode == 2; }
  virtual int NeedsRecordingSdk() { return 0; }
  virtual void UpdateButtons(int flag);
  virtual void OnVolumeKey() {}
  virtual int GetPlayState() { return m_PlayState; }
  virtual int GetContentKind() { return 0; }
  virtual int OnLibraryRequest(int type);
  virtual void ResetDriver() {}
  virtual void ScheduleDriverReset(int) {}
  virtual LRESULT OnDeviceChange(WPARAM, LPARAM) { return 0; }
  // Fills the DVD submenus of the surface's context menu (the DVD pane).
  virtual void FillSurfaceMenu(video::SurfaceMenuState*) {}

  // --- used by the panes and the container ---------------------------------------------------
  // Stores the kind (1 main TV, 2 second TV, 3 DVD, 4 library) and marks its tuner button.
  void SetViewKind(int kind);
  void SetActive(int active) { m_Active = active; }
  void PlaceVideoInPane();
  void PlaceVideoFullScreen();
  int SetDisplayMode1024x768();
  void DrawFrame(CDC* dc, const RECT& update);
  void DrawLogo(CDC* dc, bool second);
  void SendFrontPanel();
  // A DVD graph left running by another pane (engine state past 1) is stopped.
  void StopStrayDvdGraph();
  // The volume as the pane shows it ("%02d" of it; empty while unknown).
  std::string VolumeText() const;
  // A button of the pane by its command id (4125, 4213, 4214, 4120, 4100, 4220, 4221).
  CWnd* GetButton(UINT id) const;
  // Whether a button shows its second image set (large video, muted, tuner recording).
  bool IsButtonSecondSet(UINT id) const;
  void SetButtonSecondSet(UINT id, bool on);
  // The volume popup (null when the engine has no audio).
  CWnd* GetVolumePopup() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnDraw(CDC* dc) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

  void OnMuteButton();
  void OnVolumeButton();
  void OnMiniPlayerButton();
  void OnFullScreenButton() { ToggleFullScreen(); }
  void OnBigVideoButton();
  void OnCursorTick();
  void LoadFrameBitmaps();
  void FreeFrameBitmaps();
  void LayoutButtons(int cx, int cy);
  bool HasTuners() const;

  // The pane's state, in the order the contract reads it.
  int m_PlayState = 1;
  CVideoBase* m_pVideo = nullptr;  // owned by its window
  CVideoContainer* m_pContainer = nullptr;
  CAvDeck* m_pEngine = nullptr;
  CVideoBack* m_pBack = nullptr;  // owned by its window
  COLORREF m_VideoBackColour = 0, m_VideoTextColour = 0xFFFFFF;
  // The seven skin buttons and the volume popup.
  struct Controls;
  std::unique_ptr<Controls> m_Controls;
  int m_Mute = 0;
  int m_Volume = -1;
  CRect m_VolumeRect;
  int m_SpeedIndex = 1, m_SavedSpeedIndex = 1, m_SpeedForced = 0, m_DisplayChangeCountdown = 0;
  double m_Speeds[3] = {1.0, 1.2, 2.5};
  int m_Recording = 0;
  FrontPanelInfo m_FrontPanel;
  int m_RecordEndMode = 0, m_RecordingToDvd = 0, m_DvdRecordMode = 0, m_TimeShift = 0, m_UsingDvd = 0;
  int m_DvdMediaType = 0, m_ScreenFit = 0;
  std::string m_SlideFolder, m_MusicFolder;
  int m_SlideInterval = 0;
  CBitmap m_VolumeBack, m_TvBack;
  enum FramePiece { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kTop, kLeft, kRight, kBottom, kLogo, kDivaLogo };
  CBitmap m_Frame[10];
  SavedDisplayMode m_SavedMode;
  int m_EngineIndex = 0, m_ViewKind = -1, m_InitExtra = 1;
  unsigned m_EngineKind = 0;
  int m_Active = 0;
  CFont m_Font;
  UINT_PTR m_CursorTimer = 0;
  POINT m_LastCursor{-1, -1};
  int m_StillTicks = 0;
  bool m_CursorHidden = false;
};
