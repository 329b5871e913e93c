// How the programme grid tells the views beside it where it has scrolled to: an update with
// hint 1 carries the horizontal position, hint 0 the vertical one. Hint 2 (no object) comes
// from the document before it clears its programme table: a view lets go of everything it
// points to in it.
#pragma once

#include "platform/framework/object.h"

namespace guideview {

inline constexpr long kHintVertical = 0;
inline constexpr long kHintHorizontal = 1;
inline constexpr long kHintTableCleared = 2;

struct ScrollHint : CObject {
  explicit ScrollHint(int p) : position(p) {}
  int position;
};

}  // namespace guideview
