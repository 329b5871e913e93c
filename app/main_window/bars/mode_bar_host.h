// What the mode bars need of the program around them: the model, the frame's screen mode,
// the video view's mode change, the Fen screen of the main view and the skin. The main view
// implements it; tests give their own.
#pragma once

#include "app/main_window/bars/sleep_timer_wnd.h"
#include "include/tarvores.h"

class CModeBarHost {
 public:
  virtual ~CModeBarHost() = default;

  // --- the model and the frame ---------------------------------------------------------------
  virtual bool HasFenScreen() const = 0;
  virtual bool HasTv() const = 0;
  virtual int CurrentMode() const = 0;  // -1 before the first
  virtual bool IsModeChangePending() const = 0;
  virtual HWND OwnerWindow() const = 0;  // the main frame
  virtual void FocusVideoView() = 0;
  // The settings sheet.
  virtual void OpenSettings() = 0;

  // --- the Fen screen of the main view -------------------------------------------------------
  virtual bool HasFenPanel() const = 0;
  virtual bool OpenFenScreen() = 0;
  // False when the panel refuses to close (its channel strip is busy).
  virtual bool CloseFenScreen() = 0;
  virtual void ResumeFenMusic() = 0;

  // --- the video view ------------------------------------------------------------------------
  // The staged change to `mode` from `firstStep`; false when it was refused (it said why).
  virtual bool VideoRequestMode(int mode, int firstStep) = 0;
  virtual void VideoOnModeChange(int phase) = 0;
  virtual void VideoSetFullScreen(bool on) = 0;

  // --- the skin and the sleep timer ----------------------------------------------------------
  virtual PFN_LoadTarvoResource SkinLoader() const = 0;
  virtual CSleepTimerHost* SleepHost() = 0;
};
