// The look every standard control shares: plain flat faces, dark text, one accent colour,
// and the Japanese dialog font. Skinned windows draw themselves and ignore this.
#pragma once

#include <string_view>

#include "platform/gfx/dc.h"

namespace ctl::theme {

constexpr COLORREF kFace = RGB(232, 232, 228);  // dialog and button faces
constexpr COLORREF kFacePressed = RGB(200, 204, 210);
constexpr COLORREF kField = RGB(255, 255, 255);  // edits, lists
constexpr COLORREF kBorder = RGB(128, 128, 128);
constexpr COLORREF kText = RGB(20, 20, 20);
constexpr COLORREF kGrayText = RGB(150, 150, 150);
constexpr COLORREF kAccent = RGB(0, 84, 166);  // selection, focus, progress
constexpr COLORREF kAccentText = RGB(255, 255, 255);
constexpr COLORREF kHeader = RGB(214, 218, 224);

// "ＭＳ Ｐゴシック" 9 points: what the dialog templates are laid out for (IPA P Gothic here).
HFONT DialogFont();
// One stock brush per colour, made on first use and kept for the process.
HBRUSH BrushOf(COLORREF c);

void Fill(HDC dc, const RECT& r, COLORREF c);
void Frame(HDC dc, const RECT& r, COLORREF c, int width = 1);
// A button face: flat fill with a frame; `pressed` darkens it, `isDefault` thickens the frame.
void ButtonFace(HDC dc, const RECT& r, bool pressed, bool isDefault, bool enabled);
// Text in the dialog font, single line unless `format` says otherwise.
void Text(HDC dc, std::string_view text, RECT r, UINT format, COLORREF color, HFONT font = nullptr);
// The same with "&" marking a mnemonic (underlined; "&&" draws one "&"), as menus show text.
void PrefixedText(HDC dc, std::string_view text, RECT r, UINT format, COLORREF color, HFONT font = nullptr);
void CheckBox(HDC dc, const RECT& box, bool checked, bool enabled);
void RadioMark(HDC dc, const RECT& box, bool checked, bool enabled);
// A small filled triangle pointing up (dir 0), down (1), left (2) or right (3).
void Arrow(HDC dc, const RECT& r, int dir, COLORREF c);
void FocusFrame(HDC dc, const RECT& r);

}  // namespace ctl::theme
