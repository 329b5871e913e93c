// A stretch button with a channel's number and name written on it in the kit's bold font, in
// the skin's EPG text colour (grey while disabled).
#pragma once

#include <string>

#include "app/common/kit/buttons/stretch_button.h"

class CChannelButton : public CStretchButton {
 public:
  static constexpr COLORREF kDisabledText = 0xA5A5A5;
  static constexpr int kNumberLeft = 16;
  static constexpr int kNameLeft = 48;
  static constexpr int kNameRightMargin = 2;

  // Reads the text colours (the third and fourth EPG colours of the bound design).
  CChannelButton();
  // The button window, without text.
  virtual BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
  void DrawItem(DRAWITEMSTRUCT* dis) override;

  std::string m_NumberText;
  std::string m_NameText;

 private:
  CFont font_;
  COLORREF textColor_ = 0;
  COLORREF secondColor_ = 0;
};
