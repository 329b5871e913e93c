// The header of the report lists, painted in the design's list colours with sort bars: an
// orange bar along the top of a column sorted up, along the bottom of one sorted down.
#pragma once

#include <string>

#include "platform/framework/common_controls.h"

class CReportHeaderCtrl : public CHeaderCtrl {
 public:
  // The second, third and fourth list colours of the design.
  CReportHeaderCtrl();
  void SetColors(COLORREF background, COLORREF text, COLORREF lines);

  COLORREF m_Background = RGB(214, 218, 224);
  COLORREF m_TextColor = RGB(0, 0, 0);
  COLORREF m_LineColor = RGB(128, 128, 128);

  static constexpr COLORREF kSortBarColor = 0x37AFFF;

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }  // the paint covers everything
};

namespace kit {
// The text rule of the rows and the header: one line, vertically centred, an ellipsis when
// cut, a left margin of 2 pixels; right-aligned text keeps 6 pixels from the right edge.
void DrawCellText(HDC dc, const std::string& text, RECT r, int format);
}  // namespace kit
