// The main view: fills the frame's client area in the design's background colour. The
// content windows it lays out arrive with their own parts.
#pragma once

#include "app/shell/settings/settings_services.h"
#include "platform/ui/window.h"

class CMainFrame;
class CTarvoEPGApp;

// The area the view fills with background colour 2 for a client size: below the video and
// reservation list (layout 0) or beside them (layout 1), above the tab bar; empty with the
// large-video flag set.
RECT ViewBackgroundArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale);

class CTarvoEPGView : public plat::ui::WindowObject {
 public:
  explicit CTarvoEPGView(CTarvoEPGApp* app);
  ~CTarvoEPGView() override;

  bool Create(CMainFrame* frame);
  // Takes the design's colours again (after a skin change) and repaints.
  void ApplyLayout(int layout);

  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CMainFrame* m_pFrame = nullptr;
  int m_BigVideoWnd = 0;
  int m_MultLayout = 0;
  COLORREF m_Background[2] = {RGB(0, 0, 0), RGB(0, 0, 0)};

 private:
  void ReadColours();
  CTarvoEPGApp* app_;
  HBRUSH brush_ = nullptr;   // colour 1: the erased background
  HBRUSH brush2_ = nullptr;  // colour 2: the area beside the video
};
