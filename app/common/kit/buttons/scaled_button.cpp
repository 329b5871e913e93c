/*
 * Draws the chosen face at its own size into a memory bitmap, then stretches that over the
 * button's rectangle.
 */
#include "app/common/kit/buttons/scaled_button.h"

void CScaledButton::DrawItem(DRAWITEMSTRUCT* dis) {
  RefreshImages();
  CDib* image = FaceImage(dis->itemState);
  if (!image) return;
  const SIZE size = image->GetSize();
  CDC dc(dis->hDC);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap face;
  face.CreateCompatibleBitmap(dc, size.cx, size.cy);
  CSelectGuard use(mem, face);
  image->Draw(mem, RECT{0, 0, size.cx, size.cy});
  const CRect r(dis->rcItem);
  dc.SetStretchBltMode(HALFTONE);
  dc.StretchBlt(r.left, r.top, r.Width(), r.Height(), &mem, 0, 0, size.cx, size.cy, SRCCOPY);
  const ImageSet& s = sets_[ActiveSet()];
  // The frame is added after the stretch, so its lines keep their two-pixel width at any scale.
  MarkHiddenFocus(*dis, HasImage(s.images[int(kit::Face::Focus)]) && s.images[int(kit::Face::Focus)] != s.images[0]);
}
