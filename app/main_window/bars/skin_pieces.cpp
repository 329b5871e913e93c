/*
 * Loads named skin bitmaps into a map and blits them by name, and hands a see-through child's
 * place in its parent bar to a callback that draws the background there.
 */
#include "app/main_window/bars/skin_pieces.h"

#include "app/common/app/skin_bitmap.h"

namespace shell {

void SkinPieces::Load(PFN_LoadTarvoResource loader, std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    CBitmap bitmap;
    if (shell::LoadSkinBitmap(loader, bitmap, name.c_str())) bitmaps_[name] = std::move(bitmap);
  }
}

void PaintBehind(CWnd& w, CDC& dc, const DrawBehind& draw) {
  CWnd* bar = w.GetParent();
  if (!draw || !bar) return;
  // Screen coordinates become the bar's client coordinates, the space `draw` expects.
  CRect r;
  w.GetWindowRect(&r);
  bar->ScreenToClient(&r);
  draw(dc, r);
}

SIZE SkinPieces::SizeOf(const std::string& name) const {
  auto it = bitmaps_.find(name);
  BITMAP b{};
  if (it == bitmaps_.end() || !it->second.GetBitmap(&b)) return {0, 0};
  return {b.bmWidth, b.bmHeight};
}

int SkinPieces::Draw(CDC& dc, const std::string& name, int x, int y) const {
  auto it = bitmaps_.find(name);
  if (it == bitmaps_.end()) return 0;
  // A bitmap whose size can't be read gives 0 x 0, so the caller's x stays put.
  const SIZE size = SizeOf(name);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CSelectGuard use(mem, it->second);
  dc.BitBlt(x, y, size.cx, size.cy, &mem, 0, 0, SRCCOPY);
  return size.cx;
}

}  // namespace shell
