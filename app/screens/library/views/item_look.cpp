#include "app/screens/library/views/item_look.h"

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/screens/library/home/panel/fen_panel.h"
#include "app/screens/library/views/item_image_wnd.h"

CLibraryItemLook::CLibraryItemLook() {
  const shell::SkinFunctions& skin = shell::BoundSkin();
  CBitmap base;
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, base, "FEN_ITEM_BASE_CONTENT");
  frameBack = SkinPixel(base, 0, 0, RGB(255, 255, 255));
  imageBack = SkinPixel(base, 1, 1, RGB(255, 255, 255));
  // The names sit on the design's second background colour, the one its Fen text colour is
  // made legible on (the item's caption tile is dark in some designs).
  COLORREF first = RGB(255, 255, 255);
  nameBack = first;
  if (skin.pfnGetTarvoColorForBackground) skin.pfnGetTarvoColorForBackground(nullptr, &first, &nameBack);
  nameText = RGB(0, 0, 0);
  if (skin.pfnGetTarvoColorForFenViewText) skin.pfnGetTarvoColorForFenViewText(nullptr, &nameText);
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, newMark, "LIB_NEW");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, renewalMark, "LIB_RENEWAL");
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, expiryMark, "LIB_AUTODELETE");
  markFont.CreateFont(-CLibraryItemImageWnd::kMarkSide, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      "ＭＳＰゴシック");
}
