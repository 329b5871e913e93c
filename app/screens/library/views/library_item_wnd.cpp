/*
 * Implements one grid cell made of a picture child and a name child, fed from a private copy of
 * the record and a bitmap the cell owns. SetEntry and SetThumbnail may come in either order, since
 * both end by passing the combined state to the picture. Selection is exclusive among sibling
 * cells: SelectAndReport clears the others, marks this one and only then tells the parent.
 */
#include "app/screens/library/views/library_item_wnd.h"

#include "platform/framework/window_class.h"

namespace {
constexpr const char* kClassName = "TarvoLibraryItem";
}  // namespace

CLibraryItemWnd::CLibraryItemWnd(const CLibraryItemLook& look) : m_Image(look), m_Name(look), m_Look(look) {
  MapMessage(WM_LIBRARY_ITEM, &CLibraryItemWnd::OnItemMessage);
}

void CLibraryItemWnd::SetGeometry(int pictureWidth, int pictureHeight, int margin) {
  m_PictureWidth = pictureWidth, m_PictureHeight = pictureHeight, m_Margin = margin;
}

BOOL CLibraryItemWnd::Create(const RECT& r, CWnd* parent, UINT id) {
  fw::RegisterWindowClass(kClassName, CS_DBLCLKS);
  return CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, id);
}

int CLibraryItemWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  // With the default geometry in a client 194 wide, the picture spans x 2 to 96 and the name 98 to
  // 192, one margin apart.
  const CRect picture(m_Margin, m_Margin, m_Margin + m_PictureWidth, m_Margin + m_PictureHeight);
  const CRect name(2 * m_Margin + m_PictureWidth, m_Margin, client.right - m_Margin, m_Margin + m_PictureHeight);
  if (!m_Image.Create(picture, this, 1) || !m_Name.Create(name, this, 2)) return -1;
  return 0;
}

void CLibraryItemWnd::SetEntry(const catalogue::CLibraryContentInfo& info) {
  m_Entry = info;
  // The caller's bitmap handle is dropped from the copy, so the picture is only ever given
  // m_Thumbnail, which this window owns.
  m_Entry.thumbnail = 0;
  if (m_Name.m_hWnd) {
    m_Name.SetWindowText(info.title);
    m_Name.Invalidate(FALSE);
  }
  PassStateToImage();
}

void CLibraryItemWnd::SetThumbnail(const libview::Thumbnail* t) {
  // The picture child was handed the old handle, so every path after this delete must reach
  // PassStateToImage, which passes null when no new bitmap was made.
  m_Thumbnail.DeleteObject();
  if (t)
    if (HBITMAP bitmap = libview::ThumbnailBitmap(*t)) m_Thumbnail.Attach(bitmap);
  PassStateToImage();
}

void CLibraryItemWnd::PassStateToImage() {
  m_Image.SetState(static_cast<HBITMAP>(m_Thumbnail.m_hObject), m_Entry.unwatched, m_Entry.renewalMark,
                   m_Entry.expiryDays, m_Entry.start);
}

void CLibraryItemWnd::SelectAndReport(int opened) {
  if (CWnd* parent = GetParent()) {
    // The type check keeps the message from the grid's other children. Flag 0 only clears a
    // sibling and reports nothing, so this cannot loop back here.
    for (HWND sibling = ::GetWindow(parent->m_hWnd, GW_CHILD); sibling; sibling = ::GetWindow(sibling, GW_HWNDNEXT))
      if (sibling != m_hWnd && CWnd::FromHandlePermanent(sibling) &&
          dynamic_cast<CLibraryItemWnd*>(CWnd::FromHandlePermanent(sibling)))
        ::SendMessage(sibling, WM_LIBRARY_ITEM, 0, 0);
  }
  m_Selected = TRUE;
  m_Name.SetSelected(TRUE);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LIBRARY_ITEM, WPARAM(m_hWnd), opened);
}

LRESULT CLibraryItemWnd::OnItemMessage(WPARAM flag, LPARAM) {
  if (flag == 0) {
    m_Selected = FALSE;
    m_Name.SetSelected(FALSE);
  } else {
    SelectAndReport(1);
  }
  return 0;
}

void CLibraryItemWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, m_Look.frameBack);
}

void CLibraryItemWnd::OnLButtonDown(UINT flags, CPoint p) {
  // The release on the picture selects and opens; the press gives the grid the keyboard, so
  // the arrows go on from the item the user pointed at.
  CWnd* grid = GetParent();
  if (!grid) return;
  grid->SetFocus();
  // The grid's owner (the library view) may start dragging the item from here.
  if (CWnd* owner = grid->GetParent()) {
    // Mouse positions in a message are relative to the receiving window, so the point is mapped
    // from this cell to the owner first.
    POINT pt = p;
    ::MapWindowPoints(m_hWnd, owner->m_hWnd, &pt, 1);
    owner->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
  }
}
