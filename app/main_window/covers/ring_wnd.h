// The ring window: a small pulsing picture near the bottom-right corner that stands for
// the program while its frame is hidden. Clicking it brings the frame back; its context menu
// brings it back or ends the program.
#pragma once

#include <functional>

#include "app/common/kit/buttons/bitmap_region.h"
#include "platform/framework/wnd.h"

// The pulse: 150 + trunc(50 sin(phase)).
int RingAlpha(double phase);

class CRingWnd : public CWnd {
 public:
  // The program's own hand cursor (its resource table holds it).
  static constexpr WORD kCursorId = 101;
  static constexpr const char* kClassName = "TarvoFenRingWnd";
  static constexpr UINT kRestoreCommand = 4513;
  static constexpr UINT kCloseCommand = 4512;
  static constexpr UINT kControlId = 0x52494E47;  // 'RING'

  CRingWnd();
  ~CRingWnd() override;

  // Shows the ring for `frame` (its owner), hiding the frame. False when "RING_VIEW" is missing.
  bool Create(HWND frame);
  // Gives way to the frame: restores and shows it, destroys the ring window.
  void RestoreFrame();
  bool IsActive() const { return active_; }
  double Phase() const { return phase_; }
  int Alpha() const { return alpha_; }

  // The main view's Fen panel: stopped while the ring shows (active, music) .
  std::function<void(int active, int music)> setFenPanelActive;

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  void OnLButtonUp(UINT flags, CPoint p) override;
  void PostNcDestroy() override { active_ = false; }

 private:
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
  // The menu's "終了" and Alt+F4 on the ring: the frame closes.
  void CloseProgram();
  CBitmap bitmap_;
  int width_ = 0, height_ = 0;
  double phase_ = 0;
  int alpha_ = 255;
  bool active_ = false;
  HWND frame_ = nullptr;
};
