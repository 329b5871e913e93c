#include "platform/controls/edit.h"

#include <algorithm>

#include "platform/controls/geometry.h"
#include "platform/controls/utf8.h"

namespace ctl {

namespace {
constexpr int kMargin = 4;
}

LRESULT Edit::DialogCode() const {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if ((Style() & ES_MULTILINE) && (Style() & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

void Edit::SetSel(int start, int end) {
  const std::string text = Text();
  std::size_t n = utf8::Length(text);
  std::size_t s = start < 0 ? n : std::min<std::size_t>(start, n);
  std::size_t e = end < 0 ? n : std::min<std::size_t>(end, n);
  anchor_ = utf8::Offset(text, s);
  caret_ = utf8::Offset(text, e);
  Invalidate();
}

void Edit::GetSel(int& start, int& end) const {
  const std::string text = Text();
  start = int(utf8::Length(text.substr(0, SelStart())));
  end = int(utf8::Length(text.substr(0, SelEnd())));
}

void Edit::SetReadOnly(bool readOnly) {
  DWORD style = readOnly ? Style() | ES_READONLY : Style() & ~ES_READONLY;
  SetWindowLong(hwnd(), GWL_STYLE, LONG(style));
  Invalidate();
}

void Edit::SetText(std::string text, std::size_t caret) {
  // The window text goes through DefWindowProc so that WM_GETTEXT sees it.
  DefWindowProc(hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  anchor_ = caret_ = std::min(caret, text.size());
  Invalidate();
  Command(EN_CHANGE);
}

void Edit::ReplaceSel(const std::string& typed) {
  std::string insert;
  for (std::size_t i = 0; i < typed.size(); i = utf8::Next(typed, i)) {
    std::string ch = typed.substr(i, utf8::Next(typed, i) - i);
    if ((Style() & ES_NUMBER) && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
    if (!(Style() & ES_MULTILINE) && (ch == "\r" || ch == "\n")) continue;
    insert += ch;
  }
  std::string text = Text();
  std::size_t start = SelStart(), end = SelEnd();
  if (limit_) {
    // What is left of the limit once the selection is gone.
    std::size_t kept = utf8::Length(text) - utf8::Length(text.substr(start, end - start));
    std::size_t room = kept < limit_ ? limit_ - kept : 0;
    if (utf8::Length(insert) > room) {
      insert.resize(utf8::Offset(insert, room));
      Command(EN_MAXTEXT);
    }
  }
  if (insert.empty() && start == end) return;
  text.replace(start, end - start, insert);
  SetText(std::move(text), start + insert.size());
}

void Edit::Insert(const std::string& typed) {
  if (IsReadOnly()) return;
  ReplaceSel(typed);
}

void Edit::EraseSelectionOr(bool forward) {
  if (IsReadOnly()) return;
  std::string text = Text();
  std::size_t start = SelStart(), end = SelEnd();
  if (start == end) {
    if (forward) end = utf8::Next(text, end);
    else start = utf8::Prev(text, start);
  }
  if (start == end) return;
  text.erase(start, end - start);
  SetText(std::move(text), start);
}

LRESULT Edit::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETTEXT: {
      std::string text = lp ? reinterpret_cast<const char*>(lp) : "";
      SetText(text, 0);
      return TRUE;
    }
    case WM_CHAR: {
      char32_t c = char32_t(wp);
      if (c == VK_BACK) {
        EraseSelectionOr(false);
      } else if (c == '\r') {
        if (Style() & ES_MULTILINE) Insert("\n");
      } else if (c >= 0x20 && c != 0x7F) {
        Insert(utf8::Encode(c));
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const std::string text = Text();
      bool shift = GetKeyState(VK_SHIFT) & 0x8000;
      std::size_t to = caret_;
      switch (wp) {
        case VK_LEFT: to = utf8::Prev(text, caret_); break;
        case VK_RIGHT: to = utf8::Next(text, caret_); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = text.size(); break;
        case VK_DELETE: EraseSelectionOr(true); return 0;
        case 'A':
          if (GetKeyState(VK_CONTROL) & 0x8000) SetSel(0, -1);
          return 0;
        default: return 0;
      }
      caret_ = to;
      if (!shift) anchor_ = to;
      Invalidate();
      return 0;
    }
    case WM_SETFOCUS:
      Command(EN_SETFOCUS);
      return Control::OnMessage(msg, wp, lp);
    case WM_KILLFOCUS:
      Command(EN_KILLFOCUS);
      return Control::OnMessage(msg, wp, lp);
    default:
      return Control::OnMessage(msg, wp, lp);
  }
}

std::string Edit::Shown() const {
  std::string text = Text();
  if (!(Style() & ES_PASSWORD)) return text;
  std::string mask;
  for (std::size_t i = 0; i < utf8::Length(text); ++i) mask += "*";
  return mask;
}

void Edit::Paint(HDC dc, const RECT& client) {
  const bool enabled = Enabled() && !IsReadOnly();
  COLORREF textColor = PaintBackground(dc, client, WM_CTLCOLOREDIT, enabled ? theme::kField : theme::kFace);
  if (!Enabled()) textColor = theme::kGrayText;
  theme::Frame(dc, client, Focused() ? theme::kAccent : theme::kBorder);
  RECT inner = Inflated(client, -kMargin, -2);
  const std::string shown = Shown();
  const std::string text = Text();
  SelectObject(dc, Font());
  if (Style() & ES_MULTILINE) {
    theme::Text(dc, shown, inner, DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL, textColor, Font());
    return;
  }
  // Pixel offsets of the caret and the selection in the shown text.
  auto xOf = [&](std::size_t byte) {
    std::size_t chars = utf8::Length(text.substr(0, byte));
    std::size_t at = utf8::Offset(shown, chars);
    SIZE s{};
    GetTextExtentPoint32(dc, shown.c_str(), int(at), &s);
    return int(s.cx);
  };
  SIZE whole{};
  GetTextExtentPoint32(dc, shown.c_str(), int(shown.size()), &whole);
  int width = Width(inner);
  int caretX = xOf(caret_);
  if (caretX - scroll_ > width - 1) scroll_ = caretX - width + 1;
  if (caretX - scroll_ < 0) scroll_ = caretX;
  int align = 0;
  if (whole.cx < width) {
    scroll_ = 0;
    DWORD a = Style() & 0x3;
    align = a == ES_RIGHT ? width - whole.cx : a == ES_CENTER ? (width - whole.cx) / 2 : 0;
  }
  int x0 = inner.left + align - scroll_;
  int saved = SaveDC(dc);
  IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
  if (Focused() && SelStart() != SelEnd()) {
    RECT sel{x0 + xOf(SelStart()), inner.top, x0 + xOf(SelEnd()), inner.bottom};
    theme::Fill(dc, sel, theme::kAccent);
  }
  RECT line{x0, inner.top, x0 + whole.cx + 1, inner.bottom};
  theme::Text(dc, shown, line, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColor, Font());
  if (Focused() && SelStart() != SelEnd()) {
    // The selected part again, light on the accent.
    RECT sel{x0 + xOf(SelStart()), inner.top, x0 + xOf(SelEnd()), inner.bottom};
    int s2 = SaveDC(dc);
    IntersectClipRect(dc, sel.left, sel.top, sel.right, sel.bottom);
    theme::Text(dc, shown, line, DT_LEFT | DT_VCENTER | DT_SINGLELINE, theme::kAccentText, Font());
    RestoreDC(dc, s2);
  }
  if (Focused() && !IsReadOnly()) {
    RECT caret{x0 + caretX, inner.top + 1, x0 + caretX + 1, inner.bottom - 1};
    theme::Fill(dc, caret, theme::kText);
  }
  RestoreDC(dc, saved);
}

}  // namespace ctl
