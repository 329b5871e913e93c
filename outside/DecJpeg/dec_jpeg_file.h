// The JPEG decoder stand-in, libDecJpeg.so, export 1: a JPEG file as a packed
// device-independent bitmap in movable global memory. The caller frees the block.
#pragma once

#include "platform/base/global_memory.h"

extern "C" {

// `path` is a system path ("E:\DCIM\...\DSC00001.JPG") or a host path. `width` and
// `height`, both above 0, are the box the picture is shown in: a larger picture comes back
// shrunk by halves (down to an eighth) but never below its fit in the box; 0 gives the
// picture's own size. `bits` is 24 (BGR rows) or 8 (a grey
// palette for greyscale files, else the best 256 colours). Null when the file cannot be read
// or decoded, or for any other depth.
HGLOBAL DecJpeg_DecodeFile(const char* path, int width, int height, int bits);  // 1

}  // extern "C"
