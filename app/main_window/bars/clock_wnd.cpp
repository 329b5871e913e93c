/*
 * Keeps a drawn clock current with a one-second timer. OnCreate loads the pieces and takes the
 * first text, OnTimer makes a new text and compares it with the one shared through LastText, and
 * OnPaint draws from text_ alone.
 */
#include "app/main_window/bars/clock_wnd.h"

#include "app/main_window/bars/sleep_clock_rules.h"
#include "platform/base/time.h"
#include "platform/framework/window_class.h"

std::string& CClockWnd::LastText() {
  static std::string text;
  return text;
}

BOOL CClockWnd::Create(DWORD style, const RECT& r, CWnd* parent) {
  fw::RegisterWindowClass("TarvoClock", 0);
  return CreateEx(WS_EX_TRANSPARENT | WS_EX_TOPMOST, "TarvoClock", "", style | WS_CHILD, r, parent, 0);
}

int CClockWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  pieces_.Load(loader_, {"CLOCK_0", "CLOCK_1", "CLOCK_2", "CLOCK_3", "CLOCK_4", "CLOCK_5", "CLOCK_6", "CLOCK_7",
                         "CLOCK_8", "CLOCK_9", "CLOCK_CORON", "CLOCK_AM", "CLOCK_PM"});
  text_ = shell::ClockText(plat::GetLocalTime());
  SetTimer(kTimerId, 1000);
  return 0;
}

void CClockWnd::OnDestroy() {
  KillTimer(kTimerId);
  CWnd::OnDestroy();
}

void CClockWnd::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return CWnd::OnTimer(id);
  text_ = shell::ClockText(plat::GetLocalTime());
  // The comparison is with the shared text, not this window's own, so most ticks end here without
  // painting.
  if (text_ == LastText()) return;
  LastText() = text_;
  // The bar under the clock first, then the clock over it.
  if (CWnd* parent = GetParent()) {
    CRect r;
    GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while InvalidateRect wants the parent's client
    // coordinates.
    parent->ScreenToClient(&r);
    parent->InvalidateRect(&r, TRUE);
    parent->UpdateWindow();
  }
  Invalidate(FALSE);
  UpdateWindow();
}

void CClockWnd::OnPaint() {
  CPaintDC dc(this);
  shell::PaintBehind(*this, dc, drawBehind);
  if (text_.size() < 3) return;
  int x = pieces_.Draw(dc, text_[0] == 'A' ? "CLOCK_AM" : "CLOCK_PM", 0, 0);
  // The first three characters are the AM/PM part, already drawn as one piece. For "AM 9:05" the
  // loop starts at the 9, and x grows by what each Draw returns; other characters take no room.
  for (std::size_t i = 3; i < text_.size(); ++i) {
    const char c = text_[i];
    if (c >= '0' && c <= '9') x += pieces_.Draw(dc, std::string("CLOCK_") + c, x, 0);
    else if (c == ':') x += pieces_.Draw(dc, "CLOCK_CORON", x, 0);
  }
}
