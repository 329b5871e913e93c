// Device contexts, drawing objects and shapes.
#include "platform/gfx/dc.h"

#include "platform/gfx/clip.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace gfx {

namespace {

template <class T>
T* MakeStock(T* obj) {
  // The flag makes DeleteObject answer TRUE without freeing, so one shared object can go to many
  // callers.
  obj->stock = true;
  return obj;
}

Brush* StockBrush(COLORREF c, bool hollow = false) {
  auto* b = NewObject<Brush>();
  b->color = c;
  b->hollow = hollow;
  return MakeStock(b);
}
Pen* StockPen(int style, COLORREF c) {
  auto* p = NewObject<Pen>();
  p->style = style;
  p->color = c;
  return MakeStock(p);
}

// One 1x1 bitmap, built on the first call, serves as the starting bitmap of the memory DCs. Being
// stock, it survives a DeleteObject by code that got it back from Select.
BitmapObject* StockBitmap() {
  static BitmapObject* bmp = [] {
    auto* b = NewObject<BitmapObject>();
    b->canvas.Resize(1, 1);
    return MakeStock(b);
  }();
  return bmp;
}

// NewObject takes this non-recursive lock, so no object may be created while it is held.
std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<const void*, GdiObject*>& Table() {
  static auto* table = new std::unordered_map<const void*, GdiObject*>;  // outlives every static object
  return *table;
}

// The objects a DC state holds, each counted once per state that holds it.
void Hold(const DeviceContext::State& s, int delta) {
  for (GdiObject* o : {static_cast<GdiObject*>(s.pen), static_cast<GdiObject*>(s.brush),
                       static_cast<GdiObject*>(s.font), static_cast<GdiObject*>(s.bitmap)})
    if (o) o->selectedIn += delta;
}

}  // namespace

HFONT DefaultFont();  // font.cpp

// The key is the object's own address. Handles arrive as pointers to a derived type, so the lookup
// relies on GdiObject being the first base, at the same address.
GdiObject* EnterObject(GdiObject* obj) {
  std::lock_guard lock(TableMutex());
  Table()[obj] = obj;
  return obj;
}

// Compares the handle as a bare address, so a pointer that is not in the table gives null without
// being read. The lock covers the table alone; the caller must keep the object alive while using
// it.
GdiObject* FindObject(const void* handle) {
  if (!handle) return nullptr;
  std::lock_guard lock(TableMutex());
  auto it = Table().find(handle);
  return it == Table().end() ? nullptr : it->second;
}

Canvas* CanvasOf(HBITMAP bmp) {
  auto* b = Live<BitmapObject>(bmp);
  return b ? &b->canvas : nullptr;
}

DeviceContext::DeviceContext(Canvas* target, POINT origin, Region systemClip)
    : target_(target), origin_(origin), systemClip_(std::move(systemClip)) {
  state_.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  state_.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  state_.font = DefaultFont();
  state_.bitmap = nullptr;
  Hold(state_, +1);
}

DeviceContext::DeviceContext() : DeviceContext(nullptr, {}, Region()) {
  memory_ = true;
  state_.bitmap = StockBitmap();
  // The delegated constructor has already run Hold with a null bitmap, so the bitmap's count is
  // added by hand. Calling Hold again would count the pen, brush and font twice.
  ++state_.bitmap->selectedIn;
  target_ = &state_.bitmap->canvas;
}

DeviceContext::~DeviceContext() {
  Hold(state_, -1);
  for (const State& s : saved_) Hold(s, -1);
}

void DeviceContext::Retarget(Canvas* target, POINT origin, Region systemClip) {
  target_ = target;
  origin_ = origin;
  systemClip_ = std::move(systemClip);
  clipValid_ = false;
}

// With the origin at (10, 20) and the viewport origin at (5, 0), logical (1, 1) lands on canvas
// (16, 21).
POINT DeviceContext::ToCanvas(POINT p) const {
  return {p.x + origin_.x + state_.viewportOrg.x, p.y + origin_.y + state_.viewportOrg.y};
}

RECT DeviceContext::ToCanvas(const RECT& r) const {
  POINT a = ToCanvas(POINT{r.left, r.top});
  return {a.x, a.y, a.x + r.width(), a.y + r.height()};
}

// Rebuilt on demand: code that changes the clip or viewport origin through state() has to call
// ClipChanged, or drawing goes on with the old region. The result lies inside the target's bounds
// for both kinds of DC, which direct pixel access depends on.
const Region& DeviceContext::clip() {
  if (!clipValid_) {
    clip_ = memory_ ? Region(target_->bounds()) : systemClip_;
    if (!memory_) clip_.Intersect(target_->bounds());
    if (state_.hasClip) {
      Region user = state_.clip;
      user.Offset(origin_.x + state_.viewportOrg.x, origin_.y + state_.viewportOrg.y);
      clip_.Intersect(user);
    }
    clipValid_ = true;
  }
  return clip_;
}

// Returns the new depth, so the first save is level 1. The saved copy counts its objects too,
// which keeps DeleteObject from freeing something a later Restore would bring back.
int DeviceContext::Save() {
  saved_.push_back(state_);
  Hold(state_, +1);
  return int(saved_.size());
}

bool DeviceContext::Restore(int level) {
  // A negative level counts back from the newest save: with three saves, -1 gives 3 and -3 gives
  // 1. With none, -1 gives 0 and is refused below.
  if (level < 0) level = int(saved_.size()) + 1 + level;
  if (level <= 0 || level > int(saved_.size())) return false;
  // The current state and the saves above `level` let go; the save at `level` becomes current.
  Hold(state_, -1);
  // Levels start at 1, so index `level` is the first save above the wanted one. The wanted save
  // keeps its count, which passes to the current state when its entry leaves the stack.
  for (int i = int(saved_.size()) - 1; i >= level; --i) Hold(saved_[i], -1);
  state_ = saved_[level - 1];
  saved_.resize(level - 1);
  // The restored state may hold another bitmap; without this, drawing would go on into the one
  // just let go.
  if (memory_) target_ = &state_.bitmap->canvas;
  clipValid_ = false;
  return true;
}

// The object's dynamic type picks the slot. Regions, and bitmaps offered to a window DC, match no
// slot, so null comes back and no count moves.
HGDIOBJ DeviceContext::Select(HGDIOBJ obj) {
  HGDIOBJ old = nullptr;
  if (auto* p = dynamic_cast<Pen*>(obj)) {
    old = std::exchange(state_.pen, p);
  } else if (auto* b = dynamic_cast<Brush*>(obj)) {
    old = std::exchange(state_.brush, b);
  } else if (auto* f = dynamic_cast<FontObject*>(obj)) {
    old = std::exchange(state_.font, f);
  } else if (auto* bmp = dynamic_cast<BitmapObject*>(obj); bmp && memory_) {
    target_ = &bmp->canvas;
    clipValid_ = false;
    old = std::exchange(state_.bitmap, bmp);
  }
  if (old) {
    ++obj->selectedIn;
    --old->selectedIn;
  }
  return old;
}

}  // namespace gfx

using gfx::Canvas;
using gfx::DeviceContext;
using gfx::Pixel;
using gfx::Region;

// --- objects ---------------------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = gfx::NewObject<gfx::Brush>();
  b->color = color & 0xFFFFFF;
  return b;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto* p = gfx::NewObject<gfx::Pen>();
  p->style = style;
  p->width = std::max(width, 1);
  p->color = color & 0xFFFFFF;
  return p;
}

HBITMAP CreateBitmap(int width, int height) {
  auto* b = gfx::NewObject<gfx::BitmapObject>();
  b->canvas.Resize(width, height);
  return b;
}

namespace gfx {
HBITMAP BitmapOf(Canvas&& pixels) {
  auto* b = NewObject<BitmapObject>();
  b->canvas = std::move(pixels);
  return b;
}
}  // namespace gfx

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return CreateBitmap(width, height);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* r = gfx::NewObject<gfx::RegionObject>();
  r->region = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return r;
}

HRGN CreateRectRgnIndirect(const RECT* r) { return CreateRectRgn(r->left, r->top, r->right, r->bottom); }

// Builds the region row by row from pixel centres. For the box (0, 0, 4, 4), row 0 has its centre
// at 0.5, dy is -0.75 and half is about 1.32, so it covers x from 1 up to but not including 3; row
// 1 covers 0 up to 4. An empty box gives an empty region, not null.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  auto* r = gfx::NewObject<gfx::RegionObject>();
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  for (int y = top; y < bottom; ++y) {
    double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1) continue;
    double half = rx * std::sqrt(1 - dy * dy);
    int l = int(std::lround(cx - half)), rr = int(std::lround(cx + half));
    if (rr > l) r->region.Add(RECT{l, y, rr, y + 1});
  }
  return r;
}

static int RegionKind(const Region& r) {
  if (r.empty()) return NULLREGION;
  return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  dest = gfx::Live<gfx::RegionObject>(dest);
  a = gfx::Live<gfx::RegionObject>(a);
  b = gfx::Live<gfx::RegionObject>(b);
  if (!dest || !a || (mode != RGN_COPY && !b)) return ERROR_REGION;
  // The work is done on a copy, so dest may be the same region as a or b, and an unknown mode
  // leaves dest as it was.
  Region r = a->region;
  switch (mode) {
    case RGN_AND: r.Intersect(b->region); break;
    case RGN_OR: r.Add(b->region); break;
    case RGN_XOR: r.Xor(b->region); break;
    case RGN_DIFF: r.Subtract(b->region); break;
    case RGN_COPY: break;
    default: return ERROR_REGION;
  }
  dest->region = std::move(r);
  return RegionKind(dest->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  rgn = gfx::Live<gfx::RegionObject>(rgn);
  return rgn && rgn->region.Contains({x, y});
}

int GetRgnBox(HRGN rgn, RECT* box) {
  rgn = gfx::Live<gfx::RegionObject>(rgn);
  if (!rgn) return ERROR_REGION;
  *box = rgn->region.bounds();
  return RegionKind(rgn->region);
}

BOOL OffsetRgn(HRGN rgn, int dx, int dy) {
  rgn = gfx::Live<gfx::RegionObject>(rgn);
  if (!rgn) return FALSE;
  rgn->region.Offset(dx, dy);
  return TRUE;
}

HGDIOBJ GetStockObject(int which) {
  // Filled on the first call and indexed directly by the stock constants, so the entries must stay
  // in the constants' numeric order.
  static HGDIOBJ stock[] = {gfx::StockBrush(RGB(255, 255, 255)),
                            gfx::StockBrush(RGB(192, 192, 192)),
                            gfx::StockBrush(RGB(128, 128, 128)),
                            gfx::StockBrush(RGB(64, 64, 64)),
                            gfx::StockBrush(RGB(0, 0, 0)),
                            gfx::StockBrush(0, true),
                            gfx::StockPen(PS_SOLID, RGB(255, 255, 255)),
                            gfx::StockPen(PS_SOLID, 0),
                            gfx::StockPen(PS_NULL, 0)};
  if (which == DEFAULT_GUI_FONT) return gfx::DefaultFont();
  if (which < 0 || which >= int(std::size(stock))) return nullptr;
  return stock[which];
}

BOOL DeleteObject(HGDIOBJ obj) {
  {
    // The lookup, the checks and the erase share one lock, so of two calls with the same handle
    // only one can find it. The object is read only after the table has confirmed it.
    std::lock_guard lock(gfx::TableMutex());
    auto it = gfx::Table().find(obj);
    if (it == gfx::Table().end()) return FALSE;
    obj = it->second;
    if (obj->stock) return TRUE;
    if (obj->selectedIn > 0) return FALSE;
    gfx::Table().erase(it);
  }
  delete obj;
  return TRUE;
}

// Answers the size written. The bits pointer refers to the bitmap's own pixels, so it holds only
// while the bitmap lives and its canvas keeps its storage. A row of 100 pixels is 400 bytes.
int GetObject(HGDIOBJ obj, int size, void* out) {
  auto* bmp = gfx::Live<gfx::BitmapObject>(obj);
  if (!bmp || size < int(sizeof(BITMAP)) || !out) return 0;
  *static_cast<BITMAP*>(out) =
      BITMAP{0, bmp->canvas.width(), bmp->canvas.height(), bmp->canvas.width() * 4, 1, 32, bmp->canvas.data()};
  return sizeof(BITMAP);
}

// --- device contexts -------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) { return new DeviceContext(); }

BOOL DeleteDC(HDC hdc) {
  delete hdc;
  return hdc != nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  // Looked up before Select, whose dynamic_cast reads the object and would touch freed memory for
  // a deleted one.
  obj = gfx::FindObject(obj);
  return hdc && obj ? hdc->Select(obj) : nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, int kind) {
  switch (kind) {
    case OBJ_PEN: return hdc->state().pen;
    case OBJ_BRUSH: return hdc->state().brush;
    case OBJ_FONT: return hdc->state().font;
    case OBJ_BITMAP: return hdc->state().bitmap;
  }
  return nullptr;
}

int SaveDC(HDC hdc) { return hdc->Save(); }
BOOL RestoreDC(HDC hdc, int level) { return hdc->Restore(level); }
COLORREF SetTextColor(HDC hdc, COLORREF c) { return std::exchange(hdc->state().textColor, c & 0xFFFFFF); }
COLORREF GetTextColor(HDC hdc) { return hdc->state().textColor; }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return std::exchange(hdc->state().bkColor, c & 0xFFFFFF); }
int SetBkMode(HDC hdc, int mode) { return std::exchange(hdc->state().bkMode, mode); }
int SetStretchBltMode(HDC hdc, int mode) { return std::exchange(hdc->state().stretchMode, mode); }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  if (old) *old = hdc->state().viewportOrg;
  hdc->state().viewportOrg = {x, y};
  hdc->ClipChanged();
  return TRUE;
}

// Stores the region's value and takes no count on the handle, so the caller may delete the region
// afterwards. A null handle removes the clip region; one that is not a live region is an error and
// leaves the clip alone.
int SelectClipRgn(HDC hdc, HRGN rgn) {
  if (rgn && !(rgn = gfx::Live<gfx::RegionObject>(rgn))) return ERROR_REGION;
  auto& s = hdc->state();
  s.hasClip = rgn != nullptr;
  s.clip = rgn ? rgn->region : Region();
  hdc->ClipChanged();
  return RegionKind(hdc->clip());
}

static Region CurrentUserClip(HDC hdc) {
  if (hdc->state().hasClip) return hdc->state().clip;
  // No clip region yet: start from everything the DC can reach, in logical coordinates.
  Region r = hdc->clip();
  POINT o = hdc->ToCanvas(POINT{0, 0});
  // The clip is in canvas coordinates; taking off the full offset makes it logical, and clip()
  // adds the offset back.
  r.Offset(-o.x, -o.y);
  return r;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Region r = CurrentUserClip(hdc);
  r.Intersect(RECT{left, top, right, bottom});
  hdc->state().clip = std::move(r);
  hdc->state().hasClip = true;
  // CurrentUserClip may just have filled the cache, so it must be dropped before clip() is asked
  // for the new kind.
  hdc->ClipChanged();
  return RegionKind(hdc->clip());
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Region r = CurrentUserClip(hdc);
  r.Subtract(RECT{left, top, right, bottom});
  hdc->state().clip = std::move(r);
  hdc->state().hasClip = true;
  hdc->ClipChanged();
  return RegionKind(hdc->clip());
}

int GetClipBox(HDC hdc, RECT* box) {
  const Region& c = hdc->clip();
  POINT o = hdc->ToCanvas(POINT{0, 0});
  *box = gfx::Offset(c.bounds(), -o.x, -o.y);
  return RegionKind(c);
}

// --- shapes ---------------------------------------------------------------------------

namespace gfx {

void FillCanvasRect(HDC hdc, const RECT& logical, Pixel p) {
  Canvas* t = hdc->target();
  ForClipped(hdc, hdc->ToCanvas(logical), [&](const RECT& i) { t->Fill(i, p); });
}

void InvertCanvasPixel(HDC hdc, POINT logical) {
  POINT c = hdc->ToCanvas(logical);
  // A point in the clip is also within the canvas, so this test guards the direct row access.
  if (!hdc->clip().Contains(c)) return;
  Pixel& px = hdc->target()->row(c.y)[c.x];
  px ^= 0x00FFFFFFu;
}

}  // namespace gfx

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
  brush = gfx::Live<gfx::Brush>(brush);
  if (!hdc || !r || !brush) return 0;
  if (!brush->hollow) gfx::FillCanvasRect(hdc, *r, gfx::PixelFromColor(brush->color));
  return 1;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
  brush = gfx::Live<gfx::Brush>(brush);
  if (!hdc || !r || !brush || r->empty()) return 0;
  Pixel p = gfx::PixelFromColor(brush->color);
  gfx::FillCanvasRect(hdc, {r->left, r->top, r->right, r->top + 1}, p);
  gfx::FillCanvasRect(hdc, {r->left, r->bottom - 1, r->right, r->bottom}, p);
  gfx::FillCanvasRect(hdc, {r->left, r->top + 1, r->left + 1, r->bottom - 1}, p);
  gfx::FillCanvasRect(hdc, {r->right - 1, r->top + 1, r->right, r->bottom - 1}, p);
  return 1;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  rgn = gfx::Live<gfx::RegionObject>(rgn);
  brush = gfx::Live<gfx::Brush>(brush);
  if (!hdc || !rgn || !brush) return FALSE;
  for (const RECT& r : rgn->region.rects()) FillRect(hdc, &r, brush);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* r) {
  Canvas* t = hdc->target();
  // Relies on the pieces not overlapping, since a pixel visited twice would get its old value
  // back. The mask leaves the top byte alone.
  gfx::ForClipped(hdc, hdc->ToCanvas(*r), [&](const RECT& i) {
    for (int y = i.top; y < i.bottom; ++y)
      for (int x = i.left; x < i.right; ++x) t->row(y)[x] ^= 0x00FFFFFFu;
  });
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* r) {
  if (r->empty()) return FALSE;
  // Every other pixel of the one-pixel frame, on the checkerboard of the DC's pixels.
  for (int x = r->left; x < r->right; ++x) {
    if (((x + r->top) & 1) == 0) gfx::InvertCanvasPixel(hdc, {x, r->top});
    // In a box one pixel high the bottom row is the top row; without the first test its dots would
    // be inverted twice and vanish.
    if (r->bottom - 1 > r->top && ((x + r->bottom - 1) & 1) == 0) gfx::InvertCanvasPixel(hdc, {x, r->bottom - 1});
  }
  // Starts below the top row and stops above the bottom one, because inverting a corner a second
  // time would erase it.
  for (int y = r->top + 1; y < r->bottom - 1; ++y) {
    if (((r->left + y) & 1) == 0) gfx::InvertCanvasPixel(hdc, {r->left, y});
    if (r->right - 1 > r->left && ((r->right - 1 + y) & 1) == 0) gfx::InvertCanvasPixel(hdc, {r->right - 1, y});
  }
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  if (old) *old = hdc->state().position;
  hdc->state().position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  HPEN pen = hdc->state().pen;
  POINT a = hdc->state().position;
  // The position moves even with a null pen, so a chain of LineTo calls keeps its path.
  hdc->state().position = {x, y};
  if ((pen->style & 0xF) == PS_NULL) return TRUE;
  Pixel p = gfx::PixelFromColor(pen->color);
  int w = pen->width;
  if (w > 1 && (a.x == x || a.y == y)) {
    // A wide straight line with square caps: a rectangle reaching w/2 past both ends.
    int lo = w / 2, hi = w - w / 2;
    // With w = 3, lo is 1 and hi is 2, so a horizontal line at y covers rows y - 1 to y + 1.
    RECT r = a.y == y ? RECT{std::min(a.x, x) - lo, y - lo, std::max(a.x, x) + hi, y + hi}
                      : RECT{x - lo, std::min(a.y, y) - lo, x + hi, std::max(a.y, y) + hi};
    gfx::FillCanvasRect(hdc, r, p);
    return TRUE;
  }
  // Bresenham; the end point is not drawn by a one-pixel pen, wide pens stamp squares.
  int dx = std::abs(x - a.x), sx = a.x < x ? 1 : -1;
  int dy = -std::abs(y - a.y), sy = a.y < y ? 1 : -1;
  // dy is kept negative so that one error term serves both tests in the loop. From (0, 0) to (3,
  // 1), err starts at 2 and a one-pixel pen draws (0, 0), (1, 0) and (2, 1).
  int err = dx + dy;
  int cx = a.x, cy = a.y;
  int lo = w / 2, hi = w - w / 2;
  while (true) {
    bool last = cx == x && cy == y;
    // Stopping short here means that in a chain of thin lines a shared point is drawn by the next
    // line only.
    if (last && w == 1) break;
    gfx::FillCanvasRect(hdc, {cx - lo, cy - lo, cx + hi, cy + hi}, p);
    if (last) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, cx += sx;
    if (e2 <= dx) err += dx, cy += sy;
  }
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  RECT r{left, top, right, bottom};
  if (r.empty()) return FALSE;
  HPEN pen = hdc->state().pen;
  // A null pen counts as width 0, so the fill reaches the edges and the frame is skipped.
  int w = (pen->style & 0xF) == PS_NULL ? 0 : pen->width;
  RECT inner{left + w, top + w, right - w, bottom - w};
  if (!hdc->state().brush->hollow) gfx::FillCanvasRect(hdc, inner, gfx::PixelFromColor(hdc->state().brush->color));
  if (w == 0) return TRUE;
  Pixel p = gfx::PixelFromColor(pen->color);
  gfx::FillCanvasRect(hdc, {left, top, right, top + w}, p);
  gfx::FillCanvasRect(hdc, {left, bottom - w, right, bottom}, p);
  gfx::FillCanvasRect(hdc, {left, top + w, left + w, bottom - w}, p);
  gfx::FillCanvasRect(hdc, {right - w, top + w, right, bottom - w}, p);
  return TRUE;
}

// Horizontal extent [l, r) of the ellipse of the box on row y, by pixel centres.
static bool EllipseSpan(double cx, double cy, double rx, double ry, int y, int& l, int& r) {
  if (rx <= 0 || ry <= 0) return false;
  double dy = (y + 0.5 - cy) / ry;
  if (dy * dy >= 1) return false;
  double half = rx * std::sqrt(1 - dy * dy);
  l = int(std::lround(cx - half));
  r = int(std::lround(cx + half));
  return r > l;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return FALSE;
  HPEN pen = hdc->state().pen;
  int w = (pen->style & 0xF) == PS_NULL ? 0 : pen->width;
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  Pixel fill = gfx::PixelFromColor(hdc->state().brush->color);
  Pixel line = gfx::PixelFromColor(pen->color);
  for (int y = top; y < bottom; ++y) {
    int ol, orr;
    if (!EllipseSpan(cx, cy, rx, ry, y, ol, orr)) continue;
    int il = 0, ir = 0;
    bool inner = EllipseSpan(cx, cy, rx - w, ry - w, y, il, ir);
    // Rows that miss the inner ellipse are all outline: both inner ends meet in the middle, and
    // the two line pieces cover the row. In a 10 by 10 box at the origin with width 1, row 0 spans
    // 3 to 7 and is drawn as 3 to 5 and 5 to 7. Row 5 has its outline at pixels 0 and 9 and the
    // fill between them.
    if (!inner) il = ir = (ol + orr) / 2;
    if (!hdc->state().brush->hollow && inner) gfx::FillCanvasRect(hdc, {il, y, ir, y + 1}, fill);
    if (w > 0) {
      gfx::FillCanvasRect(hdc, {ol, y, il, y + 1}, line);
      gfx::FillCanvasRect(hdc, {ir, y, orr, y + 1}, line);
    }
  }
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
  POINT p = hdc->ToCanvas(POINT{x, y});
  if (!hdc->clip().Contains(p)) return CLR_INVALID;
  hdc->target()->row(p.y)[p.x] = gfx::PixelFromColor(c);
  return c & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  POINT p = hdc->ToCanvas(POINT{x, y});
  // Reading is held to the clip as well, so a pixel that exists but is clipped away also gives
  // CLR_INVALID.
  if (!hdc->clip().Contains(p)) return CLR_INVALID;
  return gfx::ColorFromPixel(hdc->target()->at(p.x, p.y));
}
