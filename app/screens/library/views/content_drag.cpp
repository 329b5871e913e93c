/*
 * Turns a press, a move and a release of the mouse into either a click on a library item or a drag
 * of it onto a category button. Press remembers the item and takes the capture, Move turns the
 * press into a drag once the pointer has gone far enough, and Release reports the drop or passes
 * the click on. Cancel ends things without either. The busy flag shared by these methods keeps
 * messages sent from inside one step from starting another.
 */
#include "app/screens/library/views/content_drag.h"

#include <cstdlib>

#include "app/screens/library/views/library_category_wnd.h"
#include "app/screens/library/views/library_contents_wnd.h"
#include "platform/gfx/dc.h"

namespace libview {

// A distance of exactly kDragSlop still counts as a click: after a press at x = 100, 105 stays
// inside and 106 leaves.
bool LeavesClickRect(CPoint press, CPoint now) {
  return std::abs(now.x - press.x) > kDragSlop || std::abs(now.y - press.y) > kDragSlop;
}

}  // namespace libview

namespace {

constexpr int kPictureWidth = CLibraryContentsWnd::kItemWidth, kPictureHeight = CLibraryContentsWnd::kItemHeight;

// The picture that follows the pointer: the item's thumbnail on white, white see-through.
HIMAGELIST MakePicture(const CLibraryItemWnd& item) {
  HIMAGELIST list = ImageList_Create(kPictureWidth, kPictureHeight, ILC_COLOR24 | ILC_MASK, 1, 0);
  if (!list) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kPictureWidth, kPictureHeight);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::PatBlt(dc, 0, 0, kPictureWidth, kPictureHeight, WHITENESS);
  // A frame, so a picture-less item still shows what is dragged.
  for (int x = 0; x < kPictureWidth; x += kPictureWidth - 1) ::PatBlt(dc, x, 0, 1, kPictureHeight, BLACKNESS);
  // Stepping by the size less one makes each loop run twice, for the first and the last row or
  // column.
  for (int y = 0; y < kPictureHeight; y += kPictureHeight - 1) ::PatBlt(dc, 0, y, kPictureWidth, 1, BLACKNESS);
  if (HBITMAP thumb = item.ThumbnailBitmap()) {
    BITMAP b{};
    ::GetObject(thumb, sizeof b, &b);
    HDC src = ::CreateCompatibleDC(screen);
    HGDIOBJ oldSrc = ::SelectObject(src, thumb);
    ::BitBlt(dc, 3, (kPictureHeight - b.bmHeight) / 2, b.bmWidth, b.bmHeight, src, 0, 0, SRCCOPY);
    ::SelectObject(src, oldSrc);
    ::DeleteDC(src);
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  // The bitmap must be out of the device context by now, and since the list copies the pixels it
  // can be deleted right after. White areas inside the thumbnail turn see-through too.
  ImageList_AddMasked(list, bitmap, RGB(255, 255, 255));
  ::DeleteObject(bitmap);
  return list;
}

}  // namespace

CContentDrag::~CContentDrag() { EndPicture(); }

bool CContentDrag::Press(CWnd& view, CLibraryContentsWnd* contents, CPoint at) {
  if (m_Busy || m_State != kIdle || !contents || !contents->IsWindowVisible()) return false;
  POINT p = at;
  ::ClientToScreen(view.m_hWnd, &p);
  for (int i = 0; i < contents->GetCount(); ++i) {
    CLibraryItemWnd* item = contents->Item(i);
    if (!item || !item->IsWindowVisible()) continue;
    CRect r;
    item->GetWindowRect(&r);
    if (!r.PtInRect(p)) continue;
    m_State = kPressed;
    m_Press = at;
    // Screen coordinates on both sides, so this is the offset into the item that later becomes the
    // picture's hot spot.
    m_Grab = CPoint(p.x - r.left, p.y - r.top);
    m_Item = item->m_hWnd;
    // Kept from the press on, so the drop needs neither the item's window nor its position in the
    // grid.
    m_Key = contents->GetEntry(i)->key;
    ::SetCapture(view.m_hWnd);
    return true;
  }
  return false;
}

int CContentDrag::CategoryAt(CWnd& view, CLibraryCategoryWnd* category, CPoint at) {
  if (!category || !category->IsWindowVisible()) return 0;
  POINT p = at;
  ::ClientToScreen(view.m_hWnd, &p);
  ::ScreenToClient(category->m_hWnd, &p);
  HWND child = ::ChildWindowFromPoint(category->m_hWnd, p);
  // ChildWindowFromPoint answers the parent itself for a gap between buttons and also finds hidden
  // children, so both are ruled out here.
  if (!child || child == category->m_hWnd || !::IsWindowVisible(child)) return 0;
  const int id = category->IdOfWindow(child);
  return id > 0 ? id : 0;
}

void CContentDrag::Move(CWnd& view, CLibraryCategoryWnd* category, CPoint at) {
  if (m_Busy) return;
  m_Busy = true;
  if (m_State == kPressed && libview::LeavesClickRect(m_Press, at)) {
    m_State = kDragging;
    // Looked up again from the handle because the item may have been destroyed since the press.
    // Without it the drag goes on, only with no picture.
    if (CLibraryItemWnd* item = dynamic_cast<CLibraryItemWnd*>(CWnd::FromHandlePermanent(m_Item)))
      m_Picture = MakePicture(*item);
    if (m_Picture && ImageList_BeginDrag(m_Picture, 0, m_Grab.x, m_Grab.y)) ImageList_DragEnter(view.m_hWnd, at.x, at.y);
  } else if (m_State == kDragging) {
    ImageList_DragMove(at.x, at.y);
    // The button under the pointer shows itself hot, drawn under the picture.
    if (const int id = CategoryAt(view, category, at)) {
      // The drag picture is taken off the screen while the button repaints, otherwise the button's
      // drawing and the saved background under the picture would spoil each other.
      ImageList_DragShowNolock(FALSE);
      if (HWND button = category->ButtonOfId(id)) {
        POINT p = at;
        ::MapWindowPoints(view.m_hWnd, button, &p, 1);
        ::SendMessage(button, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        ::UpdateWindow(button);
      }
      ImageList_DragShowNolock(TRUE);
    }
  }
  m_Busy = false;
}

bool CContentDrag::SetCursor(CWnd& view, CLibraryCategoryWnd* category) {
  if (m_State != kDragging) return false;
  POINT p;
  ::GetCursorPos(&p);
  ::ScreenToClient(view.m_hWnd, &p);
  ::SetCursor(::LoadCursor(nullptr, CategoryAt(view, category, CPoint(p)) ? IDC_ARROW : IDC_NO));
  return true;
}

void CContentDrag::Release(CWnd& view, CLibraryCategoryWnd* category, CPoint at, const Drop& drop) {
  if (m_Busy || m_State == kIdle) return;
  m_Busy = true;
  const State state = m_State;
  const std::int32_t key = m_Key;
  // State and picture are cleared before the capture is let go, because ReleaseCapture sends
  // WM_CAPTURECHANGED at once. A Cancel called from there returns early on the busy flag.
  m_State = kIdle;
  EndPicture();
  if (::GetCapture() == view.m_hWnd) ::ReleaseCapture();
  if (state == kDragging) {
    int source = -1;
    // Nothing is dropped when the pointer is over no category button or when no category is
    // checked to serve as the source.
    if (const int destination = CategoryAt(view, category, at); destination && category->GetCheckedItem(&source, nullptr) >= 0)
      drop(destination, source, key);
  } else {
    // A click: the release goes to the window under the pointer (the item's picture opens).
    POINT p = at;
    ::ClientToScreen(view.m_hWnd, &p);
    HWND under = ::WindowFromPoint(p);
    // The view itself is left out, so the release is not sent back to the window it came from.
    if (under && under != view.m_hWnd) {
      ::ScreenToClient(under, &p);
      ::SendMessage(under, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
  }
  m_Item = nullptr;
  m_Busy = false;
}

void CContentDrag::Cancel() {
  if (m_Busy) return;
  m_State = kIdle;
  m_Item = nullptr;
  EndPicture();
}

void CContentDrag::EndPicture() {
  if (!m_Picture) return;
  ImageList_DragLeave(nullptr);
  ImageList_EndDrag();
  ImageList_Destroy(m_Picture);
  m_Picture = nullptr;
}
