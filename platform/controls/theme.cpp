/*
 * Draws the shared parts of the controls: fills, frames, text, check and radio marks, arrows.
 * Colours become brushes through BrushOf, whose cache owns them, so callers must not delete what
 * it returns. Both text functions go through DrawIn, and the drawing functions that select objects
 * into the DC put the earlier ones back before returning.
 */
#include "platform/controls/theme.h"

#include <map>
#include <mutex>

#include "platform/controls/geometry.h"

namespace ctl::theme {

// The negative height asks for a character height of 12 pixels, which is 9 points at 96 dpi. The
// font is made on the first call and shared, so callers must not delete it.
HFONT DialogFont() {
  static HFONT font =
      CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "ＭＳ Ｐゴシック");
  return font;
}

HBRUSH BrushOf(COLORREF c) {
  static std::mutex mu;
  // Kept for the life of the process (never destroyed, so never freed twice at exit).
  static auto* brushes = new std::map<COLORREF, HBRUSH>;
  std::lock_guard lock(mu);
  // A new colour starts as a null entry and is filled in below, under the lock, so two threads
  // cannot both create its brush.
  HBRUSH& b = (*brushes)[c];
  if (!b) b = CreateSolidBrush(c);
  return b;
}

void Fill(HDC dc, const RECT& r, COLORREF c) { FillRect(dc, &r, BrushOf(c)); }

// Frames grow inwards, one ring per pixel of width, and stop once the rectangle is used up, so a
// thick frame never leaves r.
void Frame(HDC dc, const RECT& r, COLORREF c, int width) {
  RECT f = r;
  for (int i = 0; i < width && !IsEmpty(f); ++i) {
    FrameRect(dc, &f, BrushOf(c));
    f = Inflated(f, -1, -1);
  }
}

void ButtonFace(HDC dc, const RECT& r, bool pressed, bool isDefault, bool enabled) {
  Fill(dc, r, pressed ? kFacePressed : RGB(244, 244, 242));
  // A disabled default button keeps its 2-pixel frame but loses the accent colour.
  Frame(dc, r, enabled && isDefault ? kAccent : kBorder, isDefault ? 2 : 1);
}

namespace {
// Passes the length explicitly, because a string_view need not end in a null. SaveDC and RestoreDC
// undo the font, background mode and text colour together.
void DrawIn(HDC dc, std::string_view text, RECT r, UINT format, COLORREF color, HFONT font) {
  int saved = SaveDC(dc);
  SelectObject(dc, font ? font : DialogFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  DrawText(dc, text.data(), int(text.size()), &r, format);
  RestoreDC(dc, saved);
}
}  // namespace

void Text(HDC dc, std::string_view text, RECT r, UINT format, COLORREF color, HFONT font) {
  DrawIn(dc, text, r, format | DT_NOPREFIX, color, font);
}

void PrefixedText(HDC dc, std::string_view text, RECT r, UINT format, COLORREF color, HFONT font) {
  DrawIn(dc, text, r, format & ~DT_NOPREFIX, color, font);
}

void CheckBox(HDC dc, const RECT& box, bool checked, bool enabled) {
  Fill(dc, box, enabled ? kField : kFace);
  Frame(dc, box, enabled ? kBorder : kGrayText);
  if (!checked) return;
  // A tick of two strokes, drawn with a 2-pixel pen.
  HPEN pen = CreatePen(PS_SOLID, 2, enabled ? kAccent : kGrayText);
  HGDIOBJ old = SelectObject(dc, pen);
  int w = Width(box), h = Height(box);
  // The strokes scale with the box: at 13 by 13 they run from (2, 6) through (5, 8) to (10, 3).
  MoveToEx(dc, box.left + w / 5, box.top + h / 2, nullptr);
  LineTo(dc, box.left + w * 2 / 5, box.top + h * 3 / 4 - 1);
  LineTo(dc, box.left + w * 4 / 5, box.top + h / 4);
  // The pen must leave the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void RadioMark(HDC dc, const RECT& box, bool checked, bool enabled) {
  HGDIOBJ oldBrush = SelectObject(dc, BrushOf(enabled ? kField : kFace));
  HPEN pen = CreatePen(PS_SOLID, 1, enabled ? kBorder : kGrayText);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
  if (checked) {
    RECT dot = Inflated(box, -Width(box) / 4, -Height(box) / 4);
    SelectObject(dc, BrushOf(enabled ? kAccent : kGrayText));
    // Without a pen the dot has no outline. It is inset by a quarter on each side, so a 12-pixel
    // box gets a 6-pixel dot.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, dot.left, dot.top, dot.right, dot.bottom);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
}

// Builds the triangle from one-pixel strips that widen by two away from the tip. In a 16 by 16
// rectangle size is 4 and the strips are 1, 3, 5 and 7 pixels long.
void Arrow(HDC dc, const RECT& r, int dir, COLORREF c) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int size = std::max(2, std::min(Width(r), Height(r)) / 4);
  HBRUSH b = BrushOf(c);
  for (int i = 0; i < size; ++i) {
    RECT line;
    switch (dir) {
      case 0: line = {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}; break;
      case 1: line = {cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}; break;
      case 2: line = {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}; break;
      default: line = {cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}; break;
    }
    FillRect(dc, &line, b);
  }
}

void FocusFrame(HDC dc, const RECT& r) { Frame(dc, r, kAccent, 1); }

}  // namespace ctl::theme
