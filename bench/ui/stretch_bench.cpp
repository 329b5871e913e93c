// Times the drawing layer's stretch against the former per-pixel loop (kept here as the
// reference) on the sizes the program stretches most: the video window's 320 x 240 picture
// to the big picture and to the small one, and a camera photo reduced for a home-screen cell.
// Each case also checks that both give the same pixels. Goal: at least 4 times the former.
//   build/bench/stretch_bench [rounds]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gfx/resample.h"

namespace {

using gfx::Canvas;
using gfx::Pixel;

// --- The former stretch, as it stood -------------------------------------------------------

struct Tap {
  int first;
  // The weights go to consecutive source pixels from `first` on and add up to 65536, so an evenly
  // coloured area keeps its exact value.
  std::vector<int> weights;
};

// Gives one tap per destination pixel along one axis: the nearest source pixel when not smooth,
// the area average when reducing, and a blend of two neighbours otherwise.
std::vector<Tap> Taps(int srcLen, int dstLen, bool smooth) {
  std::vector<Tap> taps(dstLen);
  double scale = double(srcLen) / dstLen;
  for (int i = 0; i < dstLen; ++i) {
    Tap& t = taps[i];
    if (!smooth) {
      t.first = int((2LL * i + 1) * srcLen / (2LL * dstLen));
      t.weights = {65536};
    } else if (scale > 1.0) {
      // Destination pixel i covers the source span a to b, and each source pixel weighs by its
      // overlap. From 3 to 2 pixels, i = 0 spans 0 to 1.5: overlaps 1 and 0.5 become the weights
      // 43691 and 21845.
      double a = i * scale, b = (i + 1) * scale;
      t.first = int(a);
      int last = std::min(srcLen - 1, int(std::ceil(b)) - 1);
      std::vector<double> w;
      for (int k = t.first; k <= last; ++k) w.push_back(std::min<double>(b, k + 1) - std::max<double>(a, k));
      double sum = 0;
      for (double v : w) sum += v;
      int given = 0;
      for (std::size_t k = 0; k < w.size(); ++k) {
        // The last weight takes what is left of 65536, so rounding the others cannot shift the
        // total.
        int v = k + 1 == w.size() ? 65536 - given : int(w[k] / sum * 65536 + 0.5);
        t.weights.push_back(v);
        given += v;
      }
    } else {
      // Pixel centres are lined up and clamped to the picture. From 320 to 1280, i = 2 gives c =
      // 0.125, hence first 0 and weights 57344 and 8192.
      double c = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(srcLen - 1));
      t.first = int(c);
      int f = int((c - t.first) * 65536 + 0.5);
      if (t.first + 1 < srcLen && f > 0) t.weights = {65536 - f, f};
      else t.weights = {65536};
    }
  }
  return taps;
}

// Works in two passes: `across` stretches a source row to the new width, then the output loop
// blends those rows vertically. Rounding happens once, at the very end.
Canvas FormerResample(const Canvas& src, int w, int h) {
  const std::vector<Tap> tx = Taps(src.width(), w, true), ty = Taps(src.height(), h, true);
  Canvas out(w, h);
  const int maxX = src.width() - 1, maxY = src.height() - 1;
  // The ring holds as many rows as the most demanding output row needs, so the consecutive source
  // rows of one output row never share a slot.
  std::size_t ring = 1;
  for (int y = 0; y < h; ++y) ring = std::max(ring, ty[y].weights.size());
  std::vector<std::uint32_t> rows(ring * std::size_t(w) * 4);
  std::vector<int> rowOf(ring, -1);
  auto across = [&](int y) -> const std::uint32_t* {
    std::uint32_t* acc = rows.data() + std::size_t(y % int(ring)) * std::size_t(w) * 4;
    // When enlarging, neighbouring output rows draw on the same source rows, which are then taken
    // from the ring instead of being summed again.
    if (rowOf[std::size_t(y % int(ring))] == y) return acc;
    rowOf[std::size_t(y % int(ring))] = y;
    const Pixel* in = src.row(std::clamp(y, 0, maxY));
    for (int x = 0; x < w; ++x, acc += 4) {
      acc[0] = acc[1] = acc[2] = acc[3] = 0;
      for (std::size_t i = 0; i < tx[x].weights.size(); ++i) {
        const std::uint32_t wgt = std::uint32_t(tx[x].weights[i]);
        const Pixel p = in[std::clamp(tx[x].first + int(i), 0, maxX)];
        for (int c = 0; c < 4; ++c) acc[c] += wgt * ((p >> (8 * c)) & 0xFF);
      }
    }
    // The loop has moved `acc` past the row, so the start is worked out anew.
    return rows.data() + std::size_t(y % int(ring)) * std::size_t(w) * 4;
  };
  std::vector<const std::uint32_t*> use;
  for (int y = 0; y < h; ++y) {
    use.clear();
    for (std::size_t j = 0; j < ty[y].weights.size(); ++j) use.push_back(across(ty[y].first + int(j)));
    Pixel* o = out.row(y);
    for (int x = 0; x < w; ++x) {
      std::uint64_t acc[4] = {};
      for (std::size_t j = 0; j < use.size(); ++j) {
        const std::uint64_t wgt = std::uint64_t(ty[y].weights[j]);
        const std::uint32_t* a = use[j] + std::size_t(x) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += wgt * a[c];
      }
      Pixel p = 0;
      // Both passes scale by 65536, together 2^32. Adding 2^31 before the shift rounds to nearest,
      // and a full 255 stays 255 without spilling into the next channel.
      for (int c = 0; c < 4; ++c) p |= Pixel((acc[c] + (1ULL << 31)) >> 32) << (8 * c);
      o[x] = p;
    }
  }
  return out;
}

// --------------------------------------------------------------------------------------------

// A picture with every channel varying, so that no case rounds the same by chance.
Canvas Picture(int w, int h) {
  Canvas c(w, h);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      c.row(y)[x] = Pixel(0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8)) ^ (seed >> 24);
    }
  return c;
}

// Sorts its own copy and needs at least one value, which the minimum of one round ensures. An even
// count gives the upper of the two middle values.
double Median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

template <class Step>
double Ms(Step step) {
  const auto from = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
  const struct {
    const char* name;
    int sw, sh, w, h;
  } cases[] = {
      {"video 320x240 -> big picture 1280x960", 320, 240, 1280, 960},
      {"video 320x240 -> small picture 560x420", 320, 240, 560, 420},
      {"photo 2048x1536 -> home cell 184x138", 2048, 1536, 184, 138},
      {"odd sizes 333x217 -> 1001x799", 333, 217, 1001, 799},
  };
  bool same = true;
  for (const auto& c : cases) {
    const Canvas src = Picture(c.sw, c.sh);
    Canvas former, now;
    // Taken in turn, so that a busy machine slows both alike.
    std::vector<double> formerMs, nowMs;
    for (int i = 0; i < rounds; ++i) {
      formerMs.push_back(Ms([&] { former = FormerResample(src, c.w, c.h); }));
      nowMs.push_back(Ms([&] { now = gfx::Resample(src, 0, 0, c.sw, c.sh, c.w, c.h, true); }));
    }
    const double before = Median(formerMs), after = Median(nowMs);
    // Sizes are compared first, because the row comparison reads `former` at the width and height
    // of `now`.
    bool equal = former.width() == now.width() && former.height() == now.height();
    for (int y = 0; equal && y < now.height(); ++y)
      equal = std::equal(now.row(y), now.row(y) + now.width(), former.row(y));
    same = same && equal;
    std::printf("%s: former %.2f ms, now %.2f ms, %.1fx%s\n", c.name, before, after, before / after,
                equal ? "" : " (PIXELS DIFFER)");
  }
  // The exit status tells only whether the pixels agreed in all cases; the speed is printed but
  // not judged.
  return same ? 0 : 1;
}
