// What every item of a grid draws with, taken from the bound design once per grid instead of
// once per item: a category of thousands of contents would decode the same pictures again
// and again on the UI thread.
#pragma once

#include "platform/framework/gdi.h"

// The program's own marks, for a design without them (bitmap resources).
inline constexpr WORD kUnwatchedMarkId = 676, kRenewalMarkId = 678, kExpiryMarkId = 707;

struct CLibraryItemLook {
  CLibraryItemLook();

  COLORREF frameBack;  // the item's frame: the content base picture's corner
  COLORREF imageBack;  // the thumbnail cell: the same picture one pixel in
  COLORREF nameBack;   // the name cell: the same picture's field, where the Fen text reads
  COLORREF nameText;
  CBitmap newMark, renewalMark, expiryMark;
  CFont markFont;
};
