/*
 * Draws one programme of the table as a child window and turns mouse and focus events into a
 * selection message to its parent. Fonts, colours and the detail mark come from a CellStyle that
 * the cell only points to, so the style must outlive it. A press starts a drag that scrolls the
 * table through the host; the release decides whether it was a click. The drag origin (-1, -1)
 * means that no button is held.
 */
#include "app/screens/guide/views/program_cell.h"

#include "app/screens/guide/measure/gfx_text_measurer.h"
#include "app/screens/guide/views/guide_skin.h"

namespace guideview {

namespace {
constexpr DWORD kStaticNotify = 0x100;  // SS_NOTIFY: the static reports clicks
constexpr int kMinuteFontHeight = 12;
constexpr int kDetailMarkSize = 16;
}  // namespace

COLORREF CellBackground(int displayAttrib, const guide::CEpgProgram& p, bool selected, COLORREF skinCell) {
  if (selected) return kSelectedColour;
  switch (displayAttrib & 3) {
    case 0: {
      struct Genre {
        char letter;
        int bit;
        COLORREF colour;
      };
      static constexpr Genre kGenres[] = {{'B', 0x80, kHighlightColour},
                                          {'C', 0x40, RGB(192, 242, 192)},
                                          {'D', 0x20, RGB(192, 192, 242)},
                                          {'F', 0x10, RGB(242, 222, 192)},
                                          {'J', 0x08, RGB(192, 242, 242)}};
      // The high byte of the genre code is its letter: 0x4231 gives 'B', whose bit is 0x80. With
      // attribute 248 (0xF8) the low two bits choose this case and all five genre bits are on, so
      // the cell is highlighted; with the bit off it turns neutral. Letters outside the table take
      // the skin's colour.
      const char letter = static_cast<char>(p.genre >> 8);
      for (const Genre& g : kGenres)
        if (g.letter == letter) return (displayAttrib & g.bit) ? g.colour : kNeutralColour;
      return skinCell;
    }
    case 1: return (p.marks & 0x0008) ? kHighlightColour : kNeutralColour;
    case 2: return p.hit ? kHighlightColour : kNeutralColour;
    default: return kNeutralColour;
  }
}

void CellStyle::Load(int textHeight, int attrib) {
  // The old handles are released before new ones are attached, so Load can run again after a
  // change of size or skin.
  titleFont.DeleteObject();
  minuteFont.DeleteObject();
  titleFont.Attach(guide::CreateProgramCellFont(textHeight));
  minuteFont.Attach(guide::CreateProgramCellFont(kMinuteFontHeight));
  const EpgColours c = GetEpgColours();
  cellColour = c.c[0];
  frameColour = c.c[1];
  detailMark.DeleteObject();
  LoadSkinBitmap(detailMark, "SUPPLEME");
  displayAttrib = attrib;
}

CProgramCell::CProgramCell(guide::CEpgProgram* program, const CellStyle* style, CProgramCellHost* host)
    : m_pProgram(program), style_(style), host_(host) {
  MapMessage(WM_IME_SETCONTEXT, &CProgramCell::OnImeSetContext);
}

BOOL CProgramCell::Create(const std::string& title, const RECT& r, CWnd* parent, UINT id) {
  return CStatic::Create(title, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kStaticNotify, r, parent, id);
}

LRESULT CProgramCell::SetSelected(int selected, int minute) {
  m_Selected = selected;
  // Only an all-day programme takes over the minute, and -1 leaves it unchanged.
  if (m_pProgram && m_pProgram->allDay && minute != -1) m_StartMinute = static_cast<unsigned>(minute);
  // The state is stored even without a window, ready for the first paint.
  if (m_hWnd == nullptr) return 0;
  Invalidate(TRUE);
  // Only the value 1 takes the focus, and the window that had it is answered. Gaining the focus
  // sends the parent a select message through OnSetFocus.
  if (selected == 1) {
    CWnd* old = SetFocus();
    return reinterpret_cast<LRESULT>(old ? old->m_hWnd : nullptr);
  }
  return TRUE;
}

void CProgramCell::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  const COLORREF cell = style_ ? style_->cellColour : RGB(255, 255, 255);
  const int attrib = style_ ? style_->displayAttrib : 248;
  dc.FillSolidRect(r, m_pProgram ? CellBackground(attrib, *m_pProgram, m_Selected != 0, cell) : cell);

  // The frame runs along the client rectangle less one pixel at the right and bottom; the
  // text lies inside it, so the title gets the width the layout measured it at.
  r = CRect(r.left, r.top, r.right - 1, r.bottom - 1);
  {
    CPen frame(PS_SOLID, 1, style_ ? style_->frameColour : RGB(128, 128, 128));
    CSelectGuard usePen(dc, frame);
    dc.MoveTo(r.left, r.bottom);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.LineTo(r.right, r.bottom);
    // LineTo leaves out its end point; here that corner was already drawn by the first line.
    dc.LineTo(r.left, r.bottom);
  }
  r.DeflateRect(1, 1);
  if (m_Selected) {
    CPen mark(PS_SOLID, 2, kSelectionFrameColour);
    CSelectGuard usePen(dc, mark);
    const CRect f(r.left + 1, r.top + 1, r.right, r.bottom);
    dc.MoveTo(f.left, f.bottom);
    dc.LineTo(f.left, f.top);
    dc.LineTo(f.right, f.top);
    dc.LineTo(f.right, f.bottom);
    dc.LineTo(f.left, f.bottom);
  }
  r.DeflateRect(2, 2);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const bool allDay = m_pProgram && m_pProgram->allDay;
  HFONT title = style_ ? static_cast<HFONT>(style_->titleFont) : nullptr;
  if (allDay) {
    r.left += 1;
  } else {
    // The minute text takes the left 20 pixels and the title starts beside it. All-day programmes
    // have no minute text and use nearly the full width.
    CSelectGuard useMinute(dc, style_ ? static_cast<HFONT>(style_->minuteFont) : nullptr);
    CRect m = r;
    m.left += 2;
    dc.DrawText(m_MinuteText, &m, DT_NOPREFIX);
    r.left += 20;
  }
  r.top += 1;
  {
    CSelectGuard useTitle(dc, title);
    dc.DrawText(GetWindowText(), &r, DT_WORDBREAK | DT_NOPREFIX);
  }
  if (m_pProgram && !m_pProgram->detail.empty() && style_ && style_->detailMark.GetSafeHandle()) {
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CSelectGuard useMark(mem, style_->detailMark);
    CRect c;
    GetClientRect(&c);
    // The mark sits at the bottom left, 2 pixels from both edges: in a cell 60 high it covers rows
    // 42 to 57.
    dc.BitBlt(2, c.bottom - 18, kDetailMarkSize, kDetailMarkSize, &mem, 0, 0, SRCCOPY);
  }
}

void CProgramCell::NotifySelect() {
  if (CWnd* parent = GetParent())
    ::SendMessage(parent->m_hWnd, kCellSelectMessage, static_cast<WPARAM>(m_NotifyValue),
                  reinterpret_cast<LPARAM>(this));
}

void CProgramCell::OnLButtonDown(UINT, CPoint p) {
  // With the mouse captured, moves and the release reach this cell even outside its rectangle.
  m_DragOrigin = p;
  ::SetCapture(m_hWnd);
}

void CProgramCell::OnMouseMove(UINT, CPoint p) {
  if (m_DragOrigin.x == -1 && m_DragOrigin.y == -1) return;
  // The offset is the press point less the current point: pressing at x = 50 and moving to 30 asks
  // for +20.
  if (host_) host_->ScrollTableBy(m_DragOrigin.x - p.x, m_DragOrigin.y - p.y);
}

void CProgramCell::OnLButtonUp(UINT, CPoint p) {
  if (m_DragOrigin.x == -1 && m_DragOrigin.y == -1) return;
  ::ReleaseCapture();
  const bool click = IsClick(m_DragOrigin.x, p.x);
  // Cleared before the parent is told, so its handler finds no drag in progress.
  m_DragOrigin = {-1, -1};
  if (click) NotifySelect();
}

void CProgramCell::OnLButtonDblClk(UINT, CPoint) {
  // Selecting comes first, because the reservation acts on whatever is selected.
  NotifySelect();
  if (host_) host_->ReserveSelected();
}

void CProgramCell::OnSetFocus(CWnd*) { NotifySelect(); }

// The zero replaces wParam, so the default handling treats the input context as inactive for this
// window.
LRESULT CProgramCell::OnImeSetContext(WPARAM, LPARAM lp) { return DefWindowProc(WM_IME_SETCONTEXT, 0, lp); }

}  // namespace guideview
