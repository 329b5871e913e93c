/*
 * Runs every button kind from one class, with the style's type bits choosing the behaviour and the
 * look. Mouse and keyboard messages move pressed_ and tracking_, and a completed press ends in
 * Click, which updates the check state and then notifies through Command. State changes only
 * invalidate the window; Paint later draws from the state it finds.
 */
#include "platform/controls/button.h"

#include "platform/controls/geometry.h"

namespace ctl {

// Sends no notification, so radio buttons that Click unchecks stay silent.
void Button::SetCheck(int state) {
  if (check_ == state) return;
  check_ = state;
  Invalidate();
}

void Button::SetDefault(bool isDefault) {
  DWORD type = Type();
  // Other kinds are left alone, because rewriting their type bits would turn a check box or group
  // box into a push button.
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return;
  DWORD style = (Style() & ~BS_TYPEMASK) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  SetWindowLong(hwnd(), GWL_STYLE, LONG(style));
  Invalidate();
}

void Button::Click() {
  switch (Type()) {
    case BS_AUTOCHECKBOX: SetCheck(check_ ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTORADIOBUTTON: {
      // The group runs from the sibling with WS_GROUP before this one to the next WS_GROUP.
      HWND first = hwnd();
      // Without any WS_GROUP before it, the group starts at the first sibling.
      while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
      }
      for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
        // Siblings of other kinds are skipped but do not end the group. The clicked button is
        // itself in the walk and gets its check here.
        if (auto* b = ControlOf<Button>(h); b && b->IsRadio()) b->SetCheck(h == hwnd());
      }
      break;
    }
    default: break;
  }
  // Comes last, so a handler that asks for the check state sees the new one.
  Command(BN_CLICKED);
}

LRESULT Button::DialogCode() const {
  switch (Type()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

LRESULT Button::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // A group box takes no part in press handling, and HTTRANSPARENT passes the mouse on to what
  // lies beneath its frame.
  if (Type() == BS_GROUPBOX && msg != WM_PAINT && msg != WM_SETTEXT && msg != WM_SETFONT)
    return msg == WM_NCHITTEST ? HTTRANSPARENT : Control::OnMessage(msg, wp, lp);
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Control::OnMessage(msg, wp, lp);
      tracking_ = pressed_ = true;
      // Capture keeps moves and the release coming here even when the pointer leaves the button.
      SetCapture(hwnd());
      Invalidate();
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) {
        RECT r;
        GetClientRect(hwnd(), &r);
        bool inside = Contains(r, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        // Dragging off lifts the button and dragging back presses it again; it repaints only when
        // that changes.
        if (inside != pressed_) {
          pressed_ = inside;
          Invalidate();
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (tracking_) {
        // Remembered before the flags are cleared, so that Click runs with the button already up
        // and the capture released. Letting go outside the button clicks nothing.
        bool click = pressed_;
        tracking_ = pressed_ = false;
        ReleaseCapture();
        Invalidate();
        if (click) Click();
      }
      return 0;
    case WM_KEYDOWN:
      // Auto-repeat is ignored; the click comes when the space bar is released.
      if (wp == VK_SPACE && !(lp & KF_REPEAT_BIT)) {
        pressed_ = true;
        Invalidate();
      }
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE && pressed_) {
        pressed_ = false;
        Invalidate();
        Click();
      }
      return 0;
    case BM_GETCHECK: return check_;
    case BM_SETCHECK: SetCheck(int(wp)); return 0;
    case WM_KILLFOCUS:
      // Losing the focus cancels a space bar press, so a later key release does not click. A mouse
      // press stays and is settled by the button-up message.
      if (pressed_ && !tracking_) pressed_ = false;
      return Control::OnMessage(msg, wp, lp);
    default: return Control::OnMessage(msg, wp, lp);
  }
}

void Button::Paint(HDC dc, const RECT& client) {
  const bool enabled = Enabled();
  const DWORD type = Type();
  const std::string text = Text();
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (pressed_ ? ODS_SELECTED : 0) | (Focused() ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED) |
                    (check_ ? ODS_CHECKED : 0);
    dis.hDC = dc;
    dis.rcItem = client;
    DrawItemByOwner(dis);
    return;
  }
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    theme::ButtonFace(dc, client, pressed_, type == BS_DEFPUSHBUTTON || Focused(), enabled);
    // The caption moves one pixel right and down with the pressed face.
    RECT t = pressed_ ? Offset(client, 1, 1) : client;
    theme::PrefixedText(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled ? theme::kText : theme::kGrayText,
                        Font());
    if (Focused()) theme::FocusFrame(dc, Inflated(client, -4, -4));
    return;
  }
  if (type == BS_GROUPBOX) {
    // A frame with its caption set into the top line. The inside is left alone: the
    // controls in the box are its siblings and may be painted before it.
    SelectObject(dc, Font());
    RECT measured{};
    DrawText(dc, text.c_str(), int(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);  // as drawn, marker taken out
    const SIZE ext{measured.right - measured.left, measured.bottom - measured.top};
    // The top line runs through the middle of the caption: with text 16 high it lies 8 below the
    // client's top.
    RECT frame{client.left, client.top + ext.cy / 2, client.right, client.bottom};
    theme::Frame(dc, frame, theme::kBorder);
    if (!text.empty()) {
      // Leaves 3 pixels either side of the text: a caption 40 wide gets a strip from 8 to 54 and
      // its text starts at 11. The strip's background is painted over the frame line to make the
      // gap.
      RECT cap{client.left + 8, client.top, client.left + 8 + ext.cx + 6, client.top + ext.cy};
      COLORREF capColor = PaintBackground(dc, cap, WM_CTLCOLORSTATIC, theme::kFace);
      theme::PrefixedText(dc, text, Offset(cap, 3, 0), DT_LEFT | DT_SINGLELINE, enabled ? capColor : theme::kGrayText,
                          Font());
    }
    return;
  }
  COLORREF textColor = PaintBackground(dc, client, WM_CTLCOLORBTN, theme::kFace);
  if (!enabled) textColor = theme::kGrayText;
  // Check boxes and radio buttons: the mark at the left, the text after it.
  int box = 13;
  // Centres the mark: in a client 23 high, (23 - 13) / 2 puts it from 5 to 18.
  int top = client.top + (Height(client) - box) / 2;
  RECT mark{client.left + 1, top, client.left + 1 + box, top + box};
  if (IsRadio()) theme::RadioMark(dc, mark, check_ != 0, enabled);
  else theme::CheckBox(dc, mark, check_ != 0, enabled);
  RECT t{mark.right + 5, client.top, client.right, client.bottom};
  theme::PrefixedText(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColor, Font());
  if (Focused()) {
    RECT measured = t;
    DrawText(dc, text.c_str(), int(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
    int h = Height(measured);
    // The focus frame hugs the measured text, not the whole client: text 15 high in a client 23
    // high gives a frame from 3 to 20.
    RECT f{t.left - 2, client.top + (Height(client) - h) / 2 - 1, measured.right + 2,
           client.top + (Height(client) + h) / 2 + 1};
    theme::FocusFrame(dc, f);
  }
}

}  // namespace ctl
