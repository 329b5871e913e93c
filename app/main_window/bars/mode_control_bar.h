// The mode control bar along the top of the main view: a button per screen mode (Fen home
// screen, TV, DVD/CD, library) with the current one pressed, the clock, the sleep timer,
// help and close. SwitchMode is the one path of every screen-mode change of the program.
// The bar never keeps the focus: it goes back to the video view.
#pragma once

#include "app/main_window/bars/clock_wnd.h"
#include "app/main_window/bars/mode_bar_host.h"
#include "app/main_window/bars/sleep_timer_wnd.h"
#include "app/common/kit/buttons/bbutton_ex.h"
#include "platform/framework/common_controls.h"

class CModeControlBar : public CWnd {
 public:
  static constexpr int kHeight = 40;
  static constexpr UINT kModeButtonIds[4] = {61222, 61203, 61204, 61205};  // Fen, TV, DVD/CD, library
  static constexpr UINT kHelpId = 4123, kCloseId = 4003;
  static constexpr const char* kHelpMissingText = "ヘルプはインストールされていません.";

  explicit CModeControlBar(CModeBarHost& host);

  BOOL Create(const RECT& r, CWnd* parent, UINT id = 0xE900);
  // 1 when done, 0 when refused (the refusing part said why).
  int SwitchMode(int mode, int leaveFen, int resumeMusic);
  // Marks the button of that index (0 Fen, 1 TV, 2 DVD/CD, 3 library) as the current one.
  void SetModeButtons(int index);
  void SetSleepTimer(int minutes, int seconds) { sleep_.SetSleepTimer(minutes, seconds); }
  void GetSleepTimer(int* minutes, int* seconds) const { sleep_.GetSleepTimer(minutes, seconds); }

  // Whether the model has the button (Fen and TV buttons depend on it).
  bool HasModeButton(int index) const;
  CBButtonEx2& ModeButton(int index) { return modes_[index]; }
  CBButtonEx& HelpButton() { return help_; }
  CBButtonEx& CloseButton() { return close_; }
  CClockWnd& Clock() { return clock_; }
  CSleepTimerWnd& SleepTimer() { return sleep_; }
  // The help file: the program's path with ".hlp" for its extension.
  static std::string HelpFilePath(const std::string& programPath);

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnSetFocus(CWnd* old) override;

 private:
  void TileBackground(CDC& dc, const RECT& area) const;
  void OnHelp();
  void OnClose();
  CModeBarHost& host_;
  CBButtonEx2 modes_[4];
  CBButtonEx help_, close_;
  CClockWnd clock_;
  CSleepTimerWnd sleep_;
  CToolTipCtrl tips_;
  CBitmap back_;  // "MODECTRL_BACK", tiled
};
