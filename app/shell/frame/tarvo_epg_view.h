// The main view: fills the frame's client area in the design's background colour. The
// content windows it lays out arrive with their own parts.
#pragma once

#include "platform/ui/window.h"

class CMainFrame;
class CTarvoEPGApp;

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
  HBRUSH brush_ = nullptr;
};
