// A splitter whose bars cannot be dragged: the program sets every size. Bars and borders are
// painted in one colour (the design's background), so the panes seem to lie on it.
#pragma once

#include <vector>

#include "platform/framework/doc_view.h"

class CFixedSplitterWnd : public CSplitterWnd {
 public:
  // Bar size, border share, gap and border (each for both directions); a negative value
  // leaves that metric as it is.
  void SetMetrics(int bar, int share, int gap, int border);
  int Gap() const { return gap_; }
  int Border() const { return border_; }
  // The size a row or column takes; the last one of each takes what is left.
  void SetRowSize(int row, int size);
  void SetColumnSize(int col, int size);
  // Where the pane of (row, col) lies in the client area.
  RECT CellRect(int row, int col) const;
  void RecalcLayout() override;
  // Bars filled with the bar colour, borders as four strips of it; nothing without a DC.
  void OnDrawSplitter(CDC* dc, ESplitType type, const RECT& r) override;

  COLORREF m_BarColour = 0;

  // Sizes along `total`: `border` at both ends, `gap` between cells, each cell its size
  // (clamped to what is left) and the last one the rest.
  static std::vector<int> Sizes(const std::vector<int>& wanted, int total, int gap, int border);

 protected:
  void OnPaint() override;

 private:
  int bar_ = 0, share_ = 0, gap_ = 0, border_ = 0;
  std::vector<int> rows_, cols_;
};
