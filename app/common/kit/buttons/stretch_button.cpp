/*
 * Keeps bitmaps of its own beside the base class's images and paints the chosen one in three
 * slices. LoadSet records the names and the chain generation before loading, so even a failed set
 * is tried again after the next design change. DrawItem triggers that check before it picks a
 * bitmap.
 */
#include "app/common/kit/buttons/stretch_button.h"

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "platform/resources/resources.h"

namespace {

BOOL LoadSkinBitmap(CBitmap& into, const char* name) {
  // Emptied first, so a failed load does not leave the old picture behind.
  into.DeleteObject();
  return shell::LoadSkinBitmap(shell::BoundSkin().pfnLoadTarvoResource, into, name);
}

}  // namespace

BOOL CStretchButton::LoadSet(int set, const char* const names[4]) {
  Names kept;
  for (int i = 0; i < 4; ++i)
    if (names[i]) kept[i] = names[i];
  loaded_[set] = kept;
  loadedGeneration_[set] = plat::res::ChainGeneration();
  CBitmap* b = bitmaps_[set];
  // Done before the up image is tried, because its failure returns early and would leave faces of
  // the former design in place.
  for (int i = 1; i < 4; ++i) b[i].DeleteObject();
  if (!LoadSkinBitmap(b[0], names[0])) return FALSE;
  BOOL all = TRUE;
  // A null name is not a failure; its bitmap just stays empty.
  for (int i = 1; i < 4; ++i)
    if (names[i] && !LoadSkinBitmap(b[i], names[i])) all = FALSE;
  return all;
}

BOOL CStretchButton::LoadImages(const char* up, const char* down, const char* focus, const char* disabled) {
  const char* names[4] = {up, down, focus, disabled};
  return LoadSet(0, names);
}

BOOL CStretchButton::LoadImages2(const char* up, const char* down, const char* focus, const char* disabled) {
  const char* names[4] = {up, down, focus, disabled};
  return LoadSet(1, names);
}

void CStretchButton::RefreshImages() {
  // The base class refreshes the sets given through SetImages; the loop below covers only those
  // from LoadImages and LoadImages2.
  CBButtonEx2::RefreshImages();
  const unsigned now = plat::res::ChainGeneration();
  for (int set = 0; set < 2; ++set) {
    if (!loaded_[set] || loadedGeneration_[set] == now) continue;
    // Copied because LoadSet replaces the stored names while it still reads the pointers passed to
    // it.
    const Names kept = *loaded_[set];
    const char* names[4];
    for (int i = 0; i < 4; ++i) names[i] = kept[i] ? kept[i]->c_str() : nullptr;
    LoadSet(set, names);
  }
}

void CStretchButton::SizeToImage() {
  BITMAP info{};
  if (!m_hWnd || !bitmaps_[0][0].GetBitmap(&info)) return;
  SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// Missing faces stay empty in bitmaps_, so the fall back to the up bitmap is made here at each
// draw.
HBITMAP CStretchButton::FaceBitmap(UINT itemState) {
  CBitmap* b = bitmaps_[m_Mode ? 1 : 0];
  HBITMAP up = b[0] ? b[0] : bitmaps_[0][0];  // or a set the owner never loaded
  if (!up) return nullptr;
  HBITMAP chosen = b[int(kit::ChooseFace(itemState, GetCheck(), IsHovering()))];
  return chosen ? chosen : up;
}

void CStretchButton::DrawSlices(HDC dc, const RECT& r, HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !::GetObject(bitmap, sizeof info, &info)) return;
  const int w = info.bmWidth, h = info.bmHeight, height = r.bottom - r.top;
  // A 20-pixel bitmap on a 100-pixel button gives half = 10: the ends cover 0 to 10 and 90 to 100
  // at their own width, and column 10 is stretched over the 80 between.
  const int half = w / 2;
  CDC target(dc);
  CDC mem;
  mem.CreateCompatibleDC(&target);
  CSelectGuard use(mem, bitmap);
  const int old = target.SetStretchBltMode(HALFTONE);
  target.StretchBlt(r.left, r.top, half, height, &mem, 0, 0, half, h, SRCCOPY);
  target.StretchBlt(r.right - half, r.top, half, height, &mem, half, 0, w - half, h, SRCCOPY);
  target.StretchBlt(r.left + half, r.top, (r.right - half) - (r.left + half), height, &mem, half, 0, 1, h, SRCCOPY);
  // The device context belongs to the caller, so its stretch mode is put back.
  target.SetStretchBltMode(old);
}

void CStretchButton::DrawItem(DRAWITEMSTRUCT* dis) {
  RefreshImages();
  CRect client;
  GetClientRect(&client);
  HBITMAP face = FaceBitmap(dis->itemState);
  DrawSlices(dis->hDC, client, face);
  // No pointer comparison is needed here: an empty focus bitmap already means the set has none.
  if (face) MarkHiddenFocus(*dis, bitmaps_[m_Mode ? 1 : 0][int(kit::Face::Focus)].GetSafeHandle() != nullptr);
}
