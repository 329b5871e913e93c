/*
 * Runs one input through CDib twice, first converted from a bitmap file and then as a raw packed
 * DIB, and draws each result that loads.
 */
#include "app/common/dib/fuzz/dib_fuzz_input.h"

#include <vector>

#include "app/common/dib/dib.h"
#include "platform/gfx/dc.h"
#include "platform/resources/bmp_file.h"

namespace {

void DrawSmall(CDib& dib) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(16, 16);
  HGDIOBJ old = SelectObject(dc, bmp);
  // The empty rectangle takes the natural-size path, the next one the stretching path (8 by 6).
  dib.Draw(dc, RECT{0, 0, 0, 0});
  dib.Draw(dc, RECT{1, 1, 9, 7});
  // GDI does not delete a bitmap that is still selected.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

}  // namespace

void LoadFuzzInput(std::string_view input) {
  CDib dib;
  if (auto packed = plat::res::PackedDibFromBmpFile(input)) {
    if (dib.LoadFromPackedDib(reinterpret_cast<const BITMAPINFOHEADER*>(packed->data()), UINT(packed->size())))
      DrawSmall(dib);
  }
  if (input.size() > 14) {
    // An exact-size copy: a read past the block is a read past the allocation.
    std::vector<BYTE> block(input.begin() + 14, input.end());
    if (dib.LoadFromPackedDib(reinterpret_cast<const BITMAPINFOHEADER*>(block.data()), UINT(block.size())))
      DrawSmall(dib);
  }
}
