// The JPEG decoding both exports share: a JPEG in memory as a packed bitmap.
#pragma once

#include "platform/base/global_memory.h"

namespace decjpeg {

// 24 bits: BGR rows; 8 bits: a grey palette for greyscale pictures, else the best 256
// colours. Null for anything libjpeg refuses or a picture too large to hold.
HGLOBAL DecodeJpeg(const unsigned char* data, unsigned long size, int bits);

}  // namespace decjpeg
