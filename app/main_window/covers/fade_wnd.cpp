/*
 * Lays a solid popup over a rectangle and lowers its opacity on a timer until it closes itself. A
 * file-wide flag admits one cover at a time, and the cover that raised it lowers it. The holder
 * ends its running cover before making the next, hands the new object to the framework and keeps a
 * plain pointer, which the cover's farewell callback clears.
 */
#include "app/main_window/covers/fade_wnd.h"

#include <memory>

#include "platform/framework/doc_view.h"
#include "platform/framework/window_class.h"

namespace {

constexpr const char* kClassName = "TarvoFenFadeWnd";
constexpr UINT kPeriodMs = 100;
bool gFadeExists = false;

}  // namespace

int FadeAlpha(int step) { return 255 - step * step * 40; }

CFadeWnd::CFadeWnd(COLORREF colour, bool deleteOnDestroy)
    : deleteOnDestroy_(deleteOnDestroy), colour_(colour), brush_(colour) {}

CFadeWnd::~CFadeWnd() {
  // A refused cover never raised the flag, so its destruction leaves the running cover's flag
  // alone.
  if (flagged_) gFadeExists = false;
}

bool CFadeWnd::Exists() { return gFadeExists; }
void CFadeWnd::ClearExists() { gFadeExists = false; }

bool CFadeWnd::Create(HWND owner, const RECT& r) {
  if (gFadeExists) return false;
  fw::RegisterWindowClass(kClassName, 0);
  if (!CreateEx(0, kClassName, "", WS_POPUP | WS_VISIBLE, r, CWnd::FromHandle(owner), 0)) return false;
  gFadeExists = flagged_ = true;
  SetTimer(1, kPeriodMs);
  return true;
}

void CFadeWnd::Close() {
  if (!m_hWnd) return;
  KillTimer(1);
  gFadeExists = flagged_ = false;
  DestroyWindow();
}

void CFadeWnd::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillRect(r, brush_);
}

void CFadeWnd::OnTimer(UINT_PTR) {
  // Alpha needs the layered style, which the window is created without; setting it again on later
  // ticks changes nothing.
  SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  const int alpha = FadeAlpha(step_);
  if (alpha < 0) {
    // Step 3 gives 255 - 360 = -105 and ends here; a self-deleting cover may be gone after Close,
    // so no member is touched.
    Close();
    return;
  }
  alpha_ = alpha;
  SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
  ++step_;
}

void CFadeWnd::OnClose() {
  KillTimer(1);
  gFadeExists = flagged_ = false;
  Default();
}

void CFadeWnd::PostNcDestroy() {
  if (!deleteOnDestroy_) return;
  if (onGone) onGone();
  fw::ReleaseAdopted(this);
}

void CFadeHolder::StartFade(COLORREF colour, HWND owner, const RECT& r) {
  EndFade();
  auto fade = std::make_unique<CFadeWnd>(colour, true);
  if (!fade->Create(owner, r)) return;  // refused: the object goes here
  CFadeWnd* raw = fw::Adopt(std::move(fade));
  raw->onGone = [this, raw] {
    // By the time an ended cover reports, current_ may already name its successor, which must
    // stay.
    if (current_ == raw) current_ = nullptr;
  };
  current_ = raw;
}

void CFadeHolder::EndFade() {
  if (!current_) return;
  CFadeWnd* fade = current_;
  current_ = nullptr;
  fade->Close();
}
