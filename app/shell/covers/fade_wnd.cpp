/*
 * Lays one solid colour over a rectangle and lowers its opacity on timer ticks until the window
 * closes itself. A file-wide flag admits one cover at a time, and the cover that raised it lowers
 * it again. The holder keeps a bare pointer to the running cover, which is cleared through onGone
 * just before the cover deletes itself.
 */
#include "app/shell/covers/fade_wnd.h"

namespace {

constexpr const char* kClassName = "TarvoFenFadeWnd";
constexpr UINT kPeriodMs = 100;
bool gFadeExists = false;

}  // namespace

// Step 3 gives 255 - 360 = -105, the first negative value and so the end of the fade.
int FadeAlpha(int step) { return 255 - step * step * 40; }

CFadeWnd::CFadeWnd(COLORREF colour, bool deleteOnDestroy)
    : deleteOnDestroy_(deleteOnDestroy), colour_(colour), brush_(CreateSolidBrush(colour)) {}

CFadeWnd::~CFadeWnd() {
  // A cover that Create refused never set the flag, and must not lift it for the one still
  // showing.
  if (flagged_) gFadeExists = false;
  DeleteObject(brush_);
}

bool CFadeWnd::Exists() { return gFadeExists; }
void CFadeWnd::ClearExists() { gFadeExists = false; }

bool CFadeWnd::Create(HWND owner, const RECT& r) {
  if (gFadeExists) return false;
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
    registered = true;
  }
  if (!WindowObject::Create(0, kClassName, "", WS_POPUP | WS_VISIBLE, r, owner, 0)) return false;
  gFadeExists = flagged_ = true;
  SetTimer(hwnd(), 1, kPeriodMs, nullptr);
  return true;
}

void CFadeWnd::Close() {
  if (!hwnd()) return;
  KillTimer(hwnd(), 1);
  gFadeExists = flagged_ = false;
  DestroyWindow(hwnd());
}

LRESULT CFadeWnd::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT r;
      GetClientRect(hwnd(), &r);
      FillRect(dc, &r, brush_);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_TIMER: {
      // The window must be layered before an alpha can be set on it.
      SetWindowLongPtr(hwnd(), GWL_EXSTYLE, GetWindowLongPtr(hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
      const int alpha = FadeAlpha(step_);
      if (alpha < 0) {
        // Touch no member after this call: a self-deleting cover may already be gone.
        Close();
        return 0;
      }
      alpha_ = alpha;
      SetLayeredWindowAttributes(hwnd(), 0, static_cast<BYTE>(alpha), LWA_ALPHA);
      ++step_;
      return 0;
    }
    case WM_CLOSE:
      KillTimer(hwnd(), 1);
      gFadeExists = flagged_ = false;
      return Default(msg, wParam, lParam);
    default:
      return Default(msg, wParam, lParam);
  }
}

void CFadeWnd::OnFinalMessage() {
  if (!deleteOnDestroy_) return;
  if (onGone) onGone();
  delete this;
}

void CFadeHolder::StartFade(COLORREF colour, HWND owner, const RECT& r) {
  // The running cover has to go first, or Create would refuse the new one.
  EndFade();
  auto* fade = new CFadeWnd(colour, true);
  if (!fade->Create(owner, r)) {
    delete fade;
    return;
  }
  fade->onGone = [this, fade] {
    if (current_ == fade) current_ = nullptr;
  };
  current_ = fade;
}

void CFadeHolder::EndFade() {
  if (!current_) return;
  CFadeWnd* fade = current_;
  // Cleared before Close, which may delete the cover; onGone then finds no match.
  current_ = nullptr;
  fade->Close();
}
