// The video surface: the window the engine paints its picture into. It carries the shaped
// restore button shown in full screen, the screen-mode context menus, the mouse hand-off to
// DVD menus, key forwarding to its pane and the small file player.
#pragma once

#include <memory>
#include <string>

#include "app/screens/video/pane/dshow_player.h"
#include "include/avdeck.h"
#include "platform/framework/wnd.h"

class CVideoContainer;
class CCdAudioPlayer;

class CVideoBase : public CWnd {
 public:
  static constexpr const char* kTitle = "CVideoBase";
  static constexpr const char* kClassName = "TarvoVideoBase";
  static constexpr UINT kRestoreCommand = 4213;

  CVideoBase();
  ~CVideoBase() override;

  // A visible child of `parent` (its pane); popup, caption, border and frame bits are taken out.
  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  void SetContainer(CVideoContainer* container, int engineIndex) {
    m_pContainer = container;
    m_EngineIndex = engineIndex;
  }
  void SetEngine(CAvDeck* engine, CCdAudioPlayer* cd) {
    m_pEngine = engine;
    m_pCdPlayer = cd;
  }
  CAvDeck* GetEngine() const { return m_pEngine; }
  HWND OwnerPane() const { return m_OwnerPane; }
  BOOL IsFullScreen() const { return m_FullScreen; }
  void SetFullScreen(BOOL on) { m_FullScreen = on; }

  void ShowContextMenu(int x, int y, UINT flags);
  void ShowRestoreButton(BOOL show);
  void ReloadSkin();
  HWND RestoreButton() const;

  // The file player (the library pane's).
  void PlayFile(const std::string& path);
  void StopFile();
  void PauseFile();
  void SetFileMute(BOOL mute);
  BOOL IsFileMuted() const { return m_Player.IsMuted(); }
  int GetFileState() const { return m_Player.state(); }
  CDShowPlayer& Player() { return m_Player; }

  BOOL PreTranslateMessage(MSG* msg) override;
  // A key for the surface or the back pane (`backPane`) handled by the surface's rules: posted
  // to the pane, taken for full screen, swallowed; false when the window handles it itself.
  static bool PreTranslateSurfaceKey(const MSG& msg, bool fullScreen, bool backPane, HWND ownerPane);
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnLButtonDblClk(UINT flags, CPoint p) override;
  void PostNcDestroy() override;

 private:
  LRESULT OnSysCommand(WPARAM wp, LPARAM lp);
  LRESULT OnContextMenu(WPARAM wp, LPARAM lp);
  LRESULT OnGraphEvent(WPARAM wp, LPARAM lp);
  LRESULT OnDisplayChange(WPARAM wp, LPARAM lp);
  void OnRestoreClicked();
  void PlaceRestoreButton();
  void BuildRestoreRegion();
  void LeaveFullScreen();

  std::unique_ptr<CWnd> m_RestoreButton;
  BOOL m_FullScreen = FALSE;
  CVideoContainer* m_pContainer = nullptr;
  CDShowPlayer m_Player;
  CAvDeck* m_pEngine = nullptr;
  CCdAudioPlayer* m_pCdPlayer = nullptr;
  HWND m_OwnerPane = nullptr;
  int m_EngineIndex = 0;
};
