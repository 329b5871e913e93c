// Icons: small pictures with see-through parts. The system's own (LoadIcon with no module
// and an IDI_ number) are drawn by this layer; a program's come from the resource chain by
// number (colours with a mask, or 32-bit colours with alpha). Icons from LoadIcon, and from
// LoadImage with LR_SHARED, are shared and live as long as the process; DestroyIcon frees
// only the others.
#pragma once

#include <memory>

#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"

namespace ctl {
struct IconObject {
  gfx::Canvas pixels;  // 0xAARRGGBB, not premultiplied; alpha 0 is see-through
  bool shared = false;
};

// Draws straight-alpha pixels at (x, y), scaled to w x h (nearest pixel).
void BlendPixels(HDC dc, int x, int y, int w, int h, const gfx::Canvas& pixels);
}  // namespace ctl

using HICON = ctl::IconObject*;

constexpr UINT_PTR IDI_APPLICATION = 32512;
constexpr UINT_PTR IDI_HAND = 32513;
constexpr UINT_PTR IDI_ERROR = IDI_HAND;
constexpr UINT_PTR IDI_QUESTION = 32514;
constexpr UINT_PTR IDI_EXCLAMATION = 32515;
constexpr UINT_PTR IDI_WARNING = IDI_EXCLAMATION;
constexpr UINT_PTR IDI_ASTERISK = 32516;
constexpr UINT_PTR IDI_INFORMATION = IDI_ASTERISK;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0;
constexpr UINT LR_DEFAULTSIZE = 0x40;
constexpr UINT LR_SHARED = 0x8000;
constexpr UINT DI_MASK = 0x1;
constexpr UINT DI_IMAGE = 0x2;
constexpr UINT DI_NORMAL = 0x3;
constexpr int kIconSize = 32;  // the size LoadIcon gives

// Module null with an IDI_ number: a system icon. Otherwise the icon numbered `id` in the
// resource chain (the module only says "a program's resource"). Null when there is none.
HICON LoadIcon(const void* module, UINT_PTR id);
// IMAGE_ICON only: the icon at cx x cy (0: its own size; with LR_DEFAULTSIZE 32 x 32).
void* LoadImage(const void* module, UINT_PTR id, UINT type, int cx, int cy, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// cx, cy 0: the icon's own size. The step and flicker-free brush are not used.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
BOOL DestroyIcon(HICON icon);
