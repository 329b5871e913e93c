// Printing a still picture on one page through the imaging libraries, bound by name for the
// job: turned to the paper's orientation, cut to the paper's shape about its centre, drawn
// over the whole printable area.
#pragma once

#include <string>

#include "include/ik6.h"

namespace libactions {

struct PrintPlan {
  bool print = false;  // false: a picture or paper without size, nothing to print
  bool turn = false;   // a quarter turn first
  int width = 0, height = 0;  // the picture's, after the turn
  IKRect cut{0, 0, 0, 0};     // the part printed, inside the picture
};
// The plan for a w x h picture on a printable area of paperWidth x paperHeight.
PrintPlan PlanPrint(int w, int h, int paperWidth, int paperHeight);

// Prints the picture at `path` (a system path); false when nothing was printed: a library
// or entry point missing, the picture unreadable, the printer refused, no paper size.
bool PrintImage(const std::string& path, HWND owner);

}  // namespace libactions
