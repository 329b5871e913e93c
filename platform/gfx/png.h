// PNG files of canvases (screenshots, reference images of the tests).
#pragma once

#include <string>

#include "platform/gfx/canvas.h"

namespace gfx {

// Writes the canvas as an opaque 8-bit RGB PNG. False when the file cannot be written.
bool WritePng(const Canvas& c, const std::string& path);
// Reads an RGB or RGBA PNG into an opaque (RGB) or alpha-carrying canvas.
bool ReadPng(const std::string& path, Canvas& out);

}  // namespace gfx
