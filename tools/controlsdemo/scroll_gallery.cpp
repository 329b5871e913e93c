// The scroll-bar page of the gallery: a list box with many rows, a pair of ScrollBar
// controls, a pane with both window bars (and the caret) and one with flat bars.
#include "tools/controlsdemo/scroll_gallery.h"

#include <algorithm>
#include <string>

#include "platform/controls/list_box.h"
#include "platform/controls/theme.h"

namespace {

// Builds a popup window of scrolling controls and drives it for a screenshot run. Scroll messages
// from the ScrollBar controls reach the main window's procedure, which moves the control and
// writes its position to the status line. The two panes share one procedure that keeps its offsets
// only in the window's own bars: Scroll stores a new position there and painting reads it back.
// The main window must exist before its children, and the screenshot steps must run in order.
constexpr const char* kWindowClass = "ScrollGalleryWnd";
constexpr const char* kPaneClass = "ScrollGalleryPane";
constexpr int kCell = 40;  // the pane's content: a grid of numbered cells
constexpr int kContent = 600;

// Keeps its old value after the last step destroys the window, so a non-null handle alone does not
// prove the window is there.
HWND gWindow = nullptr;
HWND gStatus = nullptr;

// Turns a scroll code into a new pixel position and repaints the pane. A line is 10 pixels, a
// quarter of a cell; a page is the visible extent that WM_SIZE stored.
void Scroll(HWND h, int bar, WORD code, int thumb) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(h, bar, &si);
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP: pos -= kCell / 4; break;
    case SB_LINEDOWN: pos += kCell / 4; break;
    case SB_PAGEUP: pos -= int(si.nPage); break;
    case SB_PAGEDOWN: pos += int(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumb; break;
    // Other codes, such as SB_ENDSCROLL, leave the position alone and cause no repaint.
    default: return;
  }
  // The sum may lie outside the range here, for example 5 - 10 = -5; limiting it is left to the
  // bar, and painting uses the stored value.
  SetScrollPos(h, bar, pos, TRUE);
  InvalidateRect(h, nullptr, TRUE);
}

LRESULT CALLBACK_Pane(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_SIZE: {
      RECT c;
      GetClientRect(h, &c);
      for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si;
        // No SIF_POS, so a resize keeps the current offset. With a maximum of 599 and a page of
        // 200, the last position is 599 - 200 + 1 = 400, which shows pixels 400 to 599.
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMax = kContent - 1;
        si.nPage = UINT(bar == SB_HORZ ? c.right : c.bottom);
        SetScrollInfo(h, bar, &si, TRUE);
      }
      return 0;
    }
    case WM_HSCROLL: Scroll(h, SB_HORZ, LOWORD(wp), HIWORD(wp)); return 0;
    case WM_VSCROLL: Scroll(h, SB_VERT, LOWORD(wp), HIWORD(wp)); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c;
      GetClientRect(h, &c);
      ctl::theme::Fill(dc, c, ctl::theme::kField);
      int ox = GetScrollPos(h, SB_HORZ), oy = GetScrollPos(h, SB_VERT);
      for (int y = 0; y < kContent; y += kCell)
        for (int x = 0; x < kContent; x += kCell) {
          RECT cell{x - ox, y - oy, x - ox + kCell, y - oy + kCell};
          // Skips cells wholly outside the client area. At a vertical offset of 60, row 0 spans
          // -60 to -20 and is skipped, while row 1 spans -20 to 20 and is drawn cut off.
          if (cell.right < 0 || cell.bottom < 0 || cell.left > c.right || cell.top > c.bottom) continue;
          ctl::theme::Frame(dc, cell, ctl::theme::kHeader);
          ctl::theme::Text(dc, std::to_string(y / kCell) + "-" + std::to_string(x / kCell), cell,
                           DT_CENTER | DT_VCENTER | DT_SINGLELINE, ctl::theme::kText);
        }
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, m, wp, lp);
}

LRESULT CALLBACK_Window(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // A non-zero lp is the handle of a ScrollBar control; a window's own bars send zero.
  if ((m == WM_VSCROLL || m == WM_HSCROLL) && lp) {
    // A ScrollBar control: it moves where the parent says, and the status line shows it.
    HWND bar = reinterpret_cast<HWND>(lp);
    int pos = GetScrollPos(bar, SB_CTL);
    switch (LOWORD(wp)) {
      case SB_LINEUP: --pos; break;
      case SB_LINEDOWN: ++pos; break;
      case SB_PAGEUP: pos -= 10; break;
      case SB_PAGEDOWN: pos += 10; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: pos = HIWORD(wp); break;
      default: return 0;
    }
    SetScrollPos(bar, SB_CTL, pos, TRUE);
    // Reads the position back so that the text shows what the control holds, not the requested
    // value.
    SetWindowText(gStatus, ("位置 " + std::to_string(GetScrollPos(bar, SB_CTL))).c_str());
    return 0;
  }
  if (m == WM_ERASEBKGND) {
    RECT c;
    GetClientRect(h, &c);
    ctl::theme::Fill(reinterpret_cast<HDC>(wp), c, ctl::theme::kFace);
    return 1;
  }
  return DefWindowProc(h, m, wp, lp);
}

// The rectangle gives edges, not a size, in gWindow's client coordinates. The id is what
// GetDlgItem later finds.
HWND Child(const char* cls, const char* text, DWORD style, RECT r, int id) {
  return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        gWindow, UINT_PTR(id), nullptr);
}

void MakeWindow() {
  WNDCLASS wc;
  wc.lpszClassName = kWindowClass;
  wc.lpfnWndProc = &CALLBACK_Window;
  RegisterClass(&wc);
  wc.lpszClassName = kPaneClass;
  wc.lpfnWndProc = &CALLBACK_Pane;
  RegisterClass(&wc);
  gWindow = CreateWindowEx(0, kWindowClass, "スクロールバー", WS_POPUP | WS_CLIPCHILDREN, 60, 60, 640, 330, nullptr, 0,
                           nullptr);
  Child(WC_STATIC, "リスト (40 行)", 0, {10, 8, 200, 26}, 1);
  HWND list = Child(WC_LISTBOX, "", WS_VSCROLL | LBS_NOTIFY, {10, 28, 200, 230}, 2);
  for (int i = 1; i <= 40; ++i) ctl::ControlOf<ctl::ListBox>(list)->AddString("チャンネル " + std::to_string(i));
  // The index counts from zero, so this selects "チャンネル 25".
  ctl::ControlOf<ctl::ListBox>(list)->SetCurSel(24);

  Child(WC_STATIC, "ScrollBar", 0, {215, 8, 400, 26}, 3);
  HWND vert = Child(WC_SCROLLBAR, "", SBS_VERT, {215, 28, 232, 230}, 4);
  HWND horz = Child(WC_SCROLLBAR, "", SBS_HORZ, {240, 28, 400, 45}, 5);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 99, si.nPage = 20, si.nPos = 30;
  SetScrollInfo(vert, SB_CTL, &si, TRUE);
  si.nPos = 70;
  SetScrollInfo(horz, SB_CTL, &si, TRUE);
  // Reuses si, so the disabled bar also stands at 70.
  HWND off = Child(WC_SCROLLBAR, "", SBS_HORZ, {240, 55, 400, 72}, 6);
  SetScrollInfo(off, SB_CTL, &si, TRUE);
  EnableWindow(off, FALSE);
  gStatus = Child(WC_STATIC, "位置 30", 0, {240, 80, 400, 98}, 7);

  Child(WC_STATIC, "両方のバー", 0, {410, 8, 630, 26}, 8);
  HWND pane = Child(kPaneClass, "", WS_VSCROLL | WS_HSCROLL, {410, 28, 630, 180}, 9);
  SetScrollPos(pane, SB_VERT, 60, TRUE);
  SetScrollPos(pane, SB_HORZ, 20, TRUE);
  CreateCaret(pane, nullptr, 2, 16);
  // Client coordinates: with offsets 20 and 60 this is content point (72, 112), in cell "2-1".
  // Scroll does not move the caret.
  SetCaretPos(52, 52);
  ShowCaret(pane);

  Child(WC_STATIC, "フラット", 0, {410, 190, 630, 208}, 10);
  HWND flat = Child(kPaneClass, "", WS_VSCROLL | WS_HSCROLL, {410, 210, 630, 320}, 11);
  // Must come before the FlatSB_SetScrollProp calls, which work only on a window with flat bars
  // initialised.
  InitializeFlatSB(flat);
  for (int prop : {WSB_PROP_VSTYLE, WSB_PROP_HSTYLE}) FlatSB_SetScrollProp(flat, UINT(prop), FSB_FLAT_MODE, TRUE);
  FlatSB_SetScrollProp(flat, WSB_PROP_CXVSCROLL, 12, TRUE);
  FlatSB_SetScrollProp(flat, WSB_PROP_CYHSCROLL, 12, TRUE);
  ShowWindow(gWindow, SW_SHOW);
}

}  // namespace

void ShowScrollWindow() {
  // IsWindow catches the handle left over from a destroyed window, so a new one is made.
  if (gWindow && IsWindow(gWindow)) ShowWindow(gWindow, SW_SHOW);
  else MakeWindow();
}

bool ScrollGalleryStep(int step, void (*shot)(const char*)) {
  switch (step) {
    case 0: MakeWindow(); return true;
    case 1: {
      // A press held on the vertical control's down arrow shows it pressed.
      RECT r;
      GetWindowRect(GetDlgItem(gWindow, 4), &r);
      // Screen coordinates, 8 pixels in from the corner: about the middle of the 17-pixel-wide bar
      // and inside its bottom arrow. The button stays down through the screenshot step.
      plat::ui::InjectMouseMove({r.left + 8, r.bottom - 8});
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {r.left + 8, r.bottom - 8}, true);
      return true;
    }
    case 2: shot("scroll.png"); return true;
    case 3: {
      RECT r;
      GetWindowRect(GetDlgItem(gWindow, 4), &r);
      // The final false makes this the release, at the same point as the press.
      plat::ui::InjectMouseButton(WM_LBUTTONDOWN, {r.left + 8, r.bottom - 8}, false);
      return true;
    }
    case 4:
      DestroyCaret();
      DestroyWindow(gWindow);
      return true;
  }
  return false;
}
