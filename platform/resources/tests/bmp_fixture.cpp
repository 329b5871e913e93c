/*
 * Finds the BMP fixtures and reads their reference pictures, and compares canvases with them. A
 * missing fixture gives an empty path, which the tests take as the sign to skip. ReadPpm accepts
 * binary P6 with a maximum value of 255 only, and leaves the canvas untouched when it fails.
 */
#include "platform/resources/tests/bmp_fixture.h"

#include <fstream>
#include <iterator>

#include "platform/fs/files.h"

namespace plat::res::testing {

std::string BmpFixture(const std::string& file) {
  std::string path = std::string(TARVO_BMP_FIXTURES) + "/" + file;
  return plat::fs::IsFile(path) ? path : "";
}

bool ReadPpm(const std::string& path, gfx::Canvas& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255 || w <= 0 || h <= 0) return false;
  // One whitespace byte separates the header from the samples; left unread, it would shift every
  // colour by one byte.
  in.get();
  std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
  if (!in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()))) return false;
  out.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
      out.row(y)[x] = 0xFF000000u | (gfx::Pixel(p[0]) << 16) | (gfx::Pixel(p[1]) << 8) | p[2];
    }
  return true;
}

// The answer is an index in row order, alpha ignored: at width 4, a difference at x 1, y 2 gives
// 9. Differing sizes answer 0, as a difference in the first pixel does.
long FirstDifference(const gfx::Canvas& a, const gfx::Canvas& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.at(x, y) & 0xFFFFFF) != (b.at(x, y) & 0xFFFFFF)) return long(y) * a.width() + x;
  return -1;
}

const std::vector<std::string>& ReadableFixtures() {
  static const std::vector<std::string> names = {"rgb24",  "pal8",  "rle8",    "pal4",  "pal1",
                                                 "core24", "core8", "v5rgb24", "v5pal4"};
  return names;
}

}  // namespace plat::res::testing
