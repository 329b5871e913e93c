/*
 * Builds a channel's tile picture once and hands out the same bitmap until a new still deletes it.
 * Image() answers from that cache or creates the bitmap and has BuildImage paint three parts, each
 * one unit wide, from left to right. DrawCaption comes last because it samples the caption
 * background already painted to mix its shadow colour. The cached bitmap is returned whatever skin
 * is passed, so a skin counts only at the first build after a still.
 */
#include "app/screens/video/strip/channel_tile.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/screens/video/strip/strip_logic.h"
#include "platform/framework/wnd.h"
#include "platform/gfx/dc.h"

namespace {

// Draws a bitmap stretched into (x, y, w, h).
void Stretch(HDC dc, HBITMAP bitmap, int x, int y, int w, int h) {
  const SIZE s = SkinSize(bitmap);
  if (s.cx <= 0 || s.cy <= 0 || w <= 0 || h <= 0) return;
  CDC target(dc), mem;
  mem.CreateCompatibleDC(&target);
  CSelectGuard use(mem, bitmap);
  ::StretchBlt(dc, x, y, w, h, mem, 0, 0, s.cx, s.cy, SRCCOPY);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  CPen pen(PS_SOLID, 1, c);
  CSelectGuard use(dc, pen);
  ::MoveToEx(dc, x0, y0, nullptr);
  ::LineTo(dc, x1, y1);
}

}  // namespace

HBITMAP CChannelTile::Image(HDC like, const FenSkinSet& skin) {
  if (HasImage()) return m_Image;
  if (skin.unit <= 0 || skin.tileHeight <= 0) return nullptr;
  // Made from `like`, not from the memory DC: a fresh memory DC holds a monochrome bitmap, and one
  // compatible with it would lose the colours.
  if (!m_Image.CreateCompatibleBitmap(like, 3 * skin.unit, skin.tileHeight)) return nullptr;
  CDC target(like), mem;
  mem.CreateCompatibleDC(&target);
  CSelectGuard use(mem, m_Image);
  BuildImage(mem, skin);
  return m_Image;
}

void CChannelTile::BuildImage(HDC dc, const FenSkinSet& skin) const {
  const int u = skin.unit, h = skin.tileHeight;
  // The left part: the fill colour inside border lines on the left, bottom and right, and
  // the left bitmap at its own width.
  const RECT left{0, 0, u, h};
  ::FillRect(dc, &left, CBrush(SkinPixel(skin.fill, 1, 1, RGB(0, 0, 0))));
  const COLORREF border = SkinPixel(skin.caption, 0, 0, RGB(0, 0, 0));
  // LineTo leaves out its end point, so ending at h still paints the last row, h - 1.
  Line(dc, 0, 0, 0, h, border);
  Line(dc, 0, h - 1, u, h - 1, border);
  Line(dc, u - 1, 0, u - 1, h, border);
  Stretch(dc, skin.left, 1, 1, SkinSize(skin.left).cx, h - 2);
  // The picture part.
  if (HasStill()) {
    const RECT part{u, 0, 2 * u, h};
    ::FillRect(dc, &part, CBrush(RGB(0, 0, 0)));
    ::FrameRect(dc, &part, CBrush(SkinPixel(skin.noPicture, 0, 0, RGB(0, 0, 0))));
    // One pixel in on each side, so the frame just drawn stays visible around the still.
    Draw(dc, u + 1, 1, u - 2, h - 2);
  } else {
    Stretch(dc, skin.noPicture, u, 0, u, h);
  }
  // The caption part.
  const SIZE cs = SkinSize(skin.caption);
  Stretch(dc, skin.caption, 2 * u, 0, cs.cx, cs.cy);
  DrawCaption(dc, RECT{2 * u, 0, 3 * u, h}, skin);
}

void CChannelTile::DrawCaption(HDC dc, const RECT& part, const FenSkinSet& skin) const {
  const std::string number = std::to_string(m_Number) + " ch";
  const std::string& name = m_Name;  // the layer draws UTF-8
  constexpr UINT kFormat = DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  HGDIOBJ oldFont = skin.font ? ::SelectObject(dc, skin.font) : nullptr;
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  RECT first = part, second = part;
  ::DrawText(dc, number.c_str(), int(number.size()), &first, kFormat | DT_CALCRECT);
  ::DrawText(dc, name.c_str(), int(name.size()), &second, kFormat | DT_CALCRECT);
  const int h1 = first.bottom - first.top, h2 = second.bottom - second.top, height = part.bottom - part.top;
  // Centres both texts as one block. With a height of 96, h1 16 and h2 32, the number starts 24
  // below the top and the name at 40. Texts too tall together start at the top, and the name gets
  // what is left.
  const int top = h1 + h2 < height ? part.top + (height - h1 - h2) / 2 : part.top;
  first = RECT{part.left, top, part.right, std::min<LONG>(top + h1, part.bottom)};
  second = RECT{part.left, first.bottom, part.right, part.bottom};
  const COLORREF shadow = strip::BlendShadowColor(skin.textColour, ::GetPixel(dc, part.left + 1, part.top + 1));
  const COLORREF oldColour = ::SetTextColor(dc, shadow);
  // Shadow first, then the text one pixel to its right, so the text covers the overlap.
  for (const auto& [text, r] : {std::pair{&number, first}, std::pair{&name, second}}) {
    RECT at = r;
    at.left -= 1, at.right -= 1;
    ::SetTextColor(dc, shadow);
    ::DrawText(dc, text->c_str(), int(text->size()), &at, kFormat);
    at = r;
    ::SetTextColor(dc, skin.textColour);
    ::DrawText(dc, text->c_str(), int(text->size()), &at, kFormat);
  }
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
  if (oldFont) ::SelectObject(dc, oldFont);
}
