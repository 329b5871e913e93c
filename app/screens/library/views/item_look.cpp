#include "app/screens/library/views/item_look.h"

#include <tuple>

#include "app/common/app/skin_binding.h"
#include "app/common/app/skin_bitmap.h"
#include "app/screens/library/home/panel/fen_panel.h"
#include "app/screens/library/views/item_image_wnd.h"
#include "platform/resources/bmp_file.h"
#include "platform/resources/resources.h"

CLibraryItemLook::CLibraryItemLook() {
  const shell::SkinFunctions& skin = shell::BoundSkin();
  CBitmap base;
  shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, base, "FEN_ITEM_BASE_CONTENT");
  frameBack = SkinPixel(base, 0, 0, RGB(255, 255, 255));
  imageBack = SkinPixel(base, 1, 1, RGB(255, 255, 255));
  // The names sit on the content tile's own colour, as the home screen's captions do: the
  // field in its middle, where the design makes its Fen text colour read (its corner is the
  // tile's dark surround in these designs). Without the tile, the second background colour.
  COLORREF first = RGB(255, 255, 255), second = first;
  if (skin.pfnGetTarvoColorForBackground) skin.pfnGetTarvoColorForBackground(nullptr, &first, &second);
  const SIZE tile = SkinSize(base);
  nameBack = tile.cx > 0 ? SkinPixel(base, tile.cx / 2, tile.cy / 2, second) : second;
  nameText = RGB(0, 0, 0);
  if (skin.pfnGetTarvoColorForFenViewText) skin.pfnGetTarvoColorForFenViewText(nullptr, &nameText);
  // A design without a mark of its own: the program's (13 x 13 bitmap resources).
  for (auto [mark, name, id] : {std::tuple{&newMark, "LIB_NEW", kUnwatchedMarkId},
                                std::tuple{&renewalMark, "LIB_RENEWAL", kRenewalMarkId},
                                std::tuple{&expiryMark, "LIB_AUTODELETE", kExpiryMarkId}}) {
    if (shell::LoadSkinBitmap(skin.pfnLoadTarvoResource, *mark, name)) continue;
    if (const auto block = plat::res::FindBitmap(plat::res::MakeIntResource(id)))
      mark->Attach(plat::res::BitmapFromPackedDib(block->data, block->size));
  }
  markFont.CreateFont(-CLibraryItemImageWnd::kMarkSide, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                      "ＭＳＰゴシック");
}
