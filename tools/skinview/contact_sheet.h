// A contact sheet of a skin design: its colours, then every bitmap with its name.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/process/library.h"

// Draws the bitmaps `names` (all of the design when empty) of the loaded design `module`,
// `width` pixels wide; the height follows from the content.
gfx::Canvas DrawContactSheet(HMODULE module, const std::string& title, const std::vector<std::string>& names,
                             int width);
