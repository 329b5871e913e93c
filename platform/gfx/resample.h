// Inside the drawing layer: stretching a canvas area, nearest or smooth (bilinear when
// enlarging, box average when reducing).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/canvas.h"

namespace gfx {

// The stretch of the area (sx, sy, sw, sh) of `src` to w x h, worked out once and then made
// a band of rows at a time: a picture stretched to a large window needs no canvas of the
// whole stretched size. Source pixels outside `src` repeat its edge. Only the columns x0 to
// x1 (of 0 to w; x1 < 0: to w) are made, so a stretch drawn under a clip works out only the
// part that shows; each pixel is the one the whole stretch has there.
class Resampler {
 public:
  Resampler(const Canvas& src, int sx, int sy, int sw, int sh, int w, int h, bool smooth, int x0 = 0, int x1 = -1);

  // Rows y0 to y1 of the stretched picture into `out`, made (x1 - x0) x (y1 - y0).
  void Rows(int y0, int y1, Canvas& out);

 private:
  // One axis: destination pixel i draws on the source pixels index[at[i]] .. index[at[i + 1] - 1]
  // (already clamped into the source) with the weights of the same places (16.16, their sum
  // 65536).
  struct Axis {
    std::vector<int> at, index;
    std::vector<double> weight;
    int count(int i) const { return at[std::size_t(i) + 1] - at[std::size_t(i)]; }
  };
  static Axis MakeAxis(int from, int srcLen, int dstLen, int limit, bool smooth);
  // The destination pixels first to last - 1 of `a`.
  static Axis Part(const Axis& a, int first, int last);
  // The source row `y` weighted across into sums_ (four channel sums a pixel).
  const double* Across(int y);

  const Canvas& src_;
  bool smooth_;
  Axis x_, y_;
  // Weighted rows kept while the bands move down: a ring as deep as a row's most taps.
  std::vector<double> sums_;
  std::size_t stride_ = 0;  // doubles from one ring row to the next
  std::vector<int> sumRow_;
  // With AVX2 when enlarging across: the source row's pixels the stretch draws on
  // (wideFirst_ to wideLast_), each as four doubles at its own place; empty otherwise.
  std::vector<double> wide_;
  int wideFirst_ = 0, wideLast_ = -1;
};

// The whole stretch as one canvas.
Canvas Resample(const Canvas& src, int sx, int sy, int sw, int sh, int w, int h, bool smooth);

}  // namespace gfx
