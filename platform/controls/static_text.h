// Static text (left, centred, right, vertically centred) and icon statics (SS_ICON, the
// icon set with STM_SETICON and drawn at its own size, centred with SS_CENTERIMAGE).
#pragma once

#include "platform/controls/control.h"
#include "platform/controls/icon.h"

constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;

namespace ctl {

// The pictures of the system icons (LoadIcon(nullptr, IDI_...) draws them once).
enum class SystemIcon { None, Error, Question, Warning, Information, Application };
void DrawSystemIcon(HDC dc, const RECT& r, SystemIcon icon);

class Static : public Control {
 public:
  // Answers the previous icon; the static does not own it.
  HICON SetIcon(HICON icon);
  HICON Icon() const { return icon_; }
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint(HDC dc, const RECT& client) override;
  bool TakesFocusOnClick() const override { return false; }
  LRESULT DialogCode() const override { return DLGC_STATIC; }

 private:
  HICON icon_ = nullptr;
};

}  // namespace ctl
