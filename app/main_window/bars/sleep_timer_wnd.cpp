/*
 * Counts down a sleep time in seconds on a one-second window timer and, when it runs out, asks
 * before requesting power off. The pair `minutes_` and `remaining_` is the state: `minutes_` 0
 * means off, and `minutes_` set with `remaining_` 0 means the time is up but the end is still held
 * back. The button, a handed-over count and the end of the count all change that pair, then the
 * button's look and the painting follow from it.
 */
#include "app/main_window/bars/sleep_timer_wnd.h"

#include <algorithm>

#include "app/main_window/bars/sleep_clock_rules.h"
#include "app/main_window/bars/sleep_confirm_dlg.h"
#include "platform/framework/app.h"
#include "platform/framework/window_class.h"
#include "platform/power/power.h"

namespace {
constexpr const char* kClassName = "TarvoSleepTimer";
constexpr const char* kTip = "スリープタイマー";
}  // namespace

CSleepTimerWnd::CSleepTimerWnd(PFN_LoadTarvoResource loader, CSleepTimerHost* host) : loader_(loader), host_(host) {
  MapCommand(kButtonId, &CSleepTimerWnd::OnSleepButton);
}

BOOL CSleepTimerWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, 0);
  return CreateEx(WS_EX_TRANSPARENT | WS_EX_TOPMOST, kClassName, "SleepTimer Window", WS_CHILD | WS_VISIBLE, r, parent,
                  id);
}

int CSleepTimerWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  pieces_.Load(loader_, {"TIMER_0", "TIMER_1", "TIMER_2", "TIMER_3", "TIMER_4", "TIMER_5", "TIMER_6", "TIMER_7",
                         "TIMER_8", "TIMER_9", "TIMER_LEFT", "TIMER_RIGHT"});
  if (!button_.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 32, 31), this, kButtonId))
    return -1;
  button_.SetImages("SLEEP_BTN_U", "SLEEP_BTN_D", "SLEEP_BTN_F", nullptr);
  button_.SetImages2("SLEEP_BTN_D", "SLEEP_BTN_D", "SLEEP_BTN_D", "SLEEP_BTN_D");
  button_.SetHover(TRUE);
  button_.m_Mode = minutes_ ? 1 : 0;
  if (tip_.Create(this)) tip_.AddTool(&button_, kTip);
  return 0;
}

void CSleepTimerWnd::OnDestroy() {
  if (timer_) KillTimer(kTimerId);
  timer_ = 0;
  if (button_.m_hWnd) button_.DestroyWindow();
  if (tip_.m_hWnd) tip_.DestroyWindow();
  CWnd::OnDestroy();
}

void CSleepTimerWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (button_.m_hWnd) button_.MoveWindow(CRect(cx - 32, cy - 31, cx, cy));
}

void CSleepTimerWnd::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

// The old timer goes first, so one count runs at a time. Seconds are capped by the step: (30,
// 5000) starts at 1800. With minutes set and seconds 0 the timer still starts, and its first tick
// goes straight to TimeIsUp.
void CSleepTimerWnd::SetSleepTimer(int minutes, int seconds) {
  if (timer_) KillTimer(kTimerId);
  timer_ = 0;
  remaining_ = 0;
  minutes_ = minutes;
  if (minutes_) {
    timer_ = SetTimer(kTimerId, 1000);
    if (seconds > 0) remaining_ = std::min(minutes_ * 60, seconds);
  }
  button_.m_Mode = minutes_ ? 1 : 0;
  Repaint();
}

void CSleepTimerWnd::GetSleepTimer(int* minutes, int* seconds) const {
  if (minutes) *minutes = minutes_;
  if (seconds) *seconds = remaining_;
}

void CSleepTimerWnd::OnSleepButton() {
  if (timer_) KillTimer(kTimerId);
  timer_ = 0;
  const shell::SleepTimerState next = shell::PressSleepButton({minutes_, remaining_});
  minutes_ = next.minutes;
  remaining_ = next.remaining;
  if (minutes_) timer_ = SetTimer(kTimerId, 1000);
  button_.m_Mode = minutes_ ? 1 : 0;
  Repaint();
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CSleepTimerWnd::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return CWnd::OnTimer(id);
  if (!minutes_) return;
  if (remaining_ > 0) {
    // The shown minutes are rounded up, so they change just as the count reaches a multiple of 60:
    // 7199 s still reads 120, 7140 s reads 119. Other ticks need no painting.
    if (--remaining_ % 60 == 0) Repaint();
    return;
  }
  TimeIsUp();
}

void CSleepTimerWnd::TimeIsUp() {
  button_.m_Mode = 0;
  button_.Invalidate(FALSE);
  Invalidate(FALSE);
  // A recording running or due soon keeps the PC on; the check repeats every second.
  if (host_ && host_->IsTunerBusyWithin(15)) return;
  // The timer must be stopped and the state cleared before the dialog below: its modal loop goes
  // on handling messages, and a further tick would enter TimeIsUp again.
  KillTimer(kTimerId);
  timer_ = 0;
  minutes_ = remaining_ = 0;
  Repaint();
  if (!plat::power::MayRequest(plat::power::Action::PowerOff)) return;
  // The user is asked first: a "no" keeps the recording that runs.
  CSleepConfirmDlg ask(AfxGetMainWnd());
  if (ask.DoModal() != IDOK) return;
  if (host_) host_->StopCurrentRecording();
  plat::power::Request(plat::power::Action::PowerOff);
}

void CSleepTimerWnd::Repaint() {
  if (!m_hWnd) return;
  if (!minutes_) ShowBarThrough();
  Invalidate(FALSE);
  UpdateWindow();
  button_.Invalidate(FALSE);
}

// Invalidates this window's rectangle in the parent with the button's cut out, so that the bar
// repaints its background there without touching the button. Both rectangles are first brought
// into the parent's client coordinates, as the region call needs.
void CSleepTimerWnd::ShowBarThrough() {
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect mine, button;
  GetWindowRect(&mine);
  button_.GetWindowRect(&button);
  parent->ScreenToClient(&mine);
  parent->ScreenToClient(&button);
  CRgn area, hole;
  area.CreateRectRgnIndirect(mine);
  hole.CreateRectRgnIndirect(button);
  area.CombineRgn(area, hole, RGN_DIFF);
  ::InvalidateRgn(parent->m_hWnd, area, TRUE);
  parent->UpdateWindow();
}

void CSleepTimerWnd::OnPaint() {
  CPaintDC dc(this);
  shell::PaintBehind(*this, dc, drawBehind);
  if (!minutes_) return;
  // Each piece starts where the last one ended, by the width Draw returns. With 61 s left the text
  // is "002", so TIMER_0, TIMER_0 and TIMER_2 stand between the two end pieces.
  int x = pieces_.Draw(dc, "TIMER_RIGHT", 0, 0);
  for (char c : shell::SleepMinutesText(remaining_)) x += pieces_.Draw(dc, std::string("TIMER_") + c, x, 0);
  pieces_.Draw(dc, "TIMER_LEFT", x, 0);
}
