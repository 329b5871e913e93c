// The pictures the program shows where a content or a mail has none of its own: the numbered
// sound pictures ("AudioChip1.bmp" ...) and the twelve mail chips ("MailChip1.bmp" ...), in the
// "DefaultThumbnail" folder beside the program.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/canvas.h"

namespace skingen {

constexpr int kAudioChipCount = 3;
constexpr int kMailChipCount = 12;
constexpr int kDefaultPictureSide = 92;

// File name and picture of every default picture.
std::vector<std::pair<std::string, gfx::Canvas>> DefaultPictures();

// A 24-bit packed DIB of the canvas: 40-byte header, bottom-up rows padded to four bytes.
std::string PackedDib(const gfx::Canvas& c);
// The same as a bitmap file, its pixels at offset 58 as the library's thumbnail cache files
// lay them out, so a default picture can stand as a content's cache file.
std::string BitmapFile(const gfx::Canvas& c);

}  // namespace skingen
