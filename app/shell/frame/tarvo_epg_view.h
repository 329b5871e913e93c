// The main view: fills the frame's client area in the design's background colour. The
// content windows it lays out arrive with their own parts. Made by the single-document
// template; it belongs to its window.
#pragma once

#include "app/shell/settings/settings_services.h"
#include "platform/framework/doc_view.h"

class CMainFrame;
class CReservedListWnd;
class CTarvoEPGApp;

// Where the reservation list window lies: beside the video (layout 0) or below it (layout 1).
RECT ReservedListArea(int layout, int cx, int cy, settings::UiScale scale);

// The area the view fills with background colour 2 for a client size: below the video and
// reservation list (layout 0) or beside them (layout 1), above the tab bar; empty with the
// large-video flag set.
RECT ViewBackgroundArea(int layout, bool bigVideo, int cx, int cy, settings::UiScale scale);

class CTarvoEPGView : public CView {
  DECLARE_DYNCREATE(CTarvoEPGView)
 public:
  CTarvoEPGView();
  ~CTarvoEPGView() override;

  // The view's own class, without a background brush: OnEraseBkgnd erases in the design's colour 1.
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  // Takes the parent frame, becomes the application's main view, runs the frame's start tasks.
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  // Takes the design's colours again (after a skin change) and repaints.
  void ApplyLayout(int layout);

  CMainFrame* m_pFrame = nullptr;
  int m_BigVideoWnd = 0;
  int m_MultLayout = 0;
  COLORREF m_Background[2] = {RGB(0, 0, 0), RGB(0, 0, 0)};
  CReservedListWnd* m_pReservedList = nullptr;  // deletes itself with its window

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  void ReadColours();
  void CreateReservedList();
  CTarvoEPGApp* app_;
  CBrush brush_;   // colour 1: the erased background
  CBrush brush2_;  // colour 2: the area beside the video
};
