/*
 * Implements a text field, single-line or multi-line, that keeps its content as UTF-8. The caret
 * and the anchor are byte offsets into that text, the edit messages count characters, and the
 * layout works on the shown text, which is asterisks for a masked field, so offsets are converted
 * at those borders. Inserted text passes Filtered and then SetText, which updates the window text
 * and notifies the parent. Caret moves and scrolling end in KeepInRange, which limits the scroll
 * offsets and then updates the scroll bar and the caret. The layout is cached and rebuilt on
 * demand.
 */
#include "platform/controls/edit.h"

#include <algorithm>

#include "platform/controls/geometry.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/utf8.h"

namespace ctl {

namespace {
constexpr int kMargin = 4;
}  // namespace

static int LineLeft(const RECT& box, int lineWidth, int scrollX, DWORD style);

LRESULT Edit::DialogCode() const {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  // Enter stays in the field when both styles are set; otherwise dialog navigation may use it, for
  // instance for the default button.
  if ((Style() & ES_MULTILINE) && (Style() & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

COLORREF Edit::FieldColor() const { return Enabled() && !IsReadOnly() ? theme::kField : theme::kFace; }

// --- positions and layout ------------------------------------------------------------------

std::string Edit::Shown() const { return Masked() ? std::string(utf8::Length(text_), '*') : text_; }

// A masked field shows one asterisk per character, so a shown offset is a character count: in
// "aéb" the byte offset 3, after the é, becomes 2, and FromShown turns 2 back into 3.
std::size_t Edit::ToShown(std::size_t byte) const { return Masked() ? utf8::Length(text_.substr(0, byte)) : byte; }

std::size_t Edit::FromShown(std::size_t shown) const { return Masked() ? utf8::Offset(text_, shown) : shown; }

RECT Edit::TextRect() const {
  RECT client;
  GetClientRect(hwnd(), &client);
  return Inflated(client, -kMargin, -2);
}

// Returns the cached layout, building it again when it was marked invalid or when the wrap width
// or the font differs from the last build. A width of 0 stands for no wrapping. The reference is
// to a member, so a later call may change what it holds.
TextLayout& Edit::Layout() {
  int width = WordWrap() ? std::max(1, Width(TextRect())) : 0;
  if (!layoutValid_ || width != layoutWidth_ || Font() != layoutFont_) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Font());
    layout_.Build(dc, Shown(), width, !MultiLine());
    DeleteDC(dc);
    layoutValid_ = true;
    layoutWidth_ = width;
    layoutFont_ = Font();
  }
  return layout_;
}

int Edit::VisibleLines() {
  int lh = std::max(1, Layout().LineHeight());
  return std::max(1, Height(TextRect()) / lh);
}

int Edit::GetLineCount() { return int(Layout().LineCount()); }

// Treats "\r\n" as one step, so the arrow keys do not stop between the two bytes and Backspace
// takes both.
std::size_t Edit::Prev(std::size_t byte) const {
  if (byte >= 2 && text_[byte - 1] == '\n' && text_[byte - 2] == '\r') return byte - 2;
  return utf8::Prev(text_, byte);
}

std::size_t Edit::Next(std::size_t byte) const {
  if (byte + 1 < text_.size() && text_[byte] == '\r' && text_[byte + 1] == '\n') return byte + 2;
  return utf8::Next(text_, byte);
}

// --- selection -----------------------------------------------------------------------------

void Edit::SetSel(int start, int end) {
  std::size_t n = utf8::Length(text_);
  // A start of -1 drops the selection and leaves the caret where it is, whatever the end says.
  // Other negative values mean the end of the text, so (0, -1) selects everything with the caret
  // at the end.
  if (start == -1) {
    anchor_ = caret_;
  } else {
    std::size_t s = start < 0 ? n : std::min<std::size_t>(start, n);
    std::size_t e = end < 0 ? n : std::min<std::size_t>(end, n);
    anchor_ = utf8::Offset(text_, s);
    caret_ = utf8::Offset(text_, e);
  }
  goalX_ = -1;
  ScrollCaret();
}

void Edit::GetSel(int& start, int& end) const {
  start = int(utf8::Length(text_.substr(0, SelStart())));
  end = int(utf8::Length(text_.substr(0, SelEnd())));
}

LRESULT Edit::SelAnswer(WPARAM wp, LPARAM lp) const {
  int s = 0, e = 0;
  GetSel(s, e);
  if (wp) *reinterpret_cast<DWORD*>(wp) = DWORD(s);
  if (lp) *reinterpret_cast<DWORD*>(lp) = DWORD(e);
  // Two 16-bit halves cannot hold a position above 65535, so the answer is then -1; the DWORDs
  // written above still carry the full values.
  return s > 0xFFFF || e > 0xFFFF ? -1 : LRESULT(MAKELONG(WORD(s), WORD(e)));
}

void Edit::SetReadOnly(bool readOnly) {
  DWORD style = readOnly ? Style() | ES_READONLY : Style() & ~ES_READONLY;
  SetWindowLong(hwnd(), GWL_STYLE, LONG(style));
  PlaceCaret();
  Invalidate();
}

// --- editing -------------------------------------------------------------------------------

void Edit::SetText(std::string text, std::size_t caret, bool notify) {
  text_ = std::move(text);
  // The window text goes through DefWindowProc so that WM_GETTEXT sees it.
  DefWindowProc(hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  anchor_ = caret_ = std::min(caret, text_.size());
  goalX_ = -1;
  TextChanged();
  Invalidate();
  // Sent last, because the parent's handler runs at once and may read the text and the selection,
  // which by now are up to date.
  if (notify) Command(EN_CHANGE);
}

// The text that replacing the selection with `typed` gives: characters the style refuses
// are dropped and the limit cuts whole characters. Answers where the caret goes after it,
// or npos when nothing would change.
std::size_t Edit::Filtered(const std::string& typed, std::string& text) const {
  std::string insert;
  for (std::size_t i = 0; i < typed.size(); i = utf8::Next(typed, i)) {
    std::string ch = typed.substr(i, utf8::Next(typed, i) - i);
    if ((Style() & ES_NUMBER) && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
    if (!MultiLine() && (ch == "\r" || ch == "\n")) continue;
    insert += ch;
  }
  std::size_t start = SelStart(), end = SelEnd();
  // The limit counts characters, and 0 means none. With limit 5, text "abcd" and "bc" selected, 2
  // characters are kept and 3 fit, so "wxyz" is cut to "wxy" and EN_MAXTEXT is sent; the result is
  // "awxyd" with the caret at 4.
  if (limit_) {
    // What is left of the limit once the selection is gone.
    std::size_t kept = utf8::Length(text_) - utf8::Length(text_.substr(start, end - start));
    std::size_t room = kept < limit_ ? limit_ - kept : 0;
    if (utf8::Length(insert) > room) {
      insert.resize(utf8::Offset(insert, room));
      Command(EN_MAXTEXT);
    }
  }
  // An empty insert over a selection goes on, which is how ReplaceSel with an empty string deletes
  // it.
  if (insert.empty() && start == end) return std::string::npos;
  text = text_;
  text.replace(start, end - start, insert);
  return start + insert.size();
}

// The program's way in: unlike Insert it works on a read-only field and does not check whether the
// lines fit.
void Edit::ReplaceSel(const std::string& typed) {
  std::string text;
  std::size_t caret = Filtered(typed, text);
  if (caret == std::string::npos) return;
  SetText(std::move(text), caret, true);
  ScrollCaret();
}

// Without ES_AUTOVSCROLL a multi-line edit takes no more lines than it shows.
bool Edit::FitsWithoutScrolling(const std::string& text) {
  // A separate layout, so that the cached one still describes the current text if the new text is
  // refused.
  TextLayout trial;
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, Font());
  trial.Build(dc, text, WordWrap() ? std::max(1, Width(TextRect())) : 0, false);
  DeleteDC(dc);
  return int(trial.LineCount()) <= VisibleLines();
}

void Edit::Insert(const std::string& typed) {
  if (IsReadOnly()) return;
  std::string text;
  std::size_t caret = Filtered(typed, text);
  if (caret == std::string::npos) return;
  if (MultiLine() && !(Style() & ES_AUTOVSCROLL) && !FitsWithoutScrolling(text)) return;
  SetText(std::move(text), caret, true);
  ScrollCaret();
}

void Edit::EraseSelectionOr(bool forward) {
  if (IsReadOnly()) return;
  std::string text = text_;
  std::size_t start = SelStart(), end = SelEnd();
  // With no selection the erased range is one step to either side, a "\r\n" counting as one. If
  // the step goes nowhere the range stays empty and no EN_CHANGE is sent.
  if (start == end) {
    if (forward) end = Next(end);
    else start = Prev(start);
  }
  if (start == end) return;
  text.erase(start, end - start);
  SetText(std::move(text), start, true);
  ScrollCaret();
}

// --- caret and scrolling -------------------------------------------------------------------

void Edit::KeepInRange() {
  std::size_t count = Layout().LineCount(), visible = std::size_t(VisibleLines());
  // The last page stays full: 10 lines with 4 visible give a largest top line of 6.
  std::size_t maxTop = count > visible ? count - visible : 0;
  if (!MultiLine()) maxTop = 0;
  top_ = std::min(top_, maxTop);
  // The extra pixel leaves room for the caret, 1 pixel wide, after the widest line: 150 pixels of
  // text in a box of 100 scroll up to 51, which puts the caret at 99.
  int maxX = WordWrap() ? 0 : std::max(0, Layout().Widest() - Width(TextRect()) + 1);
  scrollX_ = std::clamp(scrollX_, 0, maxX);
  UpdateScrollBar();
  PlaceCaret();
}

void Edit::UpdateScrollBar() {
  if (!MultiLine() || !wantsBar_) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = int(Layout().LineCount()) - 1;
  si.nPage = UINT(VisibleLines());
  si.nPos = int(top_);
  if (si.nMax == bar_.nMax && si.nPage == bar_.nPage && si.nPos == bar_.nPos) return;
  bar_ = si;
  // Showing or hiding the bar narrows or widens the text: the next layout follows.
  SetScrollInfo(hwnd(), SB_VERT, &si, TRUE);
}

POINT Edit::PosOf(std::size_t byte) {
  TextLayout& layout = Layout();
  std::size_t at = ToShown(byte);
  std::size_t line = layout.LineOf(at);
  RECT box = TextRect();
  int y = MultiLine() ? box.top + (int(line) - int(top_)) * layout.LineHeight()
                      : box.top + (Height(box) - layout.LineHeight()) / 2;
  return {LineLeft(box, layout.LineAt(line).width, scrollX_, Style()) + layout.XOf(line, at), y};
}

void Edit::PlaceCaret() {
  if (!hasCaret_) return;
  bool show = !IsReadOnly();
  POINT p = PosOf(caret_);
  RECT box = TextRect();
  // Outside the text box (scrolled away) the caret is hidden, not drawn over the frame.
  if (p.x < box.left || p.x >= box.right || p.y < box.top || p.y + Layout().LineHeight() > box.bottom + 2) show = false;
  SetCaretPos(p.x, p.y);
  // ShowCaret and HideCaret calls add up in the system, so they are made on a change alone;
  // repeated HideCaret calls would need as many ShowCaret calls to undo.
  if (show != caretShown_) {
    if (show) ShowCaret(hwnd());
    else HideCaret(hwnd());
    caretShown_ = show;
  }
}

void Edit::ScrollCaret() {
  TextLayout& layout = Layout();
  std::size_t at = ToShown(caret_);
  std::size_t line = layout.LineOf(at);
  if (MultiLine()) {
    std::size_t visible = std::size_t(VisibleLines());
    if (line < top_) top_ = line;
    else if (line >= top_ + visible) top_ = line - visible + 1;
  }
  if (!WordWrap()) {
    int width = Width(TextRect());
    int x = layout.XOf(line, at);
    if (x - scrollX_ > width - 1) scrollX_ = x - width + 1;
    if (x - scrollX_ < 0) scrollX_ = x;
  }
  KeepInRange();
  Invalidate();
}

void Edit::LineScroll(int lines, int chars) {
  if (!MultiLine()) return;
  TEXTMETRIC tm{};
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, Font());
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  top_ = std::size_t(std::max<long>(0, long(top_) + lines));
  scrollX_ += chars * int(tm.tmAveCharWidth);
  KeepInRange();
  Invalidate();
}

// The anchor stays behind when extending, which makes the range between it and the caret the
// selection. Forgetting goalX_ makes the next vertical move start from the new column.
void Edit::MoveCaret(std::size_t to, bool extend, bool keepGoal) {
  caret_ = std::min(to, text_.size());
  if (!extend) anchor_ = caret_;
  if (!keepGoal) goalX_ = -1;
  ScrollCaret();
}

std::size_t Edit::CaretForKey(UINT vk, bool ctrl) {
  TextLayout& layout = Layout();
  std::size_t at = ToShown(caret_);
  std::size_t line = layout.LineOf(at);
  switch (vk) {
    case VK_LEFT: return Prev(caret_);
    case VK_RIGHT: return Next(caret_);
    case VK_HOME: return ctrl || !MultiLine() ? 0 : FromShown(layout.LineAt(line).begin);
    case VK_END: return ctrl || !MultiLine() ? text_.size() : FromShown(layout.LineAt(line).end);
    default: break;
  }
  if (!MultiLine()) return caret_;
  int visible = VisibleLines();
  int step = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -visible : visible;
  // The column is remembered at the first vertical step and kept by the following ones, so moving
  // through a short line returns to the old column on a longer one.
  if (goalX_ < 0) goalX_ = layout.XOf(line, at);
  if (vk == VK_PRIOR || vk == VK_NEXT) LineScroll(step);
  long last = long(layout.LineCount()) - 1;
  std::size_t target = std::size_t(std::clamp(long(line) + step, 0L, last));
  return FromShown(layout.ByteAt(target, goalX_));
}

// The left end of a line on screen: scrolled, and aligned when it is narrower than the box.
static int LineLeft(const RECT& box, int lineWidth, int scrollX, DWORD style) {
  int width = Width(box), align = 0;
  // A line at least as wide as the box starts at the left, so that scrolling can reach its
  // beginning. For a narrower one, 40 pixels in 100, the offset is 60 when right-aligned and 30
  // when centred.
  if (lineWidth < width) {
    DWORD a = style & 0x3;
    align = a == ES_RIGHT ? width - lineWidth : a == ES_CENTER ? (width - lineWidth) / 2 : 0;
  }
  return box.left + align - scrollX;
}

std::size_t Edit::ByteAtPoint(POINT p) {
  TextLayout& layout = Layout();
  RECT box = TextRect();
  long line = 0;
  if (MultiLine()) {
    int lh = std::max(1, layout.LineHeight());
    int rel = p.y - box.top;
    long row = rel < 0 ? -1 - (-rel - 1) / lh : rel / lh;
    line = std::clamp(long(top_) + row, 0L, long(layout.LineCount()) - 1);
  }
  const TextLayout::Line& l = layout.LineAt(std::size_t(line));
  int x = p.x - LineLeft(box, l.width, scrollX_, Style());
  return FromShown(layout.ByteAt(std::size_t(line), x));
}

// --- messages ------------------------------------------------------------------------------

LRESULT Edit::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      text_ = Text();  // the window's title, set before the object heard of it
      TextChanged();
      wantsBar_ = Style() & WS_VSCROLL;
      return Control::OnMessage(msg, wp, lp);
    case WM_SETTEXT: {
      SetText(lp ? reinterpret_cast<const char*>(lp) : "", 0, true);
      top_ = 0;
      scrollX_ = 0;
      return TRUE;
    }
    case WM_CHAR: {
      char32_t c = char32_t(wp);
      if (c == VK_BACK) {
        EraseSelectionOr(false);
      } else if (c == '\r') {
        if (MultiLine()) Insert("\r\n");
      } else if (c >= 0x20 && c != 0x7F) {
        Insert(utf8::Encode(c));
      }
      return 0;
    }
    case WM_KEYDOWN: {
      bool shift = GetKeyState(VK_SHIFT) & 0x8000;
      bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
      switch (wp) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END: MoveCaret(CaretForKey(UINT(wp), ctrl), shift); break;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: MoveCaret(CaretForKey(UINT(wp), ctrl), shift, true); break;
        case VK_DELETE: EraseSelectionOr(true); break;
        case 'A':
          if (ctrl) SetSel(0, -1);
          break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      Control::OnMessage(msg, wp, lp);
      // Shift extends the selection from the old anchor; otherwise the press sets a new anchor,
      // from which the mouse moves that follow extend the selection.
      MoveCaret(ByteAtPoint({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}), wp & MK_SHIFT);
      SetCapture(hwnd());
      dragging_ = true;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_ && GetCapture() == hwnd()) MoveCaret(ByteAtPoint({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}), true);
      return 0;
    case WM_LBUTTONUP:
      if (dragging_ && GetCapture() == hwnd()) ReleaseCapture();
      dragging_ = false;
      return 0;
    case WM_CAPTURECHANGED: dragging_ = false; return 0;
    case WM_MOUSEWHEEL:
      // A one-line field does not scroll: its parent gets the wheel.
      if (!(Style() & ES_MULTILINE)) return Control::OnMessage(msg, wp, lp);
      // WheelLines is positive towards the start and LineScroll towards the end, hence the sign.
      LineScroll(-WheelLines(wp));
      return 0;
    case WM_VSCROLL:
      if (auto to = ScrollTarget(LOWORD(wp), HIWORD(wp), int(top_), 1, VisibleLines(), int(top_) + GetLineCount()))
        LineScroll(*to - int(top_));
      return 0;
    case WM_SIZE:
      KeepInRange();
      Invalidate();
      return 0;
    case WM_SETFOCUS:
      CreateCaret(hwnd(), nullptr, 1, Layout().LineHeight());
      hasCaret_ = true;
      // A new caret starts hidden, so the flag has to say so for PlaceCaret to show it.
      caretShown_ = false;
      PlaceCaret();
      Command(EN_SETFOCUS);
      return Control::OnMessage(msg, wp, lp);
    case WM_KILLFOCUS:
      dragging_ = false;
      if (hasCaret_) DestroyCaret();
      hasCaret_ = caretShown_ = false;
      Command(EN_KILLFOCUS);
      return Control::OnMessage(msg, wp, lp);
    case EM_GETSEL: return SelAnswer(wp, lp);
    case EM_SETSEL: SetSel(int(wp), int(lp)); return 0;
    case EM_REPLACESEL: ReplaceSel(lp ? reinterpret_cast<const char*>(lp) : ""); return 0;
    case EM_SETREADONLY: SetReadOnly(wp != 0); return TRUE;
    case EM_GETLINECOUNT: return GetLineCount();
    case EM_GETFIRSTVISIBLELINE: return GetFirstVisibleLine();
    case EM_LINESCROLL:
      if (!MultiLine()) return FALSE;
      LineScroll(int(lp), int(wp));
      return TRUE;
    case EM_SCROLLCARET: ScrollCaret(); return TRUE;
    case EM_LIMITTEXT: SetLimitText(std::size_t(wp)); return 0;
    case EM_GETLIMITTEXT: return LRESULT(limit_);
    case EM_LINEFROMCHAR: {
      std::size_t byte = int(wp) < 0 ? caret_ : utf8::Offset(text_, std::size_t(wp));
      return LRESULT(Layout().LineOf(ToShown(byte)));
    }
    case EM_POSFROMCHAR: {
      POINT p = PosOf(utf8::Offset(text_, std::size_t(wp)));
      return MAKELPARAM(p.x, p.y);
    }
    case EM_LINEINDEX: {
      TextLayout& layout = Layout();
      std::size_t line = int(wp) < 0 ? layout.LineOf(ToShown(caret_)) : std::size_t(wp);
      if (line >= layout.LineCount()) return -1;
      return LRESULT(utf8::Length(text_.substr(0, FromShown(layout.LineAt(line).begin))));
    }
    default: return Control::OnMessage(msg, wp, lp);
  }
}

// --- painting ------------------------------------------------------------------------------

void Edit::Paint(HDC dc, const RECT& client) {
  COLORREF textColor = PaintBackground(dc, client, WM_CTLCOLOREDIT, FieldColor());
  if (!Enabled()) textColor = theme::kGrayText;
  theme::Frame(dc, client, Focused() ? theme::kAccent : theme::kBorder);
  TextLayout& layout = Layout();
  // May change the scroll offsets or rebuild the layout, so it runs before the line height and
  // positions are read; the reference above is to the member and follows a rebuild.
  KeepInRange();
  const RECT box = TextRect();
  const std::string mask = Masked() ? Shown() : std::string();
  const std::string& shown = Masked() ? mask : text_;
  const int lh = layout.LineHeight();
  const int y0 = MultiLine() ? box.top : box.top + (Height(box) - lh) / 2;
  const bool selection = Focused() && SelStart() != SelEnd();
  const std::size_t selStart = ToShown(SelStart()), selEnd = ToShown(SelEnd());
  int saved = SaveDC(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = MultiLine() ? top_ : 0; i < layout.LineCount(); ++i) {
    int y = y0 + int(i - (MultiLine() ? top_ : 0)) * lh;
    if (y >= box.bottom) break;
    const TextLayout::Line& line = layout.LineAt(i);
    int x0 = LineLeft(box, line.width, scrollX_, Style());
    const char* run = shown.data() + line.begin;
    int runLength = int(line.end - line.begin);
    SetTextColor(dc, textColor);
    TextOut(dc, x0, y, run, runLength);
    std::size_t a = std::max(selStart, line.begin), b = std::min(selEnd, line.end);
    // True when the selection runs on over this line's break. An empty line has no selected
    // characters, yet it still gets a block a third of the line height wide.
    bool breakSelected = selEnd > line.end && line.next > line.end && selStart <= line.end;
    if (selection && (a < b || breakSelected)) {
      // The selected part on the accent, the line break as a narrow block after it.
      RECT sel{x0 + layout.XOf(i, a), y, x0 + layout.XOf(i, std::max(a, b)) + (breakSelected ? lh / 3 : 0), y + lh};
      theme::Fill(dc, sel, theme::kAccent);
      int s2 = SaveDC(dc);
      IntersectClipRect(dc, sel.left, sel.top, sel.right, sel.bottom);
      SetTextColor(dc, theme::kAccentText);
      // Draws the whole run again under the clip rather than the selected part, so the letters
      // keep the positions they had in the first drawing.
      TextOut(dc, x0, y, run, runLength);
      RestoreDC(dc, s2);
    }
  }
  RestoreDC(dc, saved);
}

}  // namespace ctl
