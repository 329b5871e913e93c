// tinyMPEG: the picture functions the media library turns still pictures with. Paths are
// system paths in CP932 in buffers of 260 bytes; every call answers 0 on success. The
// ordinals the library is known by are given with each call.
#pragma once

#include <cstdint>

#define TINYMPEG_EXPORT __attribute__((visibility("default")))

constexpr int kTinyMpegPathBytes = 260;

// Turn codes.
enum TinyMpegTurn : std::int32_t { kTurnRight = 2, kTurnHalf = 4, kTurnLeft = 8 };

struct TinyMpegImageInfo {
  std::int32_t width;
  std::int32_t height;
  std::int32_t components;  // 1 grey, 3 colour
  std::int32_t reserved[5];
};

// A loaded picture; owned by the library until released.
struct TinyMpegImage;

extern "C" {
// Ordinal 29: the picture's information.
TINYMPEG_EXPORT int tinyMPEG_GetImageInfo(const char* path, TinyMpegImageInfo* info);
// Ordinal 31: loads the picture.
TINYMPEG_EXPORT int tinyMPEG_LoadImage(const char* path, TinyMpegImage** image, const TinyMpegImageInfo* info);
// Ordinal 32: releases a loaded or turned picture and clears the pointer.
TINYMPEG_EXPORT int tinyMPEG_ReleaseImage(TinyMpegImage** image);
// Ordinal 33: saves the picture as a JPEG file (replacing a file there).
TINYMPEG_EXPORT int tinyMPEG_SaveImage(const char* path, TinyMpegImage* image, const TinyMpegImageInfo* info);
// Ordinal 38: the picture turned by the code, without loss where the picture's blocks allow.
TINYMPEG_EXPORT int tinyMPEG_TurnImage(TinyMpegImage* image, TinyMpegImage** turned, int code);
}
