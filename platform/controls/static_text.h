// Static text (left, centred, right, vertically centred) and icon statics.
#pragma once

#include "platform/controls/control.h"

namespace ctl {

// The system icons a static (or a message box) shows.
enum class SystemIcon { None, Error, Question, Warning, Information };
void DrawSystemIcon(HDC dc, const RECT& r, SystemIcon icon);

class Static : public Control {
 public:
  void SetIcon(SystemIcon icon);
  SystemIcon Icon() const { return icon_; }

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }
  LRESULT DialogCode() const override { return DLGC_STATIC; }

 private:
  SystemIcon icon_ = SystemIcon::None;
};

}  // namespace ctl
