// CChannelView, the guide's channel row above the programme grid: one channel button per
// channel of the guide's current day, each a column of the grid wide, scrolled sideways with
// the grid. Pressing a button tunes its channel on the shown TV pane; once a second the
// button of the channel the pane shows is marked pressed. Arrow keys move the focus across
// the program's windows.
#pragma once

#include <memory>
#include <vector>

#include "app/screens/guide/views/no_scroll_view.h"
#include "app/common/kit/buttons/channel_button.h"

class CChannelView : public guideview::CNoScrollView {
  DECLARE_DYNCREATE(CChannelView)
 public:
  static constexpr UINT_PTR kMarkTimer = 401;
  static constexpr UINT kMarkPeriod = 1000;
  // A button's id is its channel number + kIdBase; only channels 1 to 161 are commands.
  static constexpr UINT kIdBase = 1105;
  static constexpr UINT kFirstCommand = 1106, kLastCommand = 1266;

  CChannelView();
  // Its own class (double clicks, arrow cursor); no border, clipping its buttons.
  BOOL CreateEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, const RECT& r,
                CWnd* parent, UINT id) override;
  // The buttons of the current day anew, and the mark timer.
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  BOOL PreTranslateMessage(MSG* msg) override;

  std::vector<std::unique_ptr<CChannelButton>> m_Buttons;

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

 private:
  void OnChannelCommand(UINT id);
  // Presses the button of the channel the shown TV pane shows, and only that one.
  void MarkCurrent();
  // Destroys the buttons and scrolls back to the origin.
  void ClearChildWindowList();

  CBrush background_;
  UINT_PTR timer_ = 0;
};
