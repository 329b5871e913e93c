// What every item of a grid draws with, taken from the bound design once per grid instead of
// once per item: a category of thousands of contents would decode the same pictures again
// and again on the UI thread.
#pragma once

#include "platform/framework/gdi.h"

struct CLibraryItemLook {
  CLibraryItemLook();

  COLORREF frameBack;  // the item's frame: the content base picture's corner
  COLORREF imageBack;  // the thumbnail cell: the same picture one pixel in
  COLORREF nameBack, nameText;
  CBitmap newMark, renewalMark, expiryMark;
  CFont markFont;
};
