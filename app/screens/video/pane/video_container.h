// What a video pane, its surface and its back pane ask of the window that holds the panes
// (CVideoView) and of the program around it (application, main frame, main view, skin,
// settings). The container implements it; the panes never reach further.
#pragma once

#include <string>

#include "platform/gfx/gdi_types.h"
#include "platform/ui/window.h"

class CVideoViewBase;
class CCdAudioPlayer;
namespace video {
struct SurfaceMenuState;
}

class CVideoContainer {
 public:
  virtual ~CVideoContainer() = default;

  // --- the container ---------------------------------------------------------------------
  virtual HWND ContainerWnd() const = 0;
  virtual CVideoViewBase* CurrentPane() const = 0;
  virtual CVideoViewBase* LibraryPane() const = 0;
  virtual void SetDualView(BOOL on) = 0;
  virtual BOOL IsDualView() const = 0;
  // The staged screen-mode change (mode, first step); FALSE when refused.
  virtual BOOL RequestMode(int mode, int firstStep) = 0;
  // Whether the current pane is muted; the mute value kept for the active pane (main) or
  // for a pane shown beside it.
  virtual int IsMuted() const = 0;
  virtual void SetMuteValue(int value, BOOL main) = 0;
  virtual void OpenMiniPlayer() = 0;
  virtual BOOL IsMiniPlayerOpen() const = 0;
  virtual void UpdateMiniPlayerSurface() = 0;
  virtual void UpdateMiniPlayerButtons() = 0;
  virtual void UpdateFrontPanel() = 0;
  // Tuner selector: 1 main TV pane, 2 second TV pane, other values the current pane.
  virtual int IsRecording(int tuner) const = 0;
  virtual int GetTunerCount() const = 0;
  // Whether the surface stays hidden when it comes back from full screen.
  virtual BOOL IsVideoHidden() const = 0;
  virtual void SetVideoHidden(BOOL hidden) = 0;
  // A library request kept until the staged change has attached the library pane.
  virtual void QueueLibraryRequest(int type) = 0;
  virtual int IsReservedRecordingOn() const = 0;
  virtual int IsBlankScreenEnabled() const = 0;
  virtual int IsBlankScreenShown() const = 0;
  virtual void ToggleBlankScreen(int value) = 0;
  virtual void SetCurrentItemText(const std::string& text) = 0;
  // Message 50006 for the library pane.
  virtual void ForwardLibraryMessage(WPARAM wParam, LPARAM lParam) = 0;
  // The audio CD player the surfaces' menus read (null until there is one).
  virtual CCdAudioPlayer* GetCdAudioPlayer() const = 0;
  // The library screen's menu: whether the content frame is there, and the category captions.
  virtual void FillLibraryMenu(video::SurfaceMenuState* state) const = 0;
  // The current pane's picture size (the mini player's picture), and its screen fit: the
  // application's panel-fit capability and the fit mode (answers 0), a new mode (answers 0).
  virtual void SetVideoSize(int cx, int cy) = 0;
  virtual int GetScreenFit(int* capability, int* mode) = 0;
  virtual int SetScreenFit(int mode) = 0;

  // --- the program ---------------------------------------------------------------------------
  virtual HWND MainFrameWnd() const = 0;
  // The main frame's screen mode (0 to 5).
  virtual int ScreenMode() const = 0;
  // The application's pending step of a staged change (0: none).
  virtual int PendingStep() const = 0;
  virtual BOOL IsFenFullScreenRequested() const = 0;
  virtual BOOL IsFenActive() const = 0;
  virtual void ReactivateFenPanel() = 0;
  // The main view: whether it exists, its large-video layout, and asking it for screen mode 4
  // with a library request (FALSE when it refuses).
  virtual BOOL HasMainView() const = 0;
  virtual BOOL IsBigVideo() const = 0;
  virtual void ToggleBigVideo() = 0;
  virtual BOOL MainViewRequestMode(int mode, int firstStep) = 0;
  virtual BOOL HasTvSupport() const = 0;
  virtual int PanelFitCapability() const = 0;
  virtual BOOL IsDspSqueeze() const = 0;
  virtual int GetChannelCount() const = 0;
  // Writes the per-user setting m_Mute.
  virtual void StoreMute(int mute) = 0;
  // The main frame's arrow-key focus move; answers whether the focus moved.
  virtual int MoveFocusByArrow(UINT vk) = 0;
  // The bound skin: a bitmap by name (the caller owns it; null when missing) and the video
  // colours (background, text).
  virtual HBITMAP LoadSkinBitmap(const char* name) const = 0;
  virtual void GetVideoColours(COLORREF* background, COLORREF* text) const = 0;
};

// Either tuner records (tuner 1 or 2).
inline bool EitherTunerRecords(const CVideoContainer& c) { return c.IsRecording(1) != 0 || c.IsRecording(2) != 0; }
