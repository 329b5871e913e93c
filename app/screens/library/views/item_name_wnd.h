// The name cell of a library item: the title, word-wrapped and centred, highlighted while
// the item is selected. Clicks on it do nothing.
#pragma once

#include "app/screens/library/views/item_look.h"
#include "platform/framework/gdi.h"
#include "platform/framework/wnd.h"

class CLibraryItemNameWnd : public CWnd {
 public:
  static constexpr COLORREF kSelectedBack = RGB(255, 148, 40);

  explicit CLibraryItemNameWnd(const CLibraryItemLook& look) : m_Look(look) {}
  BOOL Create(const RECT& r, CWnd* parent, UINT id = 2);
  void SetSelected(BOOL selected);
  BOOL IsSelected() const { return m_Selected; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

 private:
  const CLibraryItemLook& m_Look;  // the grid's
  BOOL m_Selected = FALSE;
  CFont m_Font;
};
