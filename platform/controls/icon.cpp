/*
 * Builds icons as straight-alpha pixel canvases and draws them into a DC. LoadIcon and LoadImage
 * both go through Make, which either paints a system icon or converts an entry of the resource
 * chain, and keeps shared icons in one map guarded by gMu. Drawing runs from DrawIcon through
 * DrawIconEx to BlendPixels, which scales and premultiplies the pixels before AlphaBlend. An icon
 * that is not shared belongs to the caller until DestroyIcon.
 */
#include "platform/controls/icon.h"

#include <map>
#include <mutex>

#include "platform/controls/static_text.h"
#include "platform/resources/masked_pixels.h"
#include "platform/resources/resources.h"

namespace ctl {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);  // background of system icons while drawn

// Nearest-pixel scaling: a target column x reads source column x * srcWidth / w, so going from 32
// to 16 wide, x = 5 reads column 10. Rows work the same way.
gfx::Canvas Scaled(const gfx::Canvas& src, int w, int h) {
  if (src.width() == w && src.height() == h) return src;
  gfx::Canvas out(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.row(y)[x] = src.at(x * src.width() / w, y * src.height() / h);
  return out;
}

std::unique_ptr<IconObject> FromEntry(const plat::res::IconEntry& e) {
  auto icon = std::make_unique<IconObject>();
  icon->pixels = plat::res::MaskedPixels(e.dib, e.size, e.mask, e.maskSize);
  if (icon->pixels.empty()) return nullptr;
  return icon;
}

std::unique_ptr<IconObject> SystemIconObject(UINT_PTR id) {
  SystemIcon kind = id == IDI_ERROR         ? SystemIcon::Error
                    : id == IDI_QUESTION    ? SystemIcon::Question
                    : id == IDI_WARNING     ? SystemIcon::Warning
                    : id == IDI_INFORMATION ? SystemIcon::Information
                    : id == IDI_APPLICATION ? SystemIcon::Application
                                            : SystemIcon::None;
  if (kind == SystemIcon::None) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(kIconSize, kIconSize);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, kIconSize, kIconSize};
  // The icon is painted over a key colour, which the loop below turns into alpha 0. Art in exactly
  // that colour would become see-through too.
  FillRect(dc, &all, theme::BrushOf(kKey));
  DrawSystemIcon(dc, all, kind);
  SelectObject(dc, old);
  DeleteDC(dc);
  auto icon = std::make_unique<IconObject>();
  icon->pixels = *gfx::CanvasOf(bmp);
  DeleteObject(bmp);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x)
      if ((icon->pixels.at(x, y) & 0xFFFFFF) == gfx::PixelFromColor(kKey) - 0xFF000000u) icon->pixels.row(y)[x] = 0;
  return icon;
}

// Shared icons by system number or by resource entry; never freed.
std::mutex gMu;
std::map<const void*, IconObject*>& Shared() {
  static auto* shared = new std::map<const void*, IconObject*>;
  return *shared;
}

HICON Make(const void* module, UINT_PTR id, bool shared) {
  const bool system = !module && id >= IDI_APPLICATION && id <= IDI_INFORMATION;
  const plat::res::IconEntry* entry = system || id > 0xFFFF ? nullptr : plat::res::FindIcon(WORD(id));
  if (!system && !entry) return nullptr;
  // A system icon is filed under its number cast to a pointer, a program's icon under the address
  // of its entry, so one map serves both.
  const void* key = system ? reinterpret_cast<const void*>(id) : entry;
  // The lock is held from lookup to insert, so two threads asking for the same shared icon cannot
  // both build it.
  std::lock_guard lock(gMu);
  if (shared)
    if (auto it = Shared().find(key); it != Shared().end()) return it->second;
  auto icon = system ? SystemIconObject(id) : FromEntry(*entry);
  if (!icon) return nullptr;
  icon->shared = shared;
  if (shared) Shared()[key] = icon.get();
  return icon.release();
}

}  // namespace

void BlendPixels(HDC dc, int x, int y, int w, int h, const gfx::Canvas& pixels) {
  if (pixels.empty() || w <= 0 || h <= 0) return;
  gfx::Canvas src = Scaled(pixels, w, h);
  HBITMAP bmp = CreateBitmap(w, h);
  gfx::Canvas& c = *gfx::CanvasOf(bmp);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      gfx::Pixel p = src.at(col, row);
      unsigned a = p >> 24;
      // AlphaBlend expects colours already multiplied by alpha; adding 127 rounds to the nearest
      // value. Colour 200 with a = 128 gives (25600 + 127) / 255 = 100.
      auto pre = [&](int shift) { return gfx::Pixel((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
      c.row(row)[col] = (gfx::Pixel(a) << 24) | pre(16) | pre(8) | pre(0);
    }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bmp);
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(dc, x, y, w, h, mem, 0, 0, w, h, blend);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

}  // namespace ctl

HICON LoadIcon(const void* module, UINT_PTR id) { return ctl::Make(module, id, true); }

void* LoadImage(const void* module, UINT_PTR id, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_ICON) return nullptr;
  const bool shared = flags & LR_SHARED;
  HICON icon = ctl::Make(module, id, shared);
  if (!icon) return nullptr;
  if ((flags & LR_DEFAULTSIZE) && cx == 0) cx = kIconSize;
  if ((flags & LR_DEFAULTSIZE) && cy == 0) cy = kIconSize;
  if (cx <= 0) cx = icon->pixels.width();
  if (cy <= 0) cy = icon->pixels.height();
  // A shared icon comes back at its own size whatever cx and cy ask for: resizing it here would
  // change it for its other holders.
  if (shared || (cx == icon->pixels.width() && cy == icon->pixels.height())) return icon;
  icon->pixels = ctl::Scaled(icon->pixels, cx, cy);
  return icon;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
  if (!dc || !icon) return FALSE;
  ctl::BlendPixels(dc, x, y, cx > 0 ? cx : icon->pixels.width(), cy > 0 ? cy : icon->pixels.height(), icon->pixels);
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  // The map still points at a shared icon, so deleting it would leave later loads with a dangling
  // pointer. The call answers TRUE all the same.
  if (!icon->shared) delete icon;
  return TRUE;
}
