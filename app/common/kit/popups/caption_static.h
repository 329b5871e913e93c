// A static caption in a bold 12-pixel font with a coloured strip on the right and a line
// under the text, in the guide's design colours (the hour column of the programme guide).
#pragma once

#include <string>

#include "platform/framework/basic_controls.h"

class CCaptionStatic : public CStatic {
 public:
  static constexpr UINT kFaceNameString = 2012;

  // The font and the colours are taken now, from the design bound at this moment.
  CCaptionStatic();
  BOOL Create(const std::string& text, const RECT& r, CWnd* parent, UINT id);

 protected:
  void OnPaint() override;

 private:
  CFont m_Font;
  COLORREF m_StripColor = RGB(128, 128, 128);  // the design's EPG colour 4
  COLORREF m_TextColor = RGB(0, 0, 0);         // colour 3: text and the line under it
  COLORREF m_BackColor = RGB(255, 255, 255);   // colour 5
};
