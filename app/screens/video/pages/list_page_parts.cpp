/*
 * Builds, places and tears down the row icons and cancel button of a list page. Place has an
 * effect only between Create and Destroy, and closing is left to the page's parent, which is told
 * by message.
 */
#include "app/screens/video/pages/list_page_parts.h"

#include "platform/controls/icon.h"
#include "platform/resources/resources.h"

namespace video {
namespace {
constexpr UINT WM_APP_PAGE_CLOSE = WM_APP + 501;  // to the reservation list window
constexpr int kCancelHeight = 24;
}  // namespace

void ListPageParts::Create(CListPanelDlg* page) {
  // The rows' picture, where the program carries it.
  static int programModule;  // any module but none: the program's table is searched first
  if (HICON icon = ::LoadIcon(&programModule, kRowIcon)) {
    images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 1, 1);
    images.Add(icon);
    page->GetList()->SetImageList(images, LVSIL_SMALL);
  }
  const char* text = plat::res::FindString(kCancelString);
  cancel.Create(text ? text : "ListCancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0), page,
                kIdCancel);
  cancel.SetImages("RSV_ALL_BTN_U", "RSV_ALL_BTN_D", "RSV_ALL_BTN_F", "RSV_ALL_BTN_X");
  cancel.SizeToImage();
  cancel.SetHover(TRUE);
}

void ListPageParts::Place(int cx, int cy) {
  // Without a button window, before Create or after Destroy, there is nothing to move.
  if (!cancel.m_hWnd) return;
  const int w = ::GetSystemMetrics(SM_CXSCREEN) <= 800 ? 60 : 80;
  // With cx 300 and w 80 the button spans 216 to 296, and its bottom lies 12 above cy.
  cancel.MoveWindow(CRect(cx - w - 4, cy - 36, cx - 4, cy - 36 + kCancelHeight));
}

void ListPageParts::Destroy() {
  if (cancel.m_hWnd) cancel.DestroyWindow();
  images.DeleteImageList();
}

void ListPageParts::PostClose(CWnd* page) {
  // Posted rather than sent, so the caller returns before the parent handles the close.
  if (CWnd* parent = page->GetParent()) parent->PostMessage(WM_APP_PAGE_CLOSE, 0, 0);
}

}  // namespace video
