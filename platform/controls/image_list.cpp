/*
 * Keeps equally sized pictures as straight-alpha canvases and draws them by index. Bitmaps are cut
 * into strips by AddStrips, with a mask or a colour key deciding what becomes see-through; icons
 * are scaled to the list's size instead. ImageList_Draw hands over to ImageList_DrawEx, which
 * fills the background if asked and then blends through ctl::BlendPixels. The caller owns the list
 * and ends it with ImageList_Destroy.
 */
#include "platform/controls/image_list.h"

#include <algorithm>
#include <utility>

#include "platform/controls/theme.h"

namespace ctl {

struct ImageListObject {
  int cx = 16;
  int cy = 16;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  std::vector<gfx::Canvas> images;  // straight alpha, as icons keep theirs
};

namespace {

bool Valid(HIMAGELIST list, int index) { return list && index >= 0 && index < int(list->images.size()); }

// Adds each cx-wide strip of `image`; `through(x, y)` says which pixels are see-through.
template <class Through>
int AddStrips(HIMAGELIST list, HBITMAP image, Through through) {
  gfx::Canvas* src = image ? gfx::CanvasOf(image) : nullptr;
  if (!list || !src || src->width() < list->cx) return -1;
  // The bitmap's own alpha counts only in a 32-bit list without a mask. In other lists a pixel
  // that is not see-through is forced opaque, whatever its top byte holds.
  const bool keepAlpha = (list->flags & ILC_COLOR32) == ILC_COLOR32 && !(list->flags & ILC_MASK);
  int first = int(list->images.size());
  // Only whole strips are taken: an image 50 wide with cx 16 gives strips at 0, 16 and 32, and the
  // last 2 columns are dropped.
  for (int left = 0; left + list->cx <= src->width(); left += list->cx) {
    gfx::Canvas pic(list->cx, list->cy, 0);
    // An image lower than cy leaves the remaining rows at 0, which is see-through.
    for (int y = 0; y < std::min(list->cy, src->height()); ++y)
      for (int x = 0; x < list->cx; ++x) {
        gfx::Pixel p = src->at(left + x, y);
        if (through(left + x, y)) p = 0;
        else if (!keepAlpha) p |= 0xFF000000u;
        pic.row(y)[x] = p;
      }
    list->images.push_back(std::move(pic));
  }
  return first;
}

}  // namespace

}  // namespace ctl

using ctl::ImageListObject;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto* list = new ImageListObject;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->images.reserve(std::size_t(std::max(0, initial)));
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!list) return FALSE;
  delete list;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  // The mask is ignored unless the list was made with ILC_MASK, and pixels beyond the mask's edges
  // count as solid.
  gfx::Canvas* m = mask && list && (list->flags & ILC_MASK) ? gfx::CanvasOf(mask) : nullptr;
  return ctl::AddStrips(list, image, [m](int x, int y) {
    return m && x < m->width() && y < m->height() && (m->at(x, y) & 0xFFFFFF) != 0;
  });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key) {
  gfx::Canvas* src = image ? gfx::CanvasOf(image) : nullptr;
  const gfx::Pixel k = gfx::PixelFromColor(key) & 0xFFFFFF;
  // The lambda may use src unchecked, because AddStrips returns -1 for a null image before calling
  // it.
  return ctl::AddStrips(list, image, [src, k](int x, int y) { return (src->at(x, y) & 0xFFFFFF) == k; });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  if (!list || !icon || icon->pixels.empty() || index < -1 || index >= int(list->images.size())) return -1;
  gfx::Canvas pic(list->cx, list->cy, 0);
  const gfx::Canvas& src = icon->pixels;
  for (int y = 0; y < list->cy; ++y)
    for (int x = 0; x < list->cx; ++x) pic.row(y)[x] = src.at(x * src.width() / list->cx, y * src.height() / list->cy);
  if (index == -1) {
    list->images.push_back(std::move(pic));
    return int(list->images.size()) - 1;
  }
  list->images[index] = std::move(pic);
  return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!list) return FALSE;
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (!ctl::Valid(list, index)) return FALSE;
  // Later pictures move down by one, so indexes a caller has stored beyond this one no longer
  // match.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? int(list->images.size()) : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!list) return FALSE;
  if (cx) *cx = list->cx;
  if (cy) *cy = list->cy;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  return list ? std::exchange(list->background, color) : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF,
                      UINT style) {
  if (!ctl::Valid(list, index) || !dc) return FALSE;
  int w = dx > 0 ? dx : list->cx, h = dy > 0 ? dy : list->cy;
  // CLR_DEFAULT is resolved before the CLR_NONE test, because the list's own background may itself
  // be CLR_NONE, in which case nothing is filled.
  if (bk == CLR_DEFAULT) bk = list->background;
  if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE) {
    RECT r{x, y, x + w, y + h};
    FillRect(dc, &r, ctl::theme::BrushOf(bk));
  }
  // Drawn at the picture's size; a smaller dx, dy crops it.
  int saved = SaveDC(dc);
  // With cx 16, a dx of 10 shows the left 10 columns; a dx of 20 fills 20 columns of background
  // but still draws a picture 16 wide. SaveDC and RestoreDC keep the clip from leaking to the
  // caller.
  IntersectClipRect(dc, x, y, x + w, y + h);
  ctl::BlendPixels(dc, x, y, list->cx, list->cy, list->images[index]);
  RestoreDC(dc, saved);
  return TRUE;
}
