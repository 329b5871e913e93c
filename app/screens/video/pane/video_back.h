// The back pane: a black window behind the surface that covers the whole screen in full
// screen and shows the "reserved recording" notice while the blank screen is up.
#pragma once

#include "platform/framework/wnd.h"

class CVideoContainer;

class CVideoBack : public CWnd {
 public:
  static constexpr const char* kTitle = "CVideoBack";
  static constexpr const char* kClassName = "TarvoVideoBack";
  static constexpr COLORREF kNoticeColour = 0x505050;

  CVideoBack();

  BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  void SetContainer(CVideoContainer* container) { m_pContainer = container; }
  BOOL IsFullScreen() const { return m_FullScreen; }
  void SetFullScreen(BOOL on) { m_FullScreen = on; }
  HWND OwnerPane() const { return m_OwnerPane; }

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint p) override;
  void PostNcDestroy() override;

 private:
  HWND m_OwnerPane = nullptr;
  CVideoContainer* m_pContainer = nullptr;
  BOOL m_FullScreen = FALSE;
  LOGFONT m_LogFont{};
};
