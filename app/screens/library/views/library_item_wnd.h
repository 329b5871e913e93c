// One library item: the frame holding the thumbnail cell and the name cell, with its own copy
// of the content's record and its own thumbnail bitmap. It tells the contents window when it
// is selected (WM_USER+100 (item, 0)) or opened (WM_USER+100 (item, 1)).
#pragma once

#include "app/screens/library/catalogue/media_lib.h"
#include "app/screens/library/views/item_image_wnd.h"
#include "app/screens/library/views/item_name_wnd.h"
#include "app/screens/library/views/thumbnail_cache.h"

class CLibraryItemWnd : public CWnd {
 public:
  // `look`: the grid's, kept for the item's life.
  explicit CLibraryItemWnd(const CLibraryItemLook& look);
  void SetGeometry(int pictureWidth, int pictureHeight, int margin);
  BOOL Create(const RECT& r, CWnd* parent, UINT id);

  // Takes a copy of the record. The thumbnail is the item's own and is kept: the record's
  // handle field is never trusted (a record made from scratch has none).
  void SetEntry(const catalogue::CLibraryContentInfo& info);
  // A new picture, or none ("NO IMAGE").
  void SetThumbnail(const libview::Thumbnail* thumbnail);
  BOOL HasThumbnail() const { return m_Thumbnail.m_hObject != nullptr; }
  HBITMAP ThumbnailBitmap() const { return static_cast<HBITMAP>(m_Thumbnail.m_hObject); }
  const catalogue::CLibraryContentInfo& Entry() const { return m_Entry; }

  // Selection by the program: the siblings are deselected and the parent told (flag 0).
  void Select() { SelectAndReport(0); }
  BOOL IsSelected() const { return m_Selected; }
  CLibraryItemImageWnd& Image() { return m_Image; }
  CLibraryItemNameWnd& Name() { return m_Name; }

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint p) override;

 private:
  LRESULT OnItemMessage(WPARAM flag, LPARAM);
  void SelectAndReport(int opened);
  void PassStateToImage();

  CLibraryItemImageWnd m_Image;
  CLibraryItemNameWnd m_Name;
  catalogue::CLibraryContentInfo m_Entry;
  CBitmap m_Thumbnail;
  const CLibraryItemLook& m_Look;
  int m_PictureWidth = 94, m_PictureHeight = 94, m_Margin = 2;
  BOOL m_Selected = FALSE;
};
