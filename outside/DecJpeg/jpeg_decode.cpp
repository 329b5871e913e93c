/*
 * Decompresses a JPEG held in memory into one global block: a 40-byte header, room for 256 palette
 * entries at 8 bits, then the rows from the bottom up. The calls follow libjpeg's order: scale and
 * colour settings need the header read first and must be set before decompression starts, which
 * fixes the output size. A fatal libjpeg error jumps back into DecodeJpeg, which releases
 * everything and answers null.
 */
#include "outside/DecJpeg/jpeg_decode.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace decjpeg {

namespace {

// Compared with the size after shrinking, so a larger picture can still pass when a box is given.
constexpr long kMaxPixels = 64L * 1024 * 1024;

// `pub` must stay the first member: libjpeg keeps only a pointer to it, and OnError casts that
// pointer back to the whole struct.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr c) { std::longjmp(reinterpret_cast<ErrorManager*>(c->err)->jump, 1); }
void Quiet(j_common_ptr) {}

void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v), p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

// Everything that must survive a jump back from the library lives in plain values here: no
// object with a destructor is alive between setjmp and the end of decoding.
HGLOBAL DecodeJpeg(const unsigned char* data, unsigned long size, int bits, int boxWidth, int boxHeight) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  // Volatile because it is set after setjmp and read after the jump; a plain local would then have
  // an indeterminate value.
  HGLOBAL volatile block = nullptr;
  // With the struct zeroed, the destroy call in the error branch has nothing to free if creation
  // itself fails.
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = OnError;
  errors.pub.output_message = Quiet;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    if (block) {
      plat::GlobalUnlock(block);
      plat::GlobalFree(block);
    }
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  if (boxWidth > 0 && boxHeight > 0) {
    // The largest step whose size still covers the fit: each side divided by the step is
    // at least that side times the fit's scale, min(box / side).
    for (unsigned step = 8; step > 1; step /= 2)
      if (std::uint64_t(info.image_width) >= std::uint64_t(step) * unsigned(boxWidth) ||
          std::uint64_t(info.image_height) >= std::uint64_t(step) * unsigned(boxHeight)) {
        // 1600 x 1200 in a 192 box: 1600 >= 8 * 192 = 1536, so an eighth is taken, 200 x 150,
        // above the fit of 192 x 144.
        info.scale_num = 1;
        info.scale_denom = step;
        break;
      }
  }
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  if (bits == 24) {
    info.out_color_space = JCS_EXT_BGR;
  } else if (grey) {
    info.out_color_space = JCS_GRAYSCALE;
  } else {
    info.out_color_space = JCS_RGB;
    info.quantize_colors = TRUE;
    info.desired_number_of_colors = 256;
    info.two_pass_quantize = TRUE;
    info.dither_mode = JDITHER_FS;
  }
  jpeg_start_decompress(&info);
  const long width = long(info.output_width), height = long(info.output_height);
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  const int channels = bits == 24 ? 3 : 1;
  // Rows are padded to a multiple of 4 bytes: 61 pixels at 24 bits take 183 bytes, stored as 184.
  const std::size_t stride = (std::size_t(width) * std::size_t(channels) + 3) & ~std::size_t(3);
  const std::size_t paletteBytes = bits == 8 ? 256 * 4 : 0;
  const std::size_t header = 40 + paletteBytes;
  // GHND zeroes the block, so header fields not set below, spare palette entries and row padding
  // are 0.
  block = plat::GlobalAlloc(GHND, header + stride * std::size_t(height));
  if (!block) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  auto* out = static_cast<unsigned char*>(plat::GlobalLock(block));
  Put32(out, 40);
  Put32(out + 4, std::uint32_t(width));
  Put32(out + 8, std::uint32_t(height));  // bottom-up
  Put16(out + 12, 1);
  Put16(out + 14, std::uint16_t(bits));
  Put32(out + 20, std::uint32_t(stride * std::size_t(height)));
  if (bits == 8) {
    // The quantizer may settle on fewer than 256 colours; the rows still start after room for 256.
    const int colours = grey ? 256 : info.actual_number_of_colors;
    Put32(out + 32, std::uint32_t(colours));
    for (int i = 0; i < colours; ++i) {
      unsigned char* entry = out + 40 + 4 * i;
      if (grey) {
        entry[0] = entry[1] = entry[2] = static_cast<unsigned char>(i);
      } else {
        entry[2] = info.colormap[0][i];
        entry[1] = info.colormap[1][i];
        entry[0] = info.colormap[2][i];
      }
    }
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + header + stride * std::size_t(height - 1 - long(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  plat::GlobalUnlock(block);
  return block;
}

}  // namespace decjpeg
