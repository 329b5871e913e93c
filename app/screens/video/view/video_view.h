// CVideoView: the view that holds the video. It creates and owns the panes (two TV panes when
// the model has TV, the DVD pane and the library pane, each over its own engine), keeps one
// of them current, runs the staged screen-mode change, lays the panes out, routes the media
// library's requests, mirrors its commands to the main frame and answers what the rest of the
// program asks of the video, forwarding to the right pane.
//
// The TV panes are CVideoViewTV, the DVD pane CVideoViewDVD, the library pane CVideoViewLib.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/kit/popups/volume_target.h"
#include "app/screens/video/discs/dialogs/disc_access.h"
#include "app/screens/video/dvd/chapter_list_dlg.h"
#include "app/screens/video/dvd/video_view_dvd.h"
#include "app/screens/video/libctrl/media_lib_ctrl.h"
#include "app/screens/video/pane/video_container.h"
#include "app/screens/video/tv/tv_services.h"
#include "app/screens/video/view/facade_logic.h"
#include "app/screens/video/view/finalize_mutex.h"
#include "app/screens/video/view/video_host.h"
#include "app/screens/video/view/video_view_recording.h"
#include "app/screens/video/view/wave_volume.h"
#include "platform/framework/doc_view.h"

class CVideoViewBase;
class CVideoBase;
namespace video {
class CVideoViewLibServices;
}
class CVideoBack;
class CMiniPlayerWnd;

// The media library's request to the video view: wParam the request type.
inline constexpr UINT WM_VIDEO_LIBRARY_REQUEST = WM_USER + 3975;
// The mini player has closed: wParam nonzero asks the main frame to close.
inline constexpr UINT WM_VIDEO_MINI_CLOSED = WM_APP + 9;

// The panes' volume popups are owned by the container, which takes the volume they set.
class CVideoView : public CView,
                   public CVideoContainer,
                   public video::CTvServices,
                   public video::CDvdServices,
                   public video::CChapterSource,
                   public IVolumeTarget {
  DECLARE_DYNCREATE(CVideoView)
 public:
  // Pane kinds (GetChildView).
  static constexpr int kCurrent = 0, kMainTv = 1, kSecondTv = 2, kDvd = 3, kLibrary = 4;
  // The panes' control ids: this plus the kind (4301 main TV ... 4304 library).
  static constexpr UINT kPaneIdBase = 4300;

  CVideoView();
  ~CVideoView() override;

  // The program around the video view; set before Create (the main window binds its parts).
  void SetHosts(const video::VideoHosts& hosts) { hosts_ = hosts; }
  const video::VideoHosts& Hosts() const { return hosts_; }
  // A child with double clicks and the arrow cursor, clipping its siblings and children.
  // FALSE without every host.
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);

  // --- panes -------------------------------------------------------------------------------
  void ActivateView(CVideoViewBase* pane);
  // 0 current, 1 main TV, 2 second TV, 3 DVD, 4 library; null for anything else or a missing pane.
  CVideoViewBase* GetChildView(int kind) const;
  // The TV pane of an engine index; a negative index gives the shown TV pane.
  CVideoViewBase* GetViewByTuner(int engineIndex) const;
  CVideoBase* CurrentSurface() const { return surface_; }

  // --- the staged screen-mode change --------------------------------------------------------
  // Starts a change to `mode` (the refusals tell the user why); the application's idle time
  // then runs its phases. Answers whether the change was accepted.
  BOOL RequestMode(int mode, int firstStep) override;
  // One phase: 1 leave, 2 begin, 3 start, 4 end, 0 attach.
  void OnModeChange(int phase);
  // One idle period of a pending change (the application's idle handler); false when none is pending.
  bool RunIdleModeStep();
  // A library request a pane could not take now: sent again when the change it asked for has
  // attached the library pane.
  void QueueLibraryRequest(int type) override;
  int QueuedLibraryRequest() const { return pendingLibraryRequest_ ? libraryRequestType_ : 0; }

  // --- layout and the other container operations --------------------------------------------
  void SetDualView(BOOL on) override;
  BOOL IsDualView() const override { return dualView_; }
  void SwitchTuner(int n) override;
  void SaveWaveVolume() override;
  void RestoreWaveVolume() override;
  // The video area on the screen (dual: the area of the dual view).
  void CalcVideoRect(RECT* r, BOOL dual) const;
  BOOL IsMiniPlayerOpen() const override { return miniPlayerOpen_; }
  // The mini player takes the picture over and the main frame is minimised; refused while a
  // staged change is pending, when it is open, or (TV) while a reservation slot gets ready.
  void OpenMiniPlayer() override;
  void UpdateMiniPlayerSurface() override;
  void UpdateMiniPlayerButtons() override;
  // Closes an open mini player: a nonzero flag closes the program after it, else the main
  // window comes back.
  void CloseMiniPlayer(BOOL closeProgram);
  CMiniPlayerWnd* MiniPlayer() const { return mini_; }

  // --- the facade --------------------------------------------------------------------------
  void ToggleFullScreen();
  void SetFullScreen(BOOL on);
  void PlaceVideoInPane();
  void ShowVideo(BOOL show) override;
  BOOL IsVideoHidden() const override { return videoHidden_; }
  void SetVideoHidden(BOOL hidden) override { videoHidden_ = hidden; }
  LRESULT OnAppCommand(int command);
  void UpdateFrontPanel() override;
  int IsRecording(int n) const override;
  int GetPlayState(int n) const;
  void StopRecording(int n);
  int IsReservedRecordingOn() const override;
  int IsBlankScreenEnabled() const override;
  int IsBlankScreenShown() const override;
  void ToggleBlankScreen(int value) override;
  int GetTunerCount() const override;
  int GetChannel(int n) const;
  int IsMuted() const override;
  void SetMuteValue(int value, BOOL main) override;
  int GetMuteValue(int main) const { return main ? mainMute_ : secondMute_; }
  int GetDvdAudioOutput() const;
  void SetDvdAudioOutput(int v);
  int GetDvdAudioCapabilities() const;
  // Steps the DVD audio output (a second start's "DVDA"), applies and stores it.
  void CycleDvdAudioOutput();
  int GetDvdRatingCode() const override;
  // The DVD pane's parental level by rating index; 1 when the engine took it, 0 otherwise.
  int SetDvdParentalLevel(int level);
  void SetCurrentItemText(const std::string& text) override;
  void ForwardLibraryMessage(WPARAM wParam, LPARAM lParam) override;
  BOOL IsPciBoard() const;
  BOOL LacksDvdEngine() const;
  void ReloadSkins();
  void StopAllPlayback();
  // Forwards to the current pane.
  int SelectNumber(int n) override;
  int PressEnter();
  void SetVolume(int v) override;
  void SetVoiceMode(int m);
  void UpdateAudioOutputButton(int output);
  // The slide show's play path, interval and music category (with its id; the answer is the
  // library pane's).
  void SetSlideFolder(const std::string& path);
  void SetSlideInterval(int seconds);
  int SetMusicFolder(const std::string& name, int index);
  // The current pane is one of the two TV panes.
  bool IsTvPaneCurrent() const;
  void SetVideoSize(int cx, int cy) override;
  int GetScreenFit(int* capability, int* mode) override;
  int SetScreenFit(int mode) override;
  void EnsureMuted();
  void FocusBackPane();
  int NeedsRecordingSdk();
  void OnDisplayChange(int cx, int cy);
  // By tuner selector (1 main TV, 2 second TV, else the current pane).
  int SelectChannel(DWORD code, int n);
  void SetPreviewMode(int v, int n);
  int IsTimeShiftOn(int n) const;
  int IsDvdRecordMode(int n) const;
  int IsRecordingToProgrammeEnd(int n) const;
  // A reservation's recording (the pane's twelve arguments, then the selector); 0 without the pane.
  int StartRecording(const std::string& name, const std::string& title, const SYSTEMTIME& start,
                     const SYSTEMTIME& end, DWORD channel, int zero, int quality, const std::string& folder,
                     int period, int link1, int link2, int firstFolderIsBase, int n);
  // Directly to DVD (the pane's seven arguments, then the selector); 0 when it did not start.
  int StartDvdRecording(const std::string& name, const std::string& title, const SYSTEMTIME& start, DWORD channel,
                        int zero, int quality, int flag, int n);
  void SetDvdMediaType(int type, int n);
  // To both TV panes, main first.
  void SetBufferFolder(const std::string& folder);
  void SetRecordFolder(const std::string& folder);
  void SetBufferMinutes(int minutes);
  void SetAudioSamplingRate(int index);
  void SetRecLevel(int level);
  void SetBrightness(int v);
  void SetContrast(int v);
  void SetHue(int v);
  void SetSaturation(int v);
  void ScheduleDriverReset(int ms);
  // To every pane: main TV, second TV, DVD, library.
  void SetPlaySpeedValue(int index, double speed);
  void ResetDrivers(int flag);
  // Every pane gets the event; the answer is the library pane's.
  LRESULT OnDeviceChange(WPARAM event, LPARAM data);
  // --- what the DVD pane asks (video::CDvdServices) ------------------------------------------
  void RefreshChapterList() override;
  void SelectCurrentChapter() override;
  void FillListPageOnce() override;
  void ReapplyDvdAudioOutput() override;
  int ResolutionSwitchAllowed() override;
  CCdAudioPlayer* GetCdAudioPlayer() const override;
  void FillLibraryMenu(video::SurfaceMenuState* s) const override;
  // --- what the chapter list page asks (video::CChapterSource) --------------------------------
  void SetAudioCdFlag(BOOL on) override;
  int DvdPaneState() const override;
  void OnSessionChange(int code);
  // Input queries by kind: 0 the shown TV pane, 1 main, 2 second.
  void GetVideoInputCount(WORD* composite, WORD* svideo, int kind) const;
  int HasAudioChip(int kind) const;
  int GetEncoderChipType() const;
  BOOL IsTvOutAvailable() const;
  int GetDvdChapter() const override;
  int GetDvdChapterCount() const override;
  char GetDvdActiveDrive() const override;
  int GetContentKind() const;
  // The library pane hands the position of what it played last to the library (the close and
  // the end of the session).
  void FlushLastPlayed();
  // The media-busy flag (the main frame passes no device arrival or removal while it is set).
  int IsAudioCdMode() const override { return mediaBusy_; }
  // The TV pane the home screen's channel strip may stop and retune: the main one, else the
  // second, that records nothing (each examined pane's buttons are updated first); null when none.
  CVideoViewBase* GetFreeTvPane();
  void SetMediaBusy(int busy) override { mediaBusy_ = busy; }

  // --- DVD media: the recording pane's writer (dvd_media.cpp) --------------------------------
  // The recording pane is the main TV pane while its window exists. Without it each call
  // answers as noted in brackets.
  CVideoViewBase* RecordingPane() const;
  int StartDvdCaptureNoTs(const char* path, WORD kbps, int resolution, bool flag, int level, int mediaType,
                          int lpcm);  // [-1]
  int StartDvdCapture(const char* path, WORD kbps, int resolution, bool flag, int level, int mediaType,
                      int lpcm);                                        // [-1]
  int StartFileDvdPreview(const char* path, int mediaType, int lpcm);  // [-1]
  int SetProgramInfo(const char* title, int y, int mo, int d, int h, int mi, int s);  // [-1]
  int SetPvrMenuInformation(int menu, const char* text, const char* title, int y, int mo, int d, int h, int mi,
                            int s);  // [-1]
  int LockDevice();                  // [-1]
  int StartFormat(int type);         // [-1]
  int EndFormat();                   // [-1]
  int GetFormatPercentage();         // [0]
  int StartFinalize();               // [-1]
  int EndFinalize();                 // [-1]
  int GetFinalizePercentage();       // [0]
  int IsFinalizeMedium() override;   // [0]
  int IsRecordingSdkInitialized() override;  // [-1, which counts as initialised]
  DWORD GetRecFreeBlocks();          // [0]
  int IsAnyRecordingToDvd() const override;
  int IsAnyUsingDvd() const;
  // 0 writable, 1 needs formatting, 2 blank, 3 finalized, -1 no medium; while a pane records
  // to or uses the DVD the engine is not asked and the kept media type is answered.
  int CheckDvdRecordingDrive(int drive, int* mediaType);
  // Free 2048-byte blocks of a drive, of the DVD recording drive m_VCRRecFileDrv3.
  DWORD GetFreeBlocks(int drive);
  DWORD GetDvdFreeBlocks();
  int LoadRecordingSdk();
  int UnloadRecordingSdk();
  // 0 when the tray opened (the recording support is unloaded then, when it may be).
  int OpenTray(int drive);
  int EjectMedium();
  bool AcquireFinalizeMutex();
  // Finalizes a medium that needs it under the finalize mutex; with eject, a finalized medium
  // is ejected and the time stored in m_FEETime.
  void Finalize(BOOL eject) override;
  bool IsFinalizing() const { return finalizing_; }
  // The DVD media type (0 -VR, else +VR) of a pane by tuner selector, the current one by default.
  int GetDvdMediaType(int n = 0) const;
  // The DVD engine's parental password, compared where it is read and never handed out
  // (CheckParentalPassword: 1 same, 0 not, -1 unreadable). Typed texts are UTF-8.
  int CheckParentalPassword(const std::string& typed) const;
  int ParentalPasswordState() const;  // 1 set, 0 none, -1 unreadable
  int SetParentalPassword(const std::string& password);
  // What the disc dialogs reach through the view.
  discs::DiscOperation FormatOperation();
  discs::DiscOperation FinalizeOperation();
  discs::ParentalPasswordAccess ParentalPassword();
  // After a format: the drive check again once a second, at most 30 times, until it answers 0;
  // `done` gets the last answer. Runs on a timer of the view, so the UI keeps answering.
  static constexpr UINT_PTR kDriveRecheckTimer = 0x5107;
  void RecheckDvdDrive(int drive, std::function<void(int answer, int mediaType)> done);

  // --- what the panes ask of the container and of the program ------------------------------
  HWND ContainerWnd() const override { return m_hWnd; }
  CVideoViewBase* CurrentPane() const override { return current_; }
  CVideoViewBase* LibraryPane() const override { return library_; }
  HWND MainFrameWnd() const override;
  int ScreenMode() const override { return CurrentMode(); }
  int PendingStep() const override;
  BOOL IsFenFullScreenRequested() const override;
  BOOL IsFenActive() const override;
  void ReactivateFenPanel() override;
  BOOL HasMainView() const override;
  BOOL IsBigVideo() const override;
  void ToggleBigVideo() override;
  BOOL MainViewRequestMode(int mode, int firstStep) override;
  BOOL HasTvSupport() const override;
  int PanelFitCapability() const override;
  BOOL IsDspSqueeze() const override;
  int GetChannelCount() const override;
  void StoreMute(int mute) override;
  int MoveFocusByArrow(UINT vk) override;
  HBITMAP LoadSkinBitmap(const char* name) const override;
  void GetVideoColours(COLORREF* background, COLORREF* text) const override;

  // --- what the TV panes ask of the program (video_view_tv_panes.cpp) --------------------------
  const chtable::CChannelTable* Channels() const override;
  int DisplayAspectCode() const override;
  bool IsConsoleSession() const override;
  bool IsModalOpen() const override;
  void ShowMessage(const std::string& text, UINT icon) override;
  int SlotState(int tuner) const override;
  int StoredMute(bool main) const override { return main ? mainMute_ : secondMute_; }
  int RecordingTuner() const override;
  bool AnyTunerRecordsToDvd() const override;
  int SlotRemoteNumber(int tuner) const override;
  void NotifyRemoteReservation(int number) override;
  bool IsSessionLocked() const override;
  void CloseEpgClientWindow() override;
  void ReRegisterRepeating(int slot) override;
  void FindNextReservations() override;
  void RefreshChannelListTitles() override;
  void HighlightCurrentSource() override;
  void RebuildChannelListPage() override;
  void ShowListPageForMode() override;
  // Ends the TV panes' engines (finalizing an unfinalized DVD unless told not to) before the
  // windows go.
  void ShutdownTvPanes(bool finalize = true);

  // --- what the TV panes' recording asks (video_view_recording.cpp) -----------------------------
  video::CTvRecordingServices& RecordingServices() override;
  // The engine index of the recording pane (the TV pane the DVD writer works on).
  int MainEngineIndex() const { return mainEngineIndex_; }
  void SetMainEngineIndex(int index) { mainEngineIndex_ = index; }

  // Makes a pane of the container (the tests give their own); null when it cannot be made.
  using PaneFactory = std::function<std::unique_ptr<CVideoViewBase>(int engineIndex, int kind)>;
  void SetPaneFactory(PaneFactory f) { paneFactory_ = std::move(f); }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(CDC*) override {}
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  LRESULT OnContextMenuMessage(WPARAM wp, LPARAM lp);
  LRESULT OnNcLButtonDown(WPARAM wp, LPARAM lp);
  LRESULT OnMiniPlayerClosed(WPARAM wp, LPARAM lp);
  LRESULT OnLibraryRequest(WPARAM wp, LPARAM lp);
  LRESULT OnImeSetContext(WPARAM wp, LPARAM lp);
  LRESULT OnAppCommandMessage(WPARAM wp, LPARAM lp);
  CVideoViewBase* MakePane(int engineIndex, int kind, int initExtra);
  void DestroyPanes();
  void ArrangeDualView();
  void Layout();
  void ShowPane(CVideoViewBase* pane, bool show);
  void ShowTvPicture(CVideoViewBase* pane, bool on);
  int CurrentMode() const;
  CVideoViewBase* PaneOf(int n) const;  // tuner selector
  // A TV pane put in or out of use; a pane of another class (the tests') shows its engine's
  // live picture instead.
  void PutTvPaneInUse(CVideoViewBase* pane, bool on);
  // The dual view's partner out of use while the dual view is on (before the mini player opens
  // and before the home screen).
  void TakePartnerOutOfUse();
  // The overlay modes of the TV panes after the dual view's arrangement changed the partner.
  void ArrangeTvOverlay(CVideoViewBase* oldPartner);

  video::VideoHosts hosts_;
  PaneFactory paneFactory_;
  int pendingLibraryRequest_ = 0;
  int libraryRequestType_ = 0;
  int mediaBusy_ = 0;
  CVideoBase* surface_ = nullptr;
  CVideoBack* back_ = nullptr;
  CVideoViewBase* shownTv_ = nullptr;
  CVideoViewBase* mainTv_ = nullptr;
  CVideoViewBase* secondTv_ = nullptr;
  CVideoViewBase* partner_ = nullptr;
  CVideoViewBase* dvd_ = nullptr;
  CVideoViewBase* library_ = nullptr;
  CVideoViewBase* current_ = nullptr;
  video::WaveVolume wave_;
  int targetMode_ = -1;
  // The first mode change has begun: before it the panes' states (made at creation, nothing
  // playing) are not the display's to show, which keeps idle until that change shows its own.
  bool frontPanelShown_ = false;
  BOOL miniPlayerOpen_ = FALSE;
  CMiniPlayerWnd* mini_ = nullptr;  // frees itself with its window
  BOOL videoHidden_ = FALSE;
  int mainMute_ = 0;
  int secondMute_ = 1;
  int mainEngineIndex_ = 0;
  BOOL dualView_ = FALSE;
  int tunerCount_ = 0;  // found at creation
  bool waitCursor_ = false;
  // DVD media (dvd_media.cpp).
  static void OnDriveRecheckTimer(HWND hwnd, UINT, UINT_PTR, DWORD);
  // The library connection this window owns outside the library screen.
  video::CMediaLibCtrl libraryLink_;
  video::FinalizeMutex finalizeMutex_;
  std::unique_ptr<video::CVideoViewRecording> recording_;
  std::unique_ptr<video::CVideoViewLibServices> libServices_;
  bool finalizing_ = false;
  struct DriveRecheck {
    int drive = 0, left = 0;
    std::function<void(int, int)> done;
  } recheck_;
};
