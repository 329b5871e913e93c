// Push buttons (plain, default, owner-drawn), check boxes, radio buttons and group boxes.
#pragma once

#include "platform/controls/control.h"

namespace ctl {

class Button : public Control {
 public:
  int GetCheck() const { return check_; }
  void SetCheck(int state);
  DWORD Type() const { return Style() & BS_TYPEMASK; }
  // Makes it the dialog's default push button or a plain one.
  void SetDefault(bool isDefault);
  bool IsDefault() const { return Type() == BS_DEFPUSHBUTTON; }
  bool IsPushed() const { return pressed_; }
  // What a click does: auto check boxes toggle, auto radio buttons take the check from
  // the rest of their group; then BN_CLICKED.
  void Click();

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return Type() != BS_GROUPBOX; }
  LRESULT DialogCode() const override;

 private:
  bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
  int check_ = BST_UNCHECKED;
  bool pressed_ = false;   // the mouse or space bar holds it down
  bool tracking_ = false;  // the mouse went down on it
};

}  // namespace ctl
