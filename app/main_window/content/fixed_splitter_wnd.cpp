/*
 * Places a grid of panes by sizes the program sets and paints the space around them in one colour.
 * The setters store the wanted sizes; the panes follow when RecalcLayout moves each one to its
 * CellRect, which rests on the arithmetic in Sizes. A caller therefore sets the metrics and sizes
 * first and recalculates after.
 */
#include "app/main_window/content/fixed_splitter_wnd.h"

#include <algorithm>

void CFixedSplitterWnd::SetMetrics(int bar, int share, int gap, int border) {
  if (bar >= 0) bar_ = bar;
  if (share >= 0) share_ = share;
  // The base class's own splitter widths follow the gap, so both keep the same distance between
  // cells.
  if (gap >= 0) gap_ = m_cxSplitter = m_cySplitter = gap;
  if (border >= 0) border_ = border;
}

void CFixedSplitterWnd::SetRowSize(int row, int size) {
  if (row < 0 || row >= GetRowCount()) return;
  // Sizes set earlier survive the resize; a row that was never given one counts as 0.
  rows_.resize(std::size_t(GetRowCount()), 0);
  rows_[std::size_t(row)] = size;
  SetRowInfo(row, size, 0);
}

void CFixedSplitterWnd::SetColumnSize(int col, int size) {
  if (col < 0 || col >= GetColumnCount()) return;
  cols_.resize(std::size_t(GetColumnCount()), 0);
  cols_[std::size_t(col)] = size;
  SetColumnInfo(col, size, 0);
}

std::vector<int> CFixedSplitterWnd::Sizes(const std::vector<int>& wanted, int total, int gap, int border) {
  std::vector<int> sizes(wanted.size(), 0);
  if (wanted.empty()) return sizes;
  // Worked through: total 300, border 2, gap 2 and two cells leave 300 - 4 - 2 = 294; a first cell
  // wanting 100 gets it and the last gets 194. The floor of 0 keeps the clamp below valid in a
  // very small window.
  int left = std::max(0, total - 2 * border - gap * (int(wanted.size()) - 1));
  for (std::size_t i = 0; i + 1 < wanted.size(); ++i) {
    // A cell wanting more than is left takes it all, and the ones after it get 0.
    sizes[i] = std::clamp(wanted[i], 0, left);
    left -= sizes[i];
  }
  sizes.back() = left;
  return sizes;
}

RECT CFixedSplitterWnd::CellRect(int row, int col) const {
  CRect client;
  GetClientRect(&client);
  // Copies are padded to the present counts, because no size may have been set yet and Sizes
  // returns one entry per entry it is given.
  std::vector<int> rows = rows_, cols = cols_;
  rows.resize(std::size_t(GetRowCount()), 0);
  cols.resize(std::size_t(GetColumnCount()), 0);
  const std::vector<int> heights = Sizes(rows, client.Height(), gap_, border_);
  const std::vector<int> widths = Sizes(cols, client.Width(), gap_, border_);
  int x = border_, y = border_;
  for (int c = 0; c < col; ++c) x += widths[std::size_t(c)] + gap_;
  for (int r = 0; r < row; ++r) y += heights[std::size_t(r)] + gap_;
  return RECT{x, y, x + widths[std::size_t(col)], y + heights[std::size_t(row)]};
}

void CFixedSplitterWnd::RecalcLayout() {
  if (!m_hWnd || GetRowCount() == 0) return;
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c)
      if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(r, c))) {
        const RECT cell = CellRect(r, c);
        ::MoveWindow(pane, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, TRUE);
      }
  Invalidate();
}

void CFixedSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const RECT& r) {
  if (!dc) return;
  if (type == splitBar) {
    dc->FillSolidRect(r, m_BarColour);
    return;
  }
  const int b = border_;
  dc->FillSolidRect(CRect(r.left, r.top, r.left + b, r.bottom), m_BarColour);
  dc->FillSolidRect(CRect(r.right - b, r.top, r.right, r.bottom), m_BarColour);
  dc->FillSolidRect(CRect(r.left, r.top, r.right, r.top + b), m_BarColour);
  dc->FillSolidRect(CRect(r.left, r.bottom - b, r.right, r.bottom), m_BarColour);
}

void CFixedSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // What the panes leave uncovered is bar; the border runs round the edge.
  OnDrawSplitter(&dc, splitBar, client);
  if (border_ > 0) OnDrawSplitter(&dc, splitBorder, client);
}
