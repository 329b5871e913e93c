// The SDL2 backend: every top-level window is a desktop window; its backing store is
// copied to the window's surface when painted. SDL is driven from one thread, the first
// that pumps messages (the UI thread): top-level windows are made on that thread.
#include <SDL.h>
#include <SDL_shape.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/ui/backend.h"
#include "platform/ui/cursor_image.h"
#include "platform/ui/sdl_keys.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

bool SetX11Dock(SDL_Window* win, UINT edge, const RECT* strip, int sw, int sh);  // desktop_bar_x11.cpp

namespace {

struct Native {
  SDL_Window* win = nullptr;
  bool shaped = false;
  // What SDL was last told, so that only changes go to it.
  RECT rect{};
  bool shown = false, minimized = false, topmost = false;
  BYTE alpha = 255;
  std::string title;
  std::size_t shapeStamp = 0;
  std::size_t iconStamp = 0;
  SDL_Surface* surface = nullptr;  // the window surface last drawn into, and its size
  SIZE surfaceSize{};
};

Native* N(Window* w) { return static_cast<Native*>(w->native); }

class Sdl : public Backend {
 public:
  bool Init() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window surface stays the system's own: a surface drawn through a renderer makes
    // SDL re-create the window, which loses a shaped window's shape and position.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL_QUIT then comes only from the system (SIGTERM, SIGINT): closing the last window
    // stays that window's own close.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    wakeEvent_ = SDL_RegisterEvents(1);
    instance_ = this;
    std::atexit(FreeCursorsAtExit);
    SDL_StartTextInput();
    return true;
  }
  const char* name() const override { return "sdl"; }

  SIZE ScreenSize() override {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return {1024, 768};
    return {r.w, r.h};
  }

  void Attach(Window* w) override {
    auto* n = new Native;
    w->native = n;
    Create(w, false);
  }

  void Detach(Window* w) override {
    Native* n = N(w);
    if (!n) return;
    if (n->win) {
      byId_.erase(SDL_GetWindowID(n->win));
      SDL_DestroyWindow(n->win);
    }
    delete n;
    w->native = nullptr;
  }

  void Update(Window* w) override {
    Native* n = N(w);
    if (!n) return;
    if (w->hasShape && !n->shaped) Create(w, true);
    if (!n->win) return;
    if (w->rect.left != n->rect.left || w->rect.top != n->rect.top)
      SDL_SetWindowPosition(n->win, w->rect.left, w->rect.top);
    if (w->width() != n->rect.right - n->rect.left || w->height() != n->rect.bottom - n->rect.top)
      SDL_SetWindowSize(n->win, std::max(1, w->width()), std::max(1, w->height()));
    n->rect = w->rect;
    if (w->title != n->title) SDL_SetWindowTitle(n->win, (n->title = w->title).c_str());
    if (w->iconStamp != n->iconStamp && !w->icon.empty()) {
      n->iconStamp = w->iconStamp;
      // ARGB words, not premultiplied: what SDL's ARGB8888 surfaces hold.
      SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<gfx::Pixel*>(w->icon.data()), w->icon.width(), w->icon.height(),
                                             32, w->icon.width() * 4, SDL_PIXELFORMAT_ARGB8888);
      if (icon) {
        SDL_SetWindowIcon(n->win, icon);
        SDL_FreeSurface(icon);
      }
    }
    bool top = w->exStyle & WS_EX_TOPMOST;
    if (top != n->topmost) SDL_SetWindowAlwaysOnTop(n->win, (n->topmost = top) ? SDL_TRUE : SDL_FALSE);
    if (w->alpha != n->alpha) SDL_SetWindowOpacity(n->win, (n->alpha = w->alpha) / 255.0f);
    if (w->hasShape) ApplyShape(w);
    bool show = w->visible();
    if (show != n->shown) {
      if (show) SDL_ShowWindow(n->win);
      else SDL_HideWindow(n->win);
      n->shown = show;
    }
    if (w->minimized != n->minimized) {
      if (w->minimized) SDL_MinimizeWindow(n->win);
      else SDL_RestoreWindow(n->win);
      n->minimized = w->minimized;
    }
    if (show && S().active == w->handle) {
      SDL_RaiseWindow(n->win);
      // Its owned windows stay above it, as in the window layer's z-order.
      const auto& tops = S().topLevels;
      for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if ((*it)->owner == w->handle && N(*it) && N(*it)->win && N(*it)->shown) SDL_RaiseWindow(N(*it)->win);
    }
  }

  // Only the area that changed goes to the window (the video picture ten times a second is
  // not the whole screen); all of it when the window's surface is new or was exposed.
  void Present(Window* w, const RECT& area) override {
    Native* n = N(w);
    if (!n || !n->win || !w->visible()) return;
    SDL_Surface* s = SDL_GetWindowSurface(n->win);
    if (!s) return;
    const gfx::Canvas& c = w->backing;
    const bool same = s == n->surface && s->w == n->surfaceSize.cx && s->h == n->surfaceSize.cy;
    n->surface = s;
    n->surfaceSize = SIZE{s->w, s->h};
    RECT r =
        gfx::Intersect(same ? area : c.bounds(), RECT{0, 0, std::min(c.width(), s->w), std::min(c.height(), s->h)});
    if (r.right <= r.left || r.bottom <= r.top) return;
    const int bytes = SDL_BYTESPERPIXEL(s->format->format);
    SDL_ConvertPixels(
        r.right - r.left, r.bottom - r.top, SDL_PIXELFORMAT_ARGB8888, c.row(r.top) + r.left, c.width() * 4,
        s->format->format,
        static_cast<char*>(s->pixels) + std::size_t(r.top) * std::size_t(s->pitch) + std::size_t(r.left) * bytes,
        s->pitch);
    const SDL_Rect changed{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_UpdateWindowSurfaceRects(n->win, &changed, 1);
  }

  void SetCursor(HCURSOR id, bool visible) override {
    SDL_Cursor* cur = FromResource(id);
    if (!cur) cur = System(id);
    if (cur) SDL_SetCursor(cur);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  SDL_Cursor* System(HCURSOR id) {
    SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
    switch (id) {
      case IDC_HAND: kind = SDL_SYSTEM_CURSOR_HAND; break;
      case IDC_WAIT: kind = SDL_SYSTEM_CURSOR_WAIT; break;
      case IDC_NO: kind = SDL_SYSTEM_CURSOR_NO; break;
      case IDC_IBEAM: kind = SDL_SYSTEM_CURSOR_IBEAM; break;
      case IDC_CROSS: kind = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
      case IDC_SIZEWE: kind = SDL_SYSTEM_CURSOR_SIZEWE; break;
      case IDC_SIZEALL: kind = SDL_SYSTEM_CURSOR_SIZEALL; break;
    }
    auto& cur = cursors_[kind];
    if (!cur) cur = SDL_CreateSystemCursor(kind);
    return cur;
  }

  // A cursor from a resource, made once per handle; null for a system cursor.
  SDL_Cursor* FromResource(HCURSOR id) {
    if (auto it = resourceCursors_.find(id); it != resourceCursors_.end()) return it->second;
    const CursorImage* image = CursorImageOf(id);
    if (!image) return nullptr;
    const gfx::Canvas& px = image->pixels;
    // SDL only reads the pixels while it makes the cursor.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<gfx::Pixel*>(px.data()), px.width(), px.height(), 32,
                                                        px.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cur = s ? SDL_CreateColorCursor(s, image->hotSpot.x, image->hotSpot.y) : nullptr;
    SDL_FreeSurface(s);
    return resourceCursors_[id] = cur;
  }

  // The backend lives as long as the process; its cursors go back to the system at exit.
  static void FreeCursorsAtExit() {
    if (!instance_) return;
    for (auto& [kind, cur] : instance_->cursors_) SDL_FreeCursor(cur);
    for (auto& [id, cur] : instance_->resourceCursors_) SDL_FreeCursor(cur);
    instance_->cursors_.clear();
    instance_->resourceCursors_.clear();
  }

  bool HasHostEvents() const override { return true; }

  void SetDock(Window* w, UINT edge, const RECT* strip) override {
    Native* n = N(w);
    if (!n || !n->win) return;
    const SIZE s = ScreenSize();
    // The window manager reads the window type when the window is mapped.
    if (SetX11Dock(n->win, edge, strip, s.cx, s.cy) && n->shown) {
      SDL_HideWindow(n->win);
      SDL_ShowWindow(n->win);
    }
  }

  // The display is asked once (by the wait, or the poll); the events that brought in are
  // then taken from SDL's queue without asking it again.
  bool Pump(int ms) override {
    SDL_Event e;
    bool any = false;
    if (ms > 0 ? SDL_WaitEventTimeout(&e, ms) : SDL_PollEvent(&e)) any |= Handle(e);
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) any |= Handle(e);
    return any;
  }

  void Wake() override {
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  bool Capture(Window* only, gfx::Canvas& out) override {
    if (only) {
      out = only->backing;
      return true;
    }
    CompositeScreen(ScreenSize(), out);
    return true;
  }

 private:
  void Create(Window* w, bool shaped) {
    Native* n = N(w);
    if (n->win) {
      byId_.erase(SDL_GetWindowID(n->win));
      SDL_DestroyWindow(n->win);
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!(w->style & WS_CAPTION)) flags |= SDL_WINDOW_BORDERLESS;
    if (w->style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (w->exStyle & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_UTILITY;
    if (w->exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    int cw = std::max(1, w->width()), ch = std::max(1, w->height());
    n->win = shaped ? SDL_CreateShapedWindow(w->title.c_str(), unsigned(w->rect.left), unsigned(w->rect.top),
                                             unsigned(cw), unsigned(ch), flags)
                    : SDL_CreateWindow(w->title.c_str(), w->rect.left, w->rect.top, cw, ch, flags);
    if (!n->win && shaped) n->win = SDL_CreateWindow(w->title.c_str(), w->rect.left, w->rect.top, cw, ch, flags);
    n->shaped = shaped;
    *n = Native{n->win, shaped, w->rect, false, false, bool(w->exStyle & WS_EX_TOPMOST), 255, w->title, 0};
    if (n->win) byId_[SDL_GetWindowID(n->win)] = w->handle;
  }

  void ApplyShape(Window* w) {
    Native* n = N(w);
    if (!n->shaped || !SDL_IsShapedWindow(n->win)) return;
    std::size_t stamp = w->shape.rects().size() * 31 + std::size_t(w->width()) * 7 + std::size_t(w->height());
    if (stamp == n->shapeStamp) return;
    n->shapeStamp = stamp;
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w->width()), std::max(1, w->height()), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (!mask) return;
    std::memset(mask->pixels, 0, std::size_t(mask->pitch) * mask->h);
    for (const RECT& r : w->shape.rects()) {
      SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
      SDL_FillRect(mask, &sr, 0xFFFFFFFFu);
    }
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 128;
    SDL_SetWindowShape(n->win, mask, &mode);
    SDL_FreeSurface(mask);
    // SDL makes a shaped window off screen and moves it to its place only when neither
    // coordinate is 0: put it where it belongs.
    SDL_SetWindowPosition(n->win, w->rect.left, w->rect.top);
  }

  HWND WindowOf(Uint32 id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }

  POINT ScreenPoint(Uint32 id, int x, int y) {
    Window* w = Get(WindowOf(id));
    if (!w) return {x, y};
    return {w->rect.left + x, w->rect.top + y};
  }

  bool Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION: InjectMouseMove(ScreenPoint(e.motion.windowID, e.motion.x, e.motion.y)); return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        UINT msg = e.button.button == SDL_BUTTON_RIGHT    ? WM_RBUTTONDOWN
                   : e.button.button == SDL_BUTTON_MIDDLE ? WM_MBUTTONDOWN
                                                          : WM_LBUTTONDOWN;
        InjectMouseButton(msg, ScreenPoint(e.button.windowID, e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
        return true;
      }
      case SDL_MOUSEWHEEL: InjectWheel(S().cursorPos, e.wheel.y * WHEEL_DELTA); return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT vk = VirtualKeyFromSdl(e.key.keysym.sym)) InjectKey(vk, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        return true;
      case SDL_TEXTINPUT: InjectText(e.text.text); return true;
      case SDL_QUIT:
        // The program is asked to end: its message loop ends as after its last window.
        PostQuitMessage(0);
        return true;
      case SDL_WINDOWEVENT: {
        HWND h = WindowOf(e.window.windowID);
        Window* w = Get(h);
        if (!w) return false;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); break;
          case SDL_WINDOWEVENT_EXPOSED: Present(w, w->backing.bounds()); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: SetActiveWindow(h); break;
          case SDL_WINDOWEVENT_MOVED:
            if (e.window.data1 != w->rect.left || e.window.data2 != w->rect.top) {
              N(w)->rect = gfx::Offset(w->rect, e.window.data1 - w->rect.left, e.window.data2 - w->rect.top);
              SetWindowPos(h, nullptr, e.window.data1, e.window.data2, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        }
        return true;
      }
    }
    return false;
  }

  Uint32 wakeEvent_ = 0;
  std::map<Uint32, HWND> byId_;
  std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
  std::map<HCURSOR, SDL_Cursor*> resourceCursors_;
  static inline Sdl* instance_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  auto b = std::make_unique<Sdl>();
  if (!b->Init()) return nullptr;
  return b;
}

}  // namespace plat::ui
