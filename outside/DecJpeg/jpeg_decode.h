// The JPEG decoding both exports share: a JPEG in memory as a packed bitmap.
#pragma once

#include "platform/base/global_memory.h"

namespace decjpeg {

// 24 bits: BGR rows; 8 bits: a grey palette for greyscale pictures, else the best 256
// colours. Null for anything libjpeg refuses or a picture too large to hold. With a box
// (`boxWidth` and `boxHeight` above 0) a picture larger than its fit in the box is decoded
// shrunk by libjpeg's own steps (1/2, 1/4, 1/8), never below that fit: a camera photo shown
// small is never held at its full size.
HGLOBAL DecodeJpeg(const unsigned char* data, unsigned long size, int bits, int boxWidth = 0, int boxHeight = 0);

}  // namespace decjpeg
