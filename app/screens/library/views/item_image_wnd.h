// The thumbnail cell of a library item: the picture (or "NO IMAGE"), the unwatched, renewal
// and expiry marks and the days left. A press goes on to the item; a release opens it.
#pragma once

#include "app/screens/library/catalogue/catalog_records.h"
#include "app/screens/library/views/item_look.h"
#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

constexpr UINT WM_LIBRARY_ITEM = WM_USER + 100;

class CLibraryItemImageWnd : public CWnd {
 public:
  static constexpr int kMarkSide = 13;
  static constexpr int kMarkStep = 14;

  explicit CLibraryItemImageWnd(const CLibraryItemLook& look) : m_Look(look) {}
  BOOL Create(const RECT& r, CWnd* parent, UINT id = 1);
  // The picture stays the item's; 0 shows "NO IMAGE".
  void SetState(HBITMAP thumbnail, int unwatched, int renewal, int expiryDays, catalogue::CatalogDate start);

  // Whole days left of an expiring content, never below 0: the start day's end plus the
  // expiry days, less today's end (both as OLE day numbers).
  static int DaysLeft(catalogue::CatalogDate start, int expiryDays, double now);
  int DaysShown() const;

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnLButtonUp(UINT flags, CPoint p) override;

 private:
  HBITMAP m_Thumbnail = nullptr;
  int m_Unwatched = 0, m_Renewal = 0, m_Expiry = 0;
  catalogue::CatalogDate m_Start;
  const CLibraryItemLook& m_Look;  // the grid's
  CFont m_Font;
};
