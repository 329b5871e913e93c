/*
 * Turns canvas pixel words into PNG files and back with libpng. Writing goes row by row through
 * the classic interface, whose errors jump back to a setjmp point; reading uses the simplified
 * interface, which decodes straight into the canvas.
 */
#include "platform/gfx/png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace gfx {

namespace {
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool WritePng(const Canvas& c, const std::string& path) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f || c.empty()) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Built before setjmp, so that an error's longjmp skips no destructor and the ordinary return
  // frees it.
  std::vector<png_byte> row(std::size_t(c.width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, png_uint_32(c.width()), png_uint_32(c.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < c.height(); ++y) {
    const Pixel* p = c.row(y);
    for (int x = 0; x < c.width(); ++x) {
      // Red sits in bits 16 to 23: 0xFF102030 gives the bytes 0x10, 0x20, 0x30, and the alpha is
      // dropped.
      row[3 * x] = png_byte(p[x] >> 16);
      row[3 * x + 1] = png_byte(p[x] >> 8);
      row[3 * x + 2] = png_byte(p[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPng(const std::string& path, Canvas& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // bytes B, G, R, A: our pixel words
  // Sized before decoding, which needs the room; the row stride 0 below means rows packed without
  // gaps.
  out.Resize(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace gfx
