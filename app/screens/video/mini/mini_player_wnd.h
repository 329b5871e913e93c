// CMiniPlayerWnd: the small topmost window that takes the video picture over while the main
// window is minimised. It keeps the picture's ratio while sized, carries its own skin buttons
// (posted to the container as commands), floats or docks at the right screen edge as a desktop
// toolbar with the channel panel below the picture, and gives the picture back when it closes,
// restoring the main window or closing the program.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "app/common/kit/appbar/app_bar_wnd.h"
#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/screens/video/mini/mini_player_rules.h"
#include "platform/framework/common_controls.h"
#include "platform/framework/gdi.h"

class CVideoContainer;
class CChannelPanelWnd;
namespace catalogue {
class IMediaLib;
}

// The mini player has closed (to the container): wParam nonzero asks the main frame to close.
inline constexpr UINT WM_MINI_PLAYER_CLOSED = WM_APP + 9;

class CMiniPlayerWnd : public CAppBarWnd {
 public:
  static constexpr DWORD kFloatingStyle = 0x868C0000;  // popup, clip, border, system menu, sizing frame
  static constexpr UINT kChannelPanelId = 0xE900;
  static constexpr const char* kClassName = "TarvoFenMiniPlayer";

  // The ratio follows the main frame's screen mode now.
  explicit CMiniPlayerWnd(CVideoContainer* container);
  ~CMiniPlayerWnd() override;

  // The window, placed from the user's settings (`r` is not used: the settings place it).
  BOOL Create(DWORD style, const RECT* r);
  // Takes the video surface in; in the TV modes the pane goes to preview.
  void AttachSurface(HWND surface);
  // Gives the surface back to its former parent, which lays it out again.
  void DetachSurface();
  void SetControlPanel(BOOL on);
  void UpdateButtons();
  // Closes; a nonzero flag closes the program after it, else the main window comes back.
  void Close(BOOL closeProgram);
  // A design change: colours, images, the channel panel.
  void LoadSkin();
  // Where the library's interface comes from (the library mode's up/down need its window).
  void SetMediaLibSource(std::function<catalogue::IMediaLib*()> source) { mediaLib_ = std::move(source); }

  double Ratio() const { return ratio_; }
  BOOL ControlPanel() const { return controlPanel_; }
  HWND Surface() const { return surface_; }
  CBButtonEx* Button(UINT id) const;
  CChannelPanelWnd* ChannelPanel() const { return channelPanel_; }
  // The library's window when the library answers one that is still a window, else null.
  HWND LibraryWindow() const;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint p) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  LRESULT OnNcHitTest(WPARAM wp, LPARAM lp);
  LRESULT OnSizing(WPARAM wp, LPARAM lp);
  LRESULT OnGetMinMaxInfo(WPARAM wp, LPARAM lp);
  LRESULT OnDisplayChange(WPARAM wp, LPARAM lp);
  LRESULT OnSysCommand(WPARAM wp, LPARAM lp);
  LRESULT OnAppCommand(WPARAM wp, LPARAM lp);
  void Dock();
  void Undock();
  void SetDockButton(UINT id);
  void MakeChannelPanel();
  void DestroyChannelPanel();
  void LoadColours();
  void LoadFrameImages();
  void PullOnScreen();
  void StorePlacement();
  void PostToContainer(UINT msg, WPARAM wp, LPARAM lp) const;
  HWND ContainerWnd() const;
  int Mode() const;

  CVideoContainer* container_;
  std::function<catalogue::IMediaLib*()> mediaLib_;
  HWND mainWnd_ = nullptr;
  HWND surface_ = nullptr;
  HWND surfaceParent_ = nullptr;
  BOOL controlPanel_ = TRUE;
  double ratio_ = 0.75;
  bool closing_ = false;
  BOOL closeProgram_ = FALSE;
  COLORREF background_ = RGB(0, 0, 0);
  COLORREF frameColour_ = RGB(128, 128, 128);
  CChannelPanelWnd* channelPanel_ = nullptr;  // frees itself with its window
  std::map<UINT, std::unique_ptr<CBButtonEx>> buttons_;
  CToolTipCtrl tips_;
  CBitmap bottom_;  // "MINI_BOTTOM", the one frame image drawn
  SIZE bottomSize_{};
};
