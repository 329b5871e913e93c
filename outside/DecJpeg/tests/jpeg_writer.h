// JPEG files for tests, written by libjpeg itself: width x height, the left half red and the
// right half blue (greyscale: dark and light).
#pragma once

#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace decjpeg::testing {

enum class Kind { kBaseline, kProgressive, kGrey };

// Compresses into memory and writes the file in one go at the end. The standard libjpeg error
// handler is kept, so a compression error ends the test process.
inline void WriteJpeg(const std::string& path, int width, int height, Kind kind = Kind::kBaseline) {
  jpeg_compress_struct c;
  jpeg_error_mgr errors;
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  // Starting from null and size 0 makes libjpeg allocate and grow the buffer itself; it has to be
  // released with free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  const bool grey = kind == Kind::kGrey;
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  // Must follow jpeg_set_defaults, which would reset the scan script.
  if (kind == Kind::kProgressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // Sized for three channels; greyscale fills only the first `width` bytes.
  std::vector<unsigned char> row(std::size_t(width) * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < width; ++x) {
      const bool left = x < width / 2;
      if (grey) {
        row[std::size_t(x)] = left ? 40 : 220;
      } else {
        unsigned char* p = &row[std::size_t(x) * 3];
        p[0] = left ? 230 : 20, p[1] = 20, p[2] = left ? 20 : 230;
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  // Finishing flushes the last bytes and sets the final `buffer` and `size`, so the file can only
  // be written after it.
  jpeg_finish_compress(&c);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(buffer), std::streamsize(size));
  std::free(buffer);
  jpeg_destroy_compress(&c);
}

}  // namespace decjpeg::testing
