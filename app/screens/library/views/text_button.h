// A skin button with a caption drawn over its face, in one of three colours: normal,
// checked, and focused or hovered. The library's genre and category buttons.
#pragma once

#include <optional>
#include <string>

#include "app/common/kit/buttons/scaled_button.h"

class CTextButton : public CScaledButton {
 public:
  CTextButton();
  // The face scaled to the button: on small screens the genre buttons are narrower than
  // their images, which would otherwise be cut at the right.
  BOOL m_FitFace = FALSE;
  // The colours and, when given, the caption; repaints.
  void SetTextAndColours(COLORREF normal, COLORREF checked, COLORREF hover,
                         const std::optional<std::string>& text = std::nullopt);
  // Checked state, repainted.
  void SetCheck(BOOL checked);
  COLORREF TextColourNow(UINT itemState) const;

  void DrawItem(DRAWITEMSTRUCT* dis) override;

 private:
  COLORREF m_Normal = RGB(0, 0, 0), m_Checked = RGB(0, 0, 0), m_Hover = RGB(0, 0, 0);
  CFont m_Font;
};
