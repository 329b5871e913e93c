// The sleep timer of the mode control bar: its button steps 120, 60, 30 minutes and off;
// while it runs the minutes left are drawn in the design's digits beside the button. At
// the end it waits while a reserved recording runs or is due within 15 minutes, then asks
// whether to power the PC off; only a yes stops the current pane's recording.
#pragma once

#include "app/main_window/bars/skin_pieces.h"
#include "app/common/kit/buttons/bbutton_ex.h"
#include "platform/framework/common_controls.h"

// What the sleep timer asks of the program when its time is up.
class CSleepTimerHost {
 public:
  virtual ~CSleepTimerHost() = default;
  virtual bool IsTunerBusyWithin(int minutes) = 0;
  virtual void StopCurrentRecording() = 0;
};

class CSleepTimerWnd : public CWnd {
 public:
  // The bar's background behind the window (it is see-through); none: left as it is.
  shell::DrawBehind drawBehind;
  static constexpr UINT kButtonId = 4126;
  static constexpr UINT_PTR kTimerId = 100;
  static constexpr int kWidth = 69, kHeight = 31;

  // `host` may be null (nothing records then); the loader draws the digits.
  CSleepTimerWnd(PFN_LoadTarvoResource loader, CSleepTimerHost* host);

  BOOL Create(const RECT& r, CWnd* parent, UINT id = 100);
  // A count handed over from the timer this one replaces (seconds 0: waiting at its end).
  void SetSleepTimer(int minutes, int seconds);
  void GetSleepTimer(int* minutes, int* seconds) const;
  CBButtonEx2& Button() { return button_; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  void OnSetFocus(CWnd* old) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  void OnSleepButton();
  // Time is up: power off unless a recording needs the PC.
  void TimeIsUp();
  // While off, the bar's background shows through everywhere but the button.
  void ShowBarThrough();
  void Repaint();

  PFN_LoadTarvoResource loader_;
  CSleepTimerHost* host_;
  CBButtonEx2 button_;
  CToolTipCtrl tip_;
  shell::SkinPieces pieces_;
  int minutes_ = 0;
  int remaining_ = 0;
  UINT_PTR timer_ = 0;
};
