// Skin bitmaps a window draws its pieces with (digits, end pieces), loaded once by name
// through the design's loader and owned here.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "include/tarvores.h"
#include "platform/framework/wnd.h"

namespace shell {

// Draws what lies behind a see-through piece of a bar: the bar's background for the
// rectangle `inBar` (the piece's place in the bar), into the piece's own DC.
using DrawBehind = std::function<void(CDC& dc, const RECT& inBar)>;

// Paints what lies behind the see-through window `w` into its DC.
void PaintBehind(CWnd& w, CDC& dc, const DrawBehind& draw);

class SkinPieces {
 public:
  // Loads every name; a missing bitmap is left out (nothing is drawn for it).
  void Load(PFN_LoadTarvoResource loader, std::initializer_list<std::string> names);
  void Clear() { bitmaps_.clear(); }
  // Draws the piece at (x, y) at its own size; answers its width (0 when it is missing).
  int Draw(CDC& dc, const std::string& name, int x, int y) const;
  SIZE SizeOf(const std::string& name) const;

 private:
  std::map<std::string, CBitmap> bitmaps_;
};

}  // namespace shell
