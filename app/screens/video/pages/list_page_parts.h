// What the video side's list pages beside the video share: the rows' icon in a small image
// list, and the cancel button at the page's bottom right that asks the reservation list
// window to close the page.
#pragma once

#include "app/common/kit/buttons/bbutton_ex.h"
#include "app/common/kit/lists/list_panel_dlg.h"
#include "platform/framework/gdi.h"

namespace video {

struct ListPageParts {
  static constexpr UINT kIdCancel = 1154;
  static constexpr UINT kCancelString = 6501;
  static constexpr WORD kRowIcon = 593;

  CBButtonEx cancel;
  CImageList images;

  // The icon as the list's small images and the cancel button, made in the page.
  void Create(CListPanelDlg* page);
  // The cancel button 60 (screens up to 800 wide) or 80 wide, 24 high, at the bottom right.
  void Place(int cx, int cy);
  void Destroy();
  // The cancel button's command: the page's parent closes it.
  static void PostClose(CWnd* page);
};

}  // namespace video
