/*
 * Draws one overview picture of a skin module: a title, the colours its exported getters return,
 * and its bitmaps with their names. DrawContactSheet loads the bitmaps first, then places them in
 * rows to learn the sheet's height, and only then creates the sheet and draws. The placements and
 * the loaded bitmaps are parallel lists, so their order must not change between those steps.
 */
#include "tools/skinview/contact_sheet.h"

#include <algorithm>

#include "include/tarvores.h"
#include "platform/framework/wnd.h"
#include "platform/resources/resources.h"

namespace {

constexpr int kMargin = 16, kGap = 12, kLabel = 14;
constexpr COLORREF kSheet = RGB(40, 40, 44), kInk = RGB(220, 220, 226), kDim = RGB(150, 150, 160);

struct Cell {
  std::string name;
  CBitmap bmp;
};

// A negative height asks for the character height in pixels, without internal leading. The guard
// is declared after the font and so ends first, which matters because a font must not be deleted
// while selected into a DC. Text too long for `r` ends in an ellipsis.
void Label(HDC dc, const std::string& text, RECT r, COLORREF color, int px, UINT format) {
  CFont f;
  f.CreateFont(-px, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  CSelectGuard use(dc, f);
  SetTextColor(dc, color);
  DrawText(dc, text.c_str(), -1, &r, format | DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS);
}

// The colour getters, each as a row of swatches.
int DrawColours(HDC dc, HMODULE module, int y) {
  auto bind = [&](const char* n) { return plat::GetProcAddress(module, n); };
  COLORREF c[5];
  // `count` is the number of colours and also selects the function type for the call below, so it
  // must match the export's real signature. Getters with equal counts share one type, as Video and
  // Content do.
  struct Row {
    const char* name;
    int count;
  };
  const Row rows[] = {{"Background", 2}, {"Video", 3}, {"List", 5},       {"Content", 3},
                      {"SubContent", 4}, {"EPG", 5},   {"FenViewText", 1}};
  int x = kMargin;
  for (const Row& row : rows) {
    // Reset for each getter, so a colour it leaves unset does not show the previous getter's
    // value.
    std::fill(std::begin(c), std::end(c), CLR_INVALID);
    std::string export_name = std::string("GetTarvoColorFor") + row.name;
    FARPROC f = bind(export_name.c_str());
    if (row.count == 2) reinterpret_cast<PFN_GetTarvoColorForBackground>(f)(nullptr, &c[0], &c[1]);
    if (row.count == 3) reinterpret_cast<PFN_GetTarvoColorForVideo>(f)(nullptr, &c[0], &c[1], &c[2]);
    if (row.count == 4) reinterpret_cast<PFN_GetTarvoColorForSubContent>(f)(nullptr, &c[0], &c[1], &c[2], &c[3]);
    if (row.count == 5) reinterpret_cast<PFN_GetTarvoColorForList>(f)(nullptr, &c[0], &c[1], &c[2], &c[3], &c[4]);
    if (row.count == 1) reinterpret_cast<PFN_GetTarvoColorForFenViewText>(f)(nullptr, &c[0]);
    Label(dc, row.name, RECT{x, y, x + 120, y + kLabel}, kDim, 11, DT_LEFT);
    for (int i = 0; i < row.count; ++i) {
      // Swatches are 18 pixels wide at steps of 22, which leaves gaps of 4.
      RECT r{x + i * 22, y + kLabel + 2, x + i * 22 + 18, y + kLabel + 20};
      FillRect(dc, &r, CBrush(c[i]));
      FrameRect(dc, &r, CBrush(kDim));
    }
    // Five swatches take 110 pixels, less than the label's 120, so each group moves on by 132
    // including the gap.
    x += std::max(120, row.count * 22) + kGap;
  }
  std::string singles =
      "MiniTV #" + std::to_string(reinterpret_cast<PFN_GetTarvoMiniTVColor>(bind("GetTarvoMiniTVColor"))(nullptr)) +
      "   ResourceColor " +
      std::to_string(reinterpret_cast<PFN_GetTarvoResourceColor>(bind("GetTarvoResourceColor"))(nullptr)) +
      "   FlatScroll " + std::to_string(reinterpret_cast<PFN_IsFlatScroll>(bind("IsFlatScroll"))(nullptr)) + "/" +
      std::to_string(reinterpret_cast<PFN_IsFlatScroll_EPG>(bind("IsFlatScroll_EPG"))(nullptr));
  Label(dc, singles, RECT{kMargin, y + kLabel + 24, 2000, y + 2 * kLabel + 26}, kDim, 11, DT_LEFT);
  return y + 2 * kLabel + 34;
}

}  // namespace

gfx::Canvas DrawContactSheet(HMODULE module, const std::string& title, const std::vector<std::string>& wanted,
                             int width) {
  auto load = reinterpret_cast<PFN_LoadTarvoResource>(plat::GetProcAddress(module, "LoadTarvoResource"));
  std::vector<std::string> names = wanted;
  // An empty `wanted` means every named bitmap in the resource tables.
  if (names.empty())
    for (const plat::res::Table* t : plat::res::Chain())
      for (std::size_t i = 0; i < t->bitmapCount; ++i)
        if (t->bitmaps[i].name) names.push_back(t->bitmaps[i].name);
  std::vector<Cell> cells;
  for (const std::string& n : names) {
    HBITMAP b = nullptr;
    // A name that does not load is left out without a message; the count in the title covers only
    // loaded bitmaps. Without the loader export the sheet has no cells.
    if (!load || !load(&b, n.c_str())) continue;
    cells.push_back({n, {}});
    cells.back().bmp.Attach(b);
  }
  // Flow layout: rows of cells, each as wide as its bitmap or its name.
  struct Placed {
    int x, y, w;
  };
  std::vector<Placed> at;
  // The bitmaps start at 150, below the colour block, which is drawn from 50 and ends at 112.
  int x = kMargin, y = 150, rowHeight = 0;
  for (const Cell& c : cells) {
    const gfx::Canvas& px = *gfx::CanvasOf(c.bmp);
    // Narrow bitmaps still get 64 pixels, so that some of the name fits beneath them.
    int w = std::max(px.width(), 64), h = px.height() + kLabel + 4;
    // Wraps when the cell would cross the right margin: at width 800, a cell of 100 at x 700 ends
    // at 800, past 784. The second test keeps a cell wider than the sheet from leaving an empty
    // row behind.
    if (x + w > width - kMargin && x > kMargin) x = kMargin, y += rowHeight + kGap, rowHeight = 0;
    at.push_back({x, y, w});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  const int height = y + rowHeight + kMargin;

  CBitmap sheet;
  sheet.Attach(CreateBitmap(width, height));
  {
    // The inner scope ends the selections and both DCs before the finished sheet is read.
    CDC dc, src;
    dc.CreateCompatibleDC(nullptr);
    src.CreateCompatibleDC(nullptr);
    CSelectGuard useSheet(dc, sheet);
    RECT all{0, 0, width, height};
    dc.FillRect(all, CBrush(kSheet));
    SetBkMode(dc, TRANSPARENT);
    Label(dc, title + "  (" + std::to_string(cells.size()) + " bitmaps)", RECT{kMargin, 10, width, 40}, kInk, 20,
          DT_LEFT);
    DrawColours(dc, module, 50);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const gfx::Canvas& px = *gfx::CanvasOf(cells[i].bmp);
      {
        // Selected for this one copy only, so the bitmap is free again before the next is
        // selected.
        CSelectGuard useCell(src, cells[i].bmp);
        dc.BitBlt(at[i].x, at[i].y, px.width(), px.height(), &src, 0, 0, SRCCOPY);
      }
      Label(dc, cells[i].name,
            RECT{at[i].x, at[i].y + px.height() + 2, at[i].x + at[i].w, at[i].y + px.height() + 2 + kLabel}, kDim, 10,
            DT_LEFT);
    }
  }
  // Returned by value, because `sheet` and its canvas end with this function.
  return *gfx::CanvasOf(sheet);
}
