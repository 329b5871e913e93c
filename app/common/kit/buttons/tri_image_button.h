// A skin button with a third image set: mode 0 the first set, 1 the second, any other the third.
#pragma once

#include "app/common/kit/buttons/bbutton_ex.h"

class CTriImageButton : public CBButtonEx2 {
 public:
  // A missing up image is the second set's up image, then the first's; the others missing
  // are the third up image. TRUE only when all four were found.
  BOOL SetImages3(const char* up, const char* down, const char* focus, const char* disabled);

 protected:
  int ActiveSet() const override { return m_Mode == 0 ? 0 : m_Mode == 1 ? 1 : 2; }
};
