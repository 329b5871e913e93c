/*
 * Supplies the window, the painting and the page registry that the gallery's pages share.
 * CreatePage makes a hidden window, lets the derived page place its children through Populate, and
 * only then shows it. OnPaint draws the background, the title and the captions that Label has
 * collected.
 */
#include "tools/kitgallery/gallery_page.h"

#include "app/common/app/skin_binding.h"

namespace {

constexpr const char* kClass = "KitGalleryPage";

}  // namespace

std::vector<GalleryPageKind>& GalleryPages() {
  // Built on the first call and shared by all callers, who fill or read it through the reference.
  static std::vector<GalleryPageKind> pages;
  return pages;
}

CGalleryPage::~CGalleryPage() {
  if (m_hWnd) DestroyWindow();
}

BOOL CGalleryPage::CreatePage(const std::string& title, const RECT& r) {
  WNDCLASS wc;
  wc.lpszClassName = kClass;
  wc.hCursor = IDC_ARROW;
  RegisterClass(&wc);
  title_ = title;
  // Shown once its windows are placed, as a dialog is after its initialisation.
  if (!CreateEx(0, kClass, title, WS_POPUP | WS_CLIPCHILDREN, r, nullptr, 0)) return FALSE;
  Populate();
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CGalleryPage::OnPaint() {
  CPaintDC dc(this);
  COLORREF background = RGB(255, 255, 255), text = RGB(0, 0, 0);
  // The black on white set above stands wherever the bound design offers no colour function.
  const auto& skin = shell::BoundSkin();
  if (skin.pfnGetTarvoColorForBackground) skin.pfnGetTarvoColorForBackground(nullptr, &background, nullptr);
  if (skin.pfnGetTarvoColorForFenViewText) skin.pfnGetTarvoColorForFenViewText(nullptr, &text);
  CRect client;
  GetClientRect(&client);
  // Covers the whole client area, because OnEraseBkgnd leaves the erasing to this method.
  dc.FillSolidRect(client, background);
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  CSelectGuard use(dc, font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(text);
  dc.TextOut(8, 6, title_);
  for (const Caption& c : labels_) dc.TextOut(c.at.x, c.at.y, c.text);
}
