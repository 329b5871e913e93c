// The headless backend: top-level windows composited in z-order, with their opacity and
// shape, on one virtual screen.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/gfx/png.h"
#include "platform/ui/backend.h"
#include "platform/ui/screen.h"
#include "platform/ui/script.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

namespace {

SIZE ScreenFromEnv() {
  int w = 1024, h = 768;
  if (const char* s = std::getenv("TARVO_UI_SCREEN")) {
    int a = 0, b = 0;
    // Both numbers must parse and lie in 1 to 8192, or the default stands as a pair: "1280x800" is
    // taken, while "0x600" leaves 1024x768.
    if (std::sscanf(s, "%dx%d", &a, &b) == 2 && a > 0 && b > 0 && a <= 8192 && b <= 8192) w = a, h = b;
  }
  return {w, h};
}

// There is no host window to keep in step, so the window hooks do nothing and a picture of the
// screen is put together only when Capture asks for one. The state is public because ScreenCursor
// and ChangeScreenSize reach it through a dynamic_cast.
class Headless : public Backend {
 public:
  const char* name() const override { return "headless"; }
  SIZE ScreenSize() override { return size_; }
  void Attach(Window*) override {}
  void Update(Window*) override {}
  void Detach(Window*) override {}
  void Present(Window*, const RECT&) override {}
  void SetCursor(HCURSOR cursor, bool visible) override {
    cursor_ = cursor;
    cursorVisible_ = visible;
  }
  bool Pump(int) override { return false; }
  bool HasHostEvents() const override { return false; }
  void Wake() override {}

  bool Capture(Window* only, gfx::Canvas& out) override {
    // A single window is copied straight from its backing, without the opacity and shape that the
    // composited screen applies.
    if (only) out = only->backing;
    else CompositeScreen(size_, out);
    return true;
  }

  SIZE size_ = ScreenFromEnv();
  HCURSOR cursor_ = IDC_ARROW;
  bool cursorVisible_ = true;
};

}  // namespace

void CompositeScreen(SIZE size, gfx::Canvas& out) {
  out.Resize(size.cx, size.cy, 0xFF000000u);
  std::vector<Window*> order;
  {
    std::lock_guard lock(S().mu);
    order.assign(S().topLevels.rbegin(), S().topLevels.rend());  // bottom first
  }
  for (Window* w : order) {
    if (!w->visible() || w->minimized) continue;
    gfx::Region area = w->hasShape ? w->shape : gfx::Region(RECT{0, 0, w->width(), w->height()});
    // The area is cut to the backing while still in window coordinates, then moved and cut to the
    // screen, so neither buffer is accessed out of bounds. A 100 wide window at left -10 covers x
    // 0 to 89 on screen, and x = 0 reads its column 10.
    area.Intersect(RECT{0, 0, w->backing.width(), w->backing.height()});
    area.Offset(w->rect.left, w->rect.top);
    area.Intersect(out.bounds());
    unsigned a = w->alpha;
    for (const RECT& r : area.rects())
      for (int y = r.top; y < r.bottom; ++y) {
        const gfx::Pixel* row = w->backing.row(y - w->rect.top);
        gfx::Pixel* dst = out.row(y);
        for (int x = r.left; x < r.right; ++x) {
          if (a == 255) {
            dst[x] = row[x - w->rect.left] | 0xFF000000u;
            continue;
          }
          gfx::Pixel s = row[x - w->rect.left], d = dst[x], o = 0xFF000000u;
          for (int ch = 0; ch < 3; ++ch) {
            // Adding 127 rounds the division to the nearest value: source 200 over 100 at alpha
            // 128 is (25600 + 12700 + 127) / 255 = 150.
            unsigned sc = (s >> (8 * ch)) & 0xFF, dc = (d >> (8 * ch)) & 0xFF;
            o |= gfx::Pixel((sc * a + dc * (255 - a) + 127) / 255) << (8 * ch);
          }
          dst[x] = o;
        }
      }
  }
}

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<Headless>(); }

// The choice is made once, on the first call. TARVO_UI_BACKEND outranks the display variables:
// "sdl" asks for SDL and any other value gives headless. If it is unset, SDL is tried when DISPLAY
// or WAYLAND_DISPLAY exists.
Backend& TheBackend() {
  static Backend* backend = [] {
    const char* want = std::getenv("TARVO_UI_BACKEND");
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<Backend> b;
    if (want ? std::string(want) == "sdl" : display) b = MakeSdlBackend();
    // Also the fallback when MakeSdlBackend returns null.
    if (!b) b = MakeHeadlessBackend();
    return b.release();  // lives as long as the process
  }();
  return *backend;
}

const char* BackendName() { return TheBackend().name(); }

bool CaptureScreen(gfx::Canvas& out) { return TheBackend().Capture(nullptr, out); }

bool CaptureWindow(HWND top, gfx::Canvas& out) {
  Window* w = Get(top);
  if (!w || w->parent) return false;
  return TheBackend().Capture(w, out);
}

bool SaveScreenshot(const std::string& path, HWND top) {
  // Whatever waits to be painted is painted first, so the picture is current.
  std::vector<HWND> tops;
  {
    // Handles are gathered under the lock and painted after it is released, since a paint handler
    // may call functions that take the same lock or destroy a window in the list. Only the calling
    // thread's windows are updated.
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels)
      if (w->threadId == ThisThreadId()) tops.push_back(w->handle);
  }
  for (HWND h : tops) UpdateWindow(h);
  gfx::Canvas c;
  if (!(top ? CaptureWindow(top, c) : CaptureScreen(c))) return false;
  return gfx::WritePng(c, path);
}

// Works on the headless backend alone and returns false on others; either output may be null.
bool ScreenCursor(HCURSOR* cursor, bool* visible) {
  auto* h = dynamic_cast<Headless*>(&TheBackend());
  if (!h) return false;
  if (cursor) *cursor = h->cursor_;
  if (visible) *visible = h->cursorVisible_;
  return true;
}

namespace {
std::atomic<bool> gDriven{false};
}  // namespace

void SetScreenDriven(bool driven) { gDriven = driven; }

// True only on the headless backend with nothing to operate it: not marked as driven, no script
// reported running and TARVO_UI_SCRIPT unset. The variable's presence counts, whatever its value.
bool ScreenUnattended() {
  return dynamic_cast<Headless*>(&TheBackend()) && !gDriven && !ScriptRuns() && !std::getenv("TARVO_UI_SCRIPT");
}

bool ChangeScreenSize(int width, int height) {
  auto* h = dynamic_cast<Headless*>(&TheBackend());
  if (!h || width <= 0 || height <= 0) return false;
  // Stored before the messages go out, so a WM_DISPLAYCHANGE handler that asks the backend for the
  // screen size gets the new one.
  h->size_ = {width, height};
  std::vector<HWND> tops;
  {
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels) tops.push_back(w->handle);
  }
  for (HWND t : tops) SendMessage(t, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
  return true;
}

}  // namespace plat::ui
