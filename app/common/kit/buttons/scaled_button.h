// A skin button whose face is scaled to the whole button (mode 0 the first set, otherwise
// the second), smoothly.
#pragma once

#include "app/common/kit/buttons/bbutton_ex.h"

class CScaledButton : public CBButtonEx2 {
 public:
  void DrawItem(DRAWITEMSTRUCT* dis) override;
};
