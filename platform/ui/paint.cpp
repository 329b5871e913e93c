// Invalidation, WM_PAINT and device contexts of windows. Every window draws into the
// backing store of its top-level window, clipped to its visible part.
#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/window_impl.h"

namespace plat::ui {

namespace {

// In the top-level backing's coordinates: an origin of (10, 30) and a client of 100 by 50 give
// {10, 30, 110, 80}.
RECT ClientInTop(Window* w) {
  POINT o = ClientOriginInTop(w);
  return {o.x, o.y, o.x + w->clientWidth(), o.y + w->clientHeight()};
}

// The whole window rectangle: the client area with the scroll bars.
RECT WindowInTop(Window* w) {
  POINT o = ClientOriginInTop(w);
  return {o.x, o.y, o.x + w->width(), o.y + w->height()};
}

// The part of the window's client area (or, `whole`, of its window rectangle) that shows,
// in its top-level backing's coordinates.
gfx::Region VisibleRegion(Window* w, bool whole = false) {
  if (!IsVisibleDeep(w)) return {};
  gfx::Region r(whole ? WindowInTop(w) : ClientInTop(w));
  // Each ancestor's client area limits the window, so a child never shows over its parent's scroll
  // bars.
  for (Window* a = w->parent; a; a = a->parent) r.Intersect(ClientInTop(a));
  // Climbs the chain because a sibling above any ancestor covers this window too. Each level
  // follows its own WS_CLIPSIBLINGS.
  for (Window* c = w; c->parent; c = c->parent) {
    if (!(c->style & WS_CLIPSIBLINGS)) continue;
    for (Window* s : c->parent->children) {
      if (s == c) break;  // siblings above come first
      if (s->visible()) r.Subtract(WindowInTop(s));
    }
  }
  if (w->style & WS_CLIPCHILDREN)
    for (Window* c : w->children)
      if (c->visible()) r.Subtract(WindowInTop(c));
  return r;
}

// One suppressed ancestor holds back its whole subtree. The pending update is kept, so the area
// paints once the suppression ends.
bool PaintSuppressed(Window* w) {
  for (Window* a = w; a; a = a->parent)
    if (a->redrawOff || (S().lockedUpdate && a->handle == S().lockedUpdate)) return true;
  return false;
}

bool NeedsPaint(Window* w) {
  return (!w->update.empty() || w->erase || w->ncDirty) && IsVisibleDeep(w) && !PaintSuppressed(w);
}

// Parents before children; siblings from the bottom up, so that upper ones paint last.
Window* FirstNeedingPaint(Window* w) {
  // A hidden or minimized window ends the search for its whole subtree.
  if (!w->visible() || w->minimized) return nullptr;
  if (NeedsPaint(w)) return w;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (Window* f = FirstNeedingPaint(*it)) return f;
  return nullptr;
}

// The clip's bounds are marked dirty now, before anything is drawn, because the drawing itself is
// not reported. The caller owns the result; EndPaint and ReleaseDC delete it.
HDC MakeDc(Window* w, gfx::Region clip) {
  Window* top = TopOf(w);
  // A window's DC draws only inside its clip.
  MarkDirty(top, clip.bounds());
  return new gfx::DeviceContext(&top->backing, ClientOriginInTop(w), std::move(clip));
}

}  // namespace

// The region is in w's own client coordinates. Hidden windows collect nothing.
void InvalidateTree(Window* w, const gfx::Region& client, bool erase) {
  if (!w->visible()) return;
  gfx::Region r = client;
  // Limits to the window size, not the client size, so that an area on the scroll bars survives
  // for the test below.
  r.Intersect(RECT{0, 0, w->width(), w->height()});
  if (r.empty()) return;
  if (w->inset.cx || w->inset.cy) {
    // What falls on the scroll bars repaints them; the rest is the client's to paint.
    gfx::Region nc = r;
    nc.Subtract(w->clientRect());
    if (!nc.empty()) w->ncDirty = true;
    r.Intersect(w->clientRect());
  }
  if (!r.empty()) {
    w->update.Add(r);
    // Once asked for, erasing stays pending until BeginPaint or a full ValidateRect, even if a
    // later call passes false.
    w->erase = w->erase || erase;
  }
  for (Window* c : w->children) {
    if (!c->visible() || !r.Intersects(c->rect)) continue;
    gfx::Region rc = r;
    rc.Intersect(c->rect);
    // Moves the part into the child's coordinates: {0, 0, 30, 30} over a child at {20, 20, 60, 60}
    // leaves {20, 20, 30, 30}, which becomes {0, 0, 10, 10}.
    rc.Offset(-c->rect.left, -c->rect.top);
    InvalidateTree(c, rc, erase);
  }
  // Invalidating posts no message, so a thread waiting on its queue has to be woken to notice the
  // pending paint.
  if (w->queue) w->queue->cv.notify_all();
  TheBackend().Wake();
}

// The windows are collected under the lock and their trees searched after it is released.
Window* FindPaintTarget(DWORD threadId) {
  std::vector<Window*> tops;
  {
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels)
      if (w->threadId == threadId) tops.push_back(w);
  }
  for (Window* t : tops)
    if (Window* f = FirstNeedingPaint(t)) return f;
  return nullptr;
}

// Keeps one bounding rectangle: {0, 0, 10, 10} and {50, 50, 60, 60} become {0, 0, 60, 60}.
// dirtyArea has meaning only while dirty is set.
void MarkDirty(Window* top, const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  top->dirtyArea = top->dirty
                       ? RECT{std::min(top->dirtyArea.left, area.left), std::min(top->dirtyArea.top, area.top),
                              std::max(top->dirtyArea.right, area.right), std::max(top->dirtyArea.bottom, area.bottom)}
                       : area;
  top->dirty = true;
}

void PresentDirty() {
  std::vector<Window*> dirty;
  {
    std::lock_guard lock(S().mu);
    for (Window* w : S().topLevels)
      if (w->dirty && w->threadId == ThisThreadId()) dirty.push_back(w);
  }
  for (Window* w : dirty) {
    // Cleared before presenting, so a mark made during Present is kept for the next round.
    w->dirty = false;
    // The backing may have shrunk since the area was marked, hence the intersection.
    TheBackend().Present(w, gfx::Intersect(w->dirtyArea, w->backing.bounds()));
  }
}

void ResizeBacking(Window* top) {
  top->backing.Resize(top->width(), top->height());
  CaretBackingLost(top);
}

void ReleaseWindowDcs(Window*) {}

gfx::Region VisibleClientRegion(Window* w) { return VisibleRegion(w); }

// Answers null when no part of the bars shows, so callers must check before drawing.
HDC GetWindowBarsDc(Window* w) {
  gfx::Region clip = VisibleRegion(w, true);
  clip.Subtract(ClientInTop(w));
  if (clip.empty()) return nullptr;
  return MakeDc(w, std::move(clip));
}

}  // namespace plat::ui

using namespace plat::ui;

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  InvalidateTree(w, gfx::Region(r ? *r : w->clientRect()), erase);
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  InvalidateTree(w, rgn->region, erase);
  return TRUE;
}

// With a rectangle, a pending erase stays; without one, the update and the erase are both dropped.
// Neither touches ncDirty, so scroll bars still get their repaint.
BOOL ValidateRect(HWND hwnd, const RECT* r) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (r) {
    w->update.Subtract(*r);
  } else {
    w->update.Clear();
    w->erase = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (r) *r = w->update.bounds();
  return !w->update.empty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
  Window* w = Get(hwnd);
  if (!w || !rgn) return ERROR_REGION;
  rgn->region = w->update;
  if (w->update.empty()) return NULLREGION;
  return w->update.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Takes over the pending update and must be paired with EndPaint, which deletes the device
// context.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Get(hwnd);
  if (!w || !ps) return nullptr;
  CaretOffForPaint(w);
  if (w->ncDirty) PaintWindowBars(w);
  gfx::Region update = std::move(w->update);
  // A moved-from region has no promised content, so it is cleared explicitly. This happens before
  // WM_ERASEBKGND is sent, so an invalidation by that handler stays pending for the next paint.
  w->update.Clear();
  bool erase = w->erase;
  w->erase = false;
  // Taken before the offset below, because rcPaint is in client coordinates while the clip is in
  // the backing's.
  ps->rcPaint = update.bounds();
  POINT o = ClientOriginInTop(w);
  update.Offset(o.x, o.y);
  gfx::Region clip = VisibleRegion(w);
  clip.Intersect(update);
  ps->hdc = MakeDc(w, std::move(clip));
  // fErase is true only when erasing was requested and the handler answered 0, leaving the
  // background to the painter.
  ps->fErase = erase && !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0);
  return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return FALSE;
  delete ps->hdc;
  CaretBackAfterPaint();
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  return MakeDc(w, VisibleRegion(w));
}

int ReleaseDC(HWND, HDC hdc) {
  delete hdc;
  return hdc ? 1 : 0;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  // Bounded: a window that keeps invalidating itself while painting cannot hold us here.
  for (int guard = 0; guard < 10000; ++guard) {
    // Looked up again each round, since a paint handler may have destroyed the window.
    w = Get(hwnd);
    Window* target = w ? FirstNeedingPaint(w) : nullptr;
    if (!target) break;
    MSG m{target->handle, WM_PAINT, 0, 0, 0, {}};
    // The paint handler must run on the thread that owns the window; SendMessage takes it there
    // for a child of another thread.
    if (target->threadId == ThisThreadId()) DispatchMessage(&m);
    else SendMessage(target->handle, WM_PAINT, 0, 0);
  }
  PresentDirty();
  return TRUE;
}

// Invalidation comes first so that RDW_UPDATENOW paints the new area at once. A region takes
// precedence over the rectangle.
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) {
  if (flags & RDW_INVALIDATE) {
    if (rgn) InvalidateRgn(hwnd, rgn, flags & RDW_ERASE);
    else InvalidateRect(hwnd, r, flags & RDW_ERASE);
  }
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return IsWindow(hwnd);
}

// One window can be locked at a time: a second one is refused, and locking the same one again
// succeeds. Null unlocks and invalidates the whole client area, so drawing held back by
// PaintSuppressed appears.
BOOL LockWindowUpdate(HWND hwnd) {
  HWND old = S().lockedUpdate;
  if (hwnd && old && old != hwnd) return FALSE;
  S().lockedUpdate = hwnd;
  if (!hwnd && old) InvalidateRect(old, nullptr, TRUE);
  return TRUE;
}
