// The JPEG decoder stand-in's export 2: the first picture of a Motion JPEG ".avi" film as a
// small packed bitmap in movable global memory. The caller frees the block.
#pragma once

#include "platform/base/global_memory.h"

extern "C" {

// `path` is a system or host path; the picture is fitted into `width` x `height` keeping
// its proportions and never enlarged; `bits` must be 24 (BGR rows). Null for a file that is
// not an AVI, has no video frame, or whose frames are not JPEG pictures.
HGLOBAL DecJpeg_AviThumbnail(const char* path, int width, int height, int bits);  // 2

}  // extern "C"
