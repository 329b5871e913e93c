// Stretching. The smooth stretch weights each source row across, then the rows down, and
// rounds once: the result is that of the two-dimensional weighted sum in integers. The sums
// are kept in doubles, where they are exact: a row's channel sums are whole numbers below
// 2^24 (weights of 16 bits summing to 65536, channels of 8 bits) and the sums down below
// 2^40, far inside a double's 53 bits, so any order of adding gives the same sums. That
// lets two or four channels go at once; with AVX2 (where the processor has it) a pixel's
// four channels are one register.
#include "platform/gfx/resample.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Weights down are scaled by 2^-32 (exact, a power of two) and the sums start at one half,
// so a destination channel, the sum's whole part rounded, is the truncation of the sum.
constexpr double kDownScale = 0x1p-32;

// --- SSE2: every x86-64 processor ---------------------------------------------------------

// Four channels of a pixel as two pairs of doubles.
void Channels(Pixel p, __m128d* lo, __m128d* hi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), zero), zero);
  *lo = _mm_cvtepi32_pd(c);
  *hi = _mm_cvtepi32_pd(_mm_unpackhi_epi64(c, c));
}

// The row of source pixels `in` weighted across into four channel sums a destination pixel.
void WeighAcross(const Pixel* in, const int* at, const int* index, const double* weight, int w, double* out) {
  for (int x = 0; x < w; ++x, out += 4) {
    __m128d lo = _mm_setzero_pd(), hi = _mm_setzero_pd(), a, b;
    for (int k = at[x]; k < at[x + 1]; ++k) {
      Channels(in[index[k]], &a, &b);
      const __m128d t = _mm_set1_pd(weight[k]);
      lo = _mm_add_pd(lo, _mm_mul_pd(t, a));
      hi = _mm_add_pd(hi, _mm_mul_pd(t, b));
    }
    _mm_storeu_pd(out, lo);
    _mm_storeu_pd(out + 2, hi);
  }
}

Pixel Pack(__m128d lo, __m128d hi) {
  __m128i v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
  v = _mm_packs_epi32(v, v);
  return Pixel(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

// Destination pixels from the `n` weighted rows `rows` and their weights down.
void WeighDown(const double* const* rows, const double* weight, int n, int w, Pixel* out) {
  const __m128d half = _mm_set1_pd(0.5);
  if (n == 2) {  // enlarging: the video window's case
    const __m128d w0 = _mm_set1_pd(weight[0] * kDownScale), w1 = _mm_set1_pd(weight[1] * kDownScale);
    const double *r0 = rows[0], *r1 = rows[1];
    for (int x = 0; x < w; ++x, r0 += 4, r1 += 4)
      out[x] = Pack(
          _mm_add_pd(_mm_add_pd(half, _mm_mul_pd(w0, _mm_loadu_pd(r0))), _mm_mul_pd(w1, _mm_loadu_pd(r1))),
          _mm_add_pd(_mm_add_pd(half, _mm_mul_pd(w0, _mm_loadu_pd(r0 + 2))), _mm_mul_pd(w1, _mm_loadu_pd(r1 + 2))));
    return;
  }
  for (int x = 0; x < w; ++x) {
    __m128d lo = half, hi = half;
    for (int j = 0; j < n; ++j) {
      const __m128d t = _mm_set1_pd(weight[j] * kDownScale);
      lo = _mm_add_pd(lo, _mm_mul_pd(t, _mm_loadu_pd(rows[j] + 4 * x)));
      hi = _mm_add_pd(hi, _mm_mul_pd(t, _mm_loadu_pd(rows[j] + 4 * x + 2)));
    }
    out[x] = Pack(lo, hi);
  }
}

// --- AVX2 -----------------------------------------------------------------------------------

#define TARVO_AVX2 __attribute__((target("avx2,fma")))

TARVO_AVX2 __m256d Channels4(Pixel p) { return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(p)))); }

// The source pixels `first` to `last` of a row as four doubles each, at their own places in
// `wide`: a pixel that several destination pixels draw on is widened once.
TARVO_AVX2 void Widen4(const Pixel* in, int first, int last, double* wide) {
  for (int x = first; x <= last; ++x) _mm256_storeu_pd(wide + 4 * x, Channels4(in[x]));
}

TARVO_AVX2 void WeighAcross4(const double* wide, const int* at, const int* index, const double* weight, int w,
                             double* out) {
  for (int x = 0; x < w; ++x, out += 4) {
    const int first = at[x], last = at[x + 1] - 1;
    __m256d sum = _mm256_mul_pd(_mm256_set1_pd(weight[last]), _mm256_loadu_pd(wide + 4 * index[last]));
    for (int k = first; k < last; ++k)
      sum = _mm256_fmadd_pd(_mm256_set1_pd(weight[k]), _mm256_loadu_pd(wide + 4 * index[k]), sum);
    _mm256_storeu_pd(out, sum);
  }
}

TARVO_AVX2 void WeighAcrossNarrow4(const Pixel* in, const int* at, const int* index, const double* weight, int w,
                                   double* out) {
  for (int x = 0; x < w; ++x, out += 4) {
    const int first = at[x], last = at[x + 1] - 1;
    __m256d sum = _mm256_mul_pd(_mm256_set1_pd(weight[last]), Channels4(in[index[last]]));
    for (int k = first; k < last; ++k) sum = _mm256_fmadd_pd(_mm256_set1_pd(weight[k]), Channels4(in[index[k]]), sum);
    _mm256_storeu_pd(out, sum);
  }
}

// Four destination pixels' channel sums, truncated, as four pixels.
TARVO_AVX2 void Pack4x4(__m256d a, __m256d b, __m256d c, __m256d d, Pixel* out) {
  const __m128i ab = _mm_packs_epi32(_mm256_cvttpd_epi32(a), _mm256_cvttpd_epi32(b));
  const __m128i cd = _mm_packs_epi32(_mm256_cvttpd_epi32(c), _mm256_cvttpd_epi32(d));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(ab, cd));
}

TARVO_AVX2 Pixel Pack4(__m256d sum) {
  __m128i v = _mm256_cvttpd_epi32(sum);
  v = _mm_packs_epi32(v, v);
  return Pixel(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

// A destination pixel's sums from two weighted rows (enlarging: the video window's case).
TARVO_AVX2 __m256d Down2(const double* r0, const double* r1, __m256d w0, __m256d w1, int x) {
  return _mm256_fmadd_pd(w1, _mm256_loadu_pd(r1 + 4 * x),
                         _mm256_fmadd_pd(w0, _mm256_loadu_pd(r0 + 4 * x), _mm256_set1_pd(0.5)));
}

// A destination pixel's sums from `n` weighted rows.
TARVO_AVX2 __m256d DownN(const double* const* rows, const double* weight, int n, int x) {
  __m256d sum = _mm256_set1_pd(0.5);
  for (int j = 0; j < n; ++j)
    sum = _mm256_fmadd_pd(_mm256_set1_pd(weight[j] * kDownScale), _mm256_loadu_pd(rows[j] + 4 * x), sum);
  return sum;
}

TARVO_AVX2 void WeighDown4(const double* const* rows, const double* weight, int n, int w, Pixel* out) {
  int x = 0;
  if (n == 2) {
    const __m256d w0 = _mm256_set1_pd(weight[0] * kDownScale), w1 = _mm256_set1_pd(weight[1] * kDownScale);
    const double *r0 = rows[0], *r1 = rows[1];
    for (; x + 4 <= w; x += 4)
      Pack4x4(Down2(r0, r1, w0, w1, x), Down2(r0, r1, w0, w1, x + 1), Down2(r0, r1, w0, w1, x + 2),
              Down2(r0, r1, w0, w1, x + 3), out + x);
    for (; x < w; ++x) out[x] = Pack4(Down2(r0, r1, w0, w1, x));
    return;
  }
  for (; x + 4 <= w; x += 4)
    Pack4x4(DownN(rows, weight, n, x), DownN(rows, weight, n, x + 1), DownN(rows, weight, n, x + 2),
            DownN(rows, weight, n, x + 3), out + x);
  for (; x < w; ++x) out[x] = Pack4(DownN(rows, weight, n, x));
}

#undef TARVO_AVX2

// Whether the processor has AVX2 and FMA (asked once).
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}

}  // namespace

Resampler::Axis Resampler::MakeAxis(int from, int srcLen, int dstLen, int limit, bool smooth) {
  Axis a;
  a.at.reserve(std::size_t(dstLen) + 1);
  auto add = [&](int source, int weight) {
    a.index.push_back(std::clamp(from + source, 0, limit));
    a.weight.push_back(weight);
  };
  const double scale = double(srcLen) / dstLen;
  std::vector<double> parts;
  for (int i = 0; i < dstLen; ++i) {
    a.at.push_back(int(a.index.size()));
    if (!smooth) {
      add(int((2LL * i + 1) * srcLen / (2LL * dstLen)), 65536);
    } else if (scale > 1.0) {
      // Box average over the source pixels the destination pixel covers.
      const double lo = i * scale, hi = (i + 1) * scale;
      const int first = int(lo), last = std::min(srcLen - 1, int(std::ceil(hi)) - 1);
      parts.clear();
      double sum = 0;
      for (int k = first; k <= last; ++k) {
        parts.push_back(std::min<double>(hi, k + 1) - std::max<double>(lo, k));
        sum += parts.back();
      }
      int given = 0;
      for (std::size_t k = 0; k < parts.size(); ++k) {
        const int v = k + 1 == parts.size() ? 65536 - given : int(parts[k] / sum * 65536 + 0.5);
        add(first + int(k), v);
        given += v;
      }
    } else {
      // Bilinear between the two nearest source pixel centres.
      const double c = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(srcLen - 1));
      const int first = int(c), f = int((c - first) * 65536 + 0.5);
      if (first + 1 < srcLen && f > 0) {
        add(first, 65536 - f);
        add(first + 1, f);
      } else {
        add(first, 65536);
      }
    }
  }
  a.at.push_back(int(a.index.size()));
  return a;
}

Resampler::Axis Resampler::Part(const Axis& a, int first, int last) {
  Axis p;
  const int from = a.at[std::size_t(first)], to = a.at[std::size_t(last)];
  p.index.assign(a.index.begin() + from, a.index.begin() + to);
  p.weight.assign(a.weight.begin() + from, a.weight.begin() + to);
  for (int i = first; i <= last; ++i) p.at.push_back(a.at[std::size_t(i)] - from);
  return p;
}

Resampler::Resampler(const Canvas& src, int sx, int sy, int sw, int sh, int w, int h, bool smooth, int x0, int x1)
    : src_(src),
      smooth_(smooth),
      x_(Part(MakeAxis(sx, sw, w, src.width() - 1, smooth), std::clamp(x0, 0, w),
              x1 < 0 ? w : std::clamp(x1, std::clamp(x0, 0, w), w))),
      y_(MakeAxis(sy, sh, h, src.height() - 1, smooth)) {
  if (!smooth) return;
  int ring = 1;
  for (int i = 0; i < h; ++i) ring = std::max(ring, y_.count(i));
  // Rows a little apart from a multiple of 4 KB (a 1280-pixel row is ten): the two rows read
  // together would otherwise land on the same cache sets.
  stride_ = std::size_t(x_.at.size() - 1) * 4 + 8;
  sums_.resize(std::size_t(ring) * stride_);
  sumRow_.assign(std::size_t(ring), -1);
  if (!HasAvx2() || x_.index.empty()) return;
  // Widening the row first pays where source pixels are drawn on more than once (enlarging).
  const auto [lo, hi] = std::minmax_element(x_.index.begin(), x_.index.end());
  if (x_.index.size() < 3 * std::size_t(*hi - *lo + 1) / 2) return;
  wideFirst_ = *lo;
  wideLast_ = *hi;
  wide_.resize(std::size_t(src.width()) * 4);
}

const double* Resampler::Across(int y) {
  const std::size_t slot = std::size_t(y) % sumRow_.size();
  double* sums = sums_.data() + slot * stride_;
  if (sumRow_[slot] != y) {
    sumRow_[slot] = y;
    const int w = int(x_.at.size()) - 1;
    if (!wide_.empty()) {
      Widen4(src_.row(y), wideFirst_, wideLast_, wide_.data());
      WeighAcross4(wide_.data(), x_.at.data(), x_.index.data(), x_.weight.data(), w, sums);
    } else if (HasAvx2()) {
      WeighAcrossNarrow4(src_.row(y), x_.at.data(), x_.index.data(), x_.weight.data(), w, sums);
    } else {
      WeighAcross(src_.row(y), x_.at.data(), x_.index.data(), x_.weight.data(), w, sums);
    }
  }
  return sums;
}

void Resampler::Rows(int y0, int y1, Canvas& out) {
  const int w = int(x_.at.size()) - 1;
  if (out.width() != w || out.height() != y1 - y0) out.ResizeForOverwrite(w, y1 - y0);  // every row is made below
  if (!smooth_) {
    for (int y = y0; y < y1; ++y) {
      const Pixel* in = src_.row(y_.index[std::size_t(y_.at[std::size_t(y)])]);
      Pixel* o = out.row(y - y0);
      for (int x = 0; x < w; ++x) o[x] = in[x_.index[std::size_t(x)]];
    }
    return;
  }
  // The rows a destination row needs move forward only, so the ring keeps what the next
  // rows need again.
  std::vector<const double*> rows;
  for (int y = y0; y < y1; ++y) {
    const int first = y_.at[std::size_t(y)], n = y_.count(y);
    rows.clear();
    for (int j = first; j < first + n; ++j) rows.push_back(Across(y_.index[std::size_t(j)]));
    if (HasAvx2()) WeighDown4(rows.data(), y_.weight.data() + first, n, w, out.row(y - y0));
    else WeighDown(rows.data(), y_.weight.data() + first, n, w, out.row(y - y0));
  }
}

Canvas Resample(const Canvas& src, int sx, int sy, int sw, int sh, int w, int h, bool smooth) {
  Canvas out;
  Resampler(src, sx, sy, sw, sh, w, h, smooth).Rows(0, h, out);
  return out;
}

}  // namespace gfx
