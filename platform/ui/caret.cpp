// The caret of each thread: its shape, show count and place, drawn by inverting the
// window's pixels in its top-level backing (drawing it twice takes it off).
#include <cstring>

#include "platform/ui/backend.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

namespace {

struct Caret {
  HWND hwnd = nullptr;
  int width = 1, height = 1;
  bool grey = false;
  gfx::Canvas shape;  // a bitmap caret's pixels; empty otherwise
  POINT pos{};
  // Starting at 1 keeps a new caret hidden until the first ShowCaret brings the count to 0.
  int hidden = 1;  // ShowCaret / HideCaret count: shows at 0
  bool blinkOn = true;
  bool drawn = false;  // inverted in the backing now
  Window* drawnTop = nullptr;
  UINT_PTR timer = 0;
};

thread_local Caret tCaret;
UINT gBlinkMs = 530;

// Inverts the caret's rectangle over the visible client area of its window.
void Invert() {
  Window* w = Get(tCaret.hwnd);
  if (!w) return;
  Window* top = TopOf(w);
  POINT o = ClientOriginInTop(w);
  // With the client origin at (10, 20), the caret at (5, 3) and a size of 2 by 16, this is 15..17
  // by 23..39 in the backing.
  RECT r{o.x + tCaret.pos.x, o.y + tCaret.pos.y, o.x + tCaret.pos.x + tCaret.width, o.y + tCaret.pos.y + tCaret.height};
  gfx::Region clip = VisibleClientRegion(w);
  clip.Intersect(r);
  clip.Intersect(top->backing.bounds());
  gfx::Pixel mask = tCaret.grey ? 0x808080u : 0xFFFFFFu;
  for (const RECT& part : clip.rects())
    for (int y = part.top; y < part.bottom; ++y) {
      gfx::Pixel* row = top->backing.row(y);
      for (int x = part.left; x < part.right; ++x) {
        gfx::Pixel m = mask;
        // Black pixels of the shape give a zero mask and leave the window's pixels as they are.
        if (!tCaret.shape.empty()) m = tCaret.shape.at(x - r.left, y - r.top) & 0xFFFFFFu;
        row[x] ^= m;
      }
    }
  MarkDirty(top, clip.bounds());
  tCaret.drawnTop = top;
}

bool ShouldShow() {
  Window* w = Get(tCaret.hwnd);
  return w && tCaret.hidden == 0 && tCaret.blinkOn && IsVisibleDeep(w);
}

void Off() {
  if (!tCaret.drawn) return;
  Invert();
  tCaret.drawn = false;
}

// Inverts only when the wanted state differs from the drawn one, so repeated calls cannot toggle
// the caret by mistake.
void Sync() {
  if (ShouldShow() == tCaret.drawn) return;
  Invert();
  tCaret.drawn = !tCaret.drawn;
}

void Blink(HWND, UINT, UINT_PTR, DWORD) {
  tCaret.blinkOn = !tCaret.blinkOn;
  Sync();
}

// Moving or showing the caret shows it solid and starts the blink over.
void Restart() {
  tCaret.blinkOn = true;
  if (tCaret.timer) KillTimer(nullptr, tCaret.timer);
  tCaret.timer = 0;
  if (tCaret.hwnd && std::strcmp(BackendName(), "headless") != 0) tCaret.timer = SetTimer(nullptr, 0, gBlinkMs, &Blink);
  Sync();
}

Caret* Owned(HWND hwnd) {
  if (!tCaret.hwnd || (hwnd && hwnd != tCaret.hwnd)) return nullptr;
  return &tCaret;
}

}  // namespace

// Compares top-level windows, not the windows themselves: child windows paint into the same
// backing as the caret.
void CaretOffForPaint(Window* w) {
  if (tCaret.drawn && Get(tCaret.hwnd) && TopOf(Get(tCaret.hwnd)) == TopOf(w)) Off();
}

void CaretBackAfterPaint() { Sync(); }

// The inverted pixels went with the old backing, so only the flag is cleared; inverting again
// would draw a caret instead of removing one.
void CaretBackingLost(Window* top) {
  if (tCaret.drawnTop == top) tCaret.drawn = false;
}

// Drops the state without touching pixels; DestroyCaret therefore calls Off first, while the
// position and size are still known.
void ForgetCaret(HWND h) {
  if (tCaret.hwnd == h) {
    if (tCaret.timer) KillTimer(nullptr, tCaret.timer);
    tCaret = Caret{};
  }
}

}  // namespace plat::ui

using namespace plat::ui;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!Get(hwnd)) return FALSE;
  DestroyCaret();
  tCaret.hwnd = hwnd;
  tCaret.width = width > 0 ? width : 1;
  tCaret.height = height > 0 ? height : 1;
  tCaret.grey = bitmap == reinterpret_cast<HBITMAP>(std::uintptr_t(1));
  if (bitmap && !tCaret.grey) {
    if (gfx::Canvas* c = gfx::CanvasOf(bitmap)) {
      tCaret.shape = *c;
      // The bitmap's size replaces the arguments, which keeps the shape lookup in Invert within
      // the canvas.
      tCaret.width = c->width();
      tCaret.height = c->height();
    }
  }
  return TRUE;
}

BOOL DestroyCaret() {
  if (!tCaret.hwnd) return FALSE;
  Off();
  ForgetCaret(tCaret.hwnd);
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  Caret* c = Owned(hwnd);
  if (!c) return FALSE;
  // The count stops at 0, so surplus calls are not saved up: after two HideCaret calls from 0 it
  // takes two ShowCaret calls to show the caret again.
  if (c->hidden > 0) --c->hidden;
  Restart();
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  Caret* c = Owned(hwnd);
  if (!c) return FALSE;
  ++c->hidden;
  Sync();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!tCaret.hwnd) return FALSE;
  // Must come before the position changes, because Invert works from the current one: otherwise
  // the old place would stay inverted.
  Off();
  tCaret.pos = {x, y};
  Restart();
  return TRUE;
}

BOOL GetCaretPos(POINT* p) {
  if (!p || !tCaret.hwnd) return FALSE;
  *p = tCaret.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return gBlinkMs; }

BOOL SetCaretBlinkTime(UINT ms) {
  if (ms == 0) return FALSE;
  gBlinkMs = ms;
  // A running timer keeps its old period until it is set again; without one, the new time waits
  // for the next Restart.
  if (tCaret.timer) Restart();
  return TRUE;
}
