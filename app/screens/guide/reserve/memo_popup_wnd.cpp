/*
 * Shows one memo as a borderless window that closes and frees itself. Show picks colours and font,
 * measures the text, places the window and starts the close timer; painting then uses the stored
 * text, font and colours. The timer destroys the window and PostNcDestroy deletes the object, so
 * it must be created with new.
 */
#include "app/screens/guide/reserve/memo_popup_wnd.h"

#include "app/common/app/skin_binding.h"
#include "platform/framework/window_class.h"
#include "platform/gfx/gdi_types.h"
#include "platform/ui/window.h"

namespace {
constexpr int kMargin = 16;
constexpr int kScreenInset = 24;
constexpr const char* kClassName = "TarvoMemoNotice";
}  // namespace

int CMemoPopupWnd::TextHeight(int sizeCode) {
  switch (sizeCode) {
    case 1: return 16;
    case 3: return 36;
    case 4: return 48;
    default: return 24;
  }
}

// On a 1920 x 1080 screen a 200 x 56 window with code 1 gets x = 1920 - 200 - 24 = 1696 and y =
// 24; codes outside the cases stay top left.
RECT CMemoPopupWnd::Place(int positionCode, SIZE size, SIZE screen) {
  int x = kScreenInset, y = kScreenInset;
  switch (positionCode) {
    case 1: x = screen.cx - size.cx - kScreenInset; break;
    case 2: x = screen.cx - size.cx - kScreenInset, y = screen.cy - size.cy - kScreenInset; break;
    case 3: y = screen.cy - size.cy - kScreenInset; break;
    case 5: x = (screen.cx - size.cx) / 2, y = (screen.cy - size.cy) / 2; break;
    default: break;
  }
  return {x, y, x + size.cx, y + size.cy};
}

CMemoPopupWnd::CMemoPopupWnd() = default;

BOOL CMemoPopupWnd::Show(const std::string& text, int positionCode, int sizeCode, int seconds) {
  text_ = text;
  const shell::SkinFunctions& skin = shell::BoundSkin();
  // A skin without these functions leaves the white and black member defaults.
  if (skin.pfnGetTarvoColorForBackground) skin.pfnGetTarvoColorForBackground(nullptr, &back_, nullptr);
  if (skin.pfnGetTarvoColorForList) skin.pfnGetTarvoColorForList(nullptr, nullptr, nullptr, nullptr, &line_, nullptr);
  // Ink that stands out on the design's background.
  const int luminance = (GetRValue(back_) * 299 + GetGValue(back_) * 587 + GetBValue(back_) * 114) / 1000;
  ink_ = luminance > 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  font_.CreateFont(-TextHeight(sizeCode), 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  // Measure the text in the memo's font.
  SIZE textSize{0, 0};
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSelectGuard font(dc, font_);
    textSize = dc.GetTextExtent(text_);
  }
  const SIZE screen{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  // Text too long for the screen gets a narrower window, and OnPaint ends it with an ellipsis.
  const SIZE size{std::min<LONG>(textSize.cx + 2 * kMargin, screen.cx - 2 * kScreenInset),
                  textSize.cy + 2 * kMargin};
  const RECT r = Place(positionCode, size, screen);
  fw::RegisterWindowClass(kClassName, 0);
  if (!CreateEx(WS_EX_TOPMOST, kClassName, "お知らせメモ", WS_POPUP | WS_VISIBLE, r, nullptr, 0)) return FALSE;
  SetTimer(kCloseTimer, static_cast<UINT>(std::max(1, seconds)) * 1000);
  return TRUE;
}

void CMemoPopupWnd::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  // OnEraseBkgnd paints nothing, so the whole client area is filled here.
  dc.FillSolidRect(client, back_);
  CBrush frame;
  frame.CreateSolidBrush(line_);
  RECT inner = client;
  for (int i = 0; i < 2; ++i) {
    dc.FrameRect(inner, frame);
    inner = {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
  }
  CSelectGuard font(dc, font_);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(ink_);
  RECT text = {client.left + kMargin, client.top, client.right - kMargin, client.bottom};
  dc.DrawText(text_, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CMemoPopupWnd::OnTimer(UINT_PTR id) {
  if (id != kCloseTimer) return CWnd::OnTimer(id);
  KillTimer(kCloseTimer);
  // The object is deleted once its window is gone, so no member may be touched after this call.
  DestroyWindow();
}
