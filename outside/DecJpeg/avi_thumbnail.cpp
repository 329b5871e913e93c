#include "outside/DecJpeg/avi_thumbnail.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "outside/DecJpeg/jpeg_decode.h"
#include "platform/fs/paths.h"

namespace {

constexpr std::uint32_t kMaxFrameBytes = 16u << 20;
constexpr int kMaxChunks = 100000;  // a file of nothing but tiny chunks ends the walk too

std::uint32_t Le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

// The first video frame of the first RIFF's "movi" list that holds data; its chunks may sit
// inside "rec " lists. Every size is checked against the list that holds it.
bool FirstVideoFrame(std::ifstream& in, std::uint64_t fileSize, std::string* frame) {
  char head[12];
  if (!in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "AVI ", 4) != 0) return false;
  const std::uint64_t riffEnd = std::min<std::uint64_t>(fileSize, 8ull + Le32(head + 4));
  // Lists to walk, each as [position, end).
  std::vector<std::pair<std::uint64_t, std::uint64_t>> lists{{12, riffEnd}};
  bool inMovi = false;
  for (int n = 0; n < kMaxChunks && !lists.empty(); ++n) {
    auto& [at, end] = lists.back();
    if (at + 8 > end) {
      lists.pop_back();
      continue;
    }
    char chunk[12];
    in.seekg(std::streamoff(at));
    if (!in.read(chunk, 8)) return false;
    const std::uint64_t size = Le32(chunk + 4);
    const std::uint64_t body = at + 8, next = body + size + (size & 1);
    if (body + size > end) return false;
    at = next;
    if (std::memcmp(chunk, "LIST", 4) == 0) {
      if (size < 4 || !in.read(chunk + 8, 4)) return false;
      const bool movi = std::memcmp(chunk + 8, "movi", 4) == 0;
      if (movi || (inMovi && std::memcmp(chunk + 8, "rec ", 4) == 0)) {
        inMovi = true;
        lists.push_back({body + 4, body + size});
      }
      continue;
    }
    // "00dc": compressed video of stream 0; empty chunks are dropped frames.
    if (!inMovi || chunk[2] != 'd' || chunk[3] != 'c' || size == 0) continue;
    if (size > kMaxFrameBytes) return false;
    frame->resize(size);
    return bool(in.read(frame->data(), std::streamsize(size)));
  }
  return false;
}

void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A 24-bit packed bitmap shrunk by box averages to fit `maxWidth` x `maxHeight`, keeping its
// proportions; never enlarged. Frees `block`.
HGLOBAL FitDib(HGLOBAL block, int maxWidth, int maxHeight) {
  const auto* src = static_cast<const unsigned char*>(plat::GlobalLock(block));
  std::int32_t width = 0, height = 0;
  std::memcpy(&width, src + 4, 4);
  std::memcpy(&height, src + 8, 4);
  int w = width, h = height;
  if (w > maxWidth || h > maxHeight) {
    if (std::int64_t(width) * maxHeight >= std::int64_t(height) * maxWidth)
      w = maxWidth, h = std::max(1, int(std::int64_t(height) * maxWidth / width));
    else
      h = maxHeight, w = std::max(1, int(std::int64_t(width) * maxHeight / height));
  }
  const std::size_t srcStride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
  HGLOBAL out = plat::GlobalAlloc(GHND, 40 + stride * std::size_t(h));
  if (out) {
    auto* dst = static_cast<unsigned char*>(plat::GlobalLock(out));
    std::memcpy(dst, src, 40);
    Put32(dst + 4, std::uint32_t(w));
    Put32(dst + 8, std::uint32_t(h));
    Put32(dst + 20, std::uint32_t(stride * std::size_t(h)));
    // Rows are bottom-up in both; row y counts from the top here.
    for (int y = 0; y < h; ++y) {
      const int sy0 = int(std::int64_t(y) * height / h), sy1 = std::max(sy0 + 1, int(std::int64_t(y + 1) * height / h));
      unsigned char* row = dst + 40 + stride * std::size_t(h - 1 - y);
      for (int x = 0; x < w; ++x) {
        const int sx0 = int(std::int64_t(x) * width / w), sx1 = std::max(sx0 + 1, int(std::int64_t(x + 1) * width / w));
        std::uint64_t sum[3] = {}, n = 0;
        for (int sy = sy0; sy < sy1; ++sy) {
          const unsigned char* s = src + 40 + srcStride * std::size_t(height - 1 - sy);
          for (int sx = sx0; sx < sx1; ++sx, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += s[sx * 3 + c];
        }
        for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
      }
    }
    plat::GlobalUnlock(out);
  }
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return out;
}

}  // namespace

extern "C" HGLOBAL DecJpeg_AviThumbnail(const char* path, int width, int height, int bits) {
  if (!path || !*path || bits != 24 || width <= 0 || height <= 0) return nullptr;
  const std::string host = path[0] == '/' ? std::string(path) : plat::fs::ToHostPath(path);
  if (host.empty()) return nullptr;
  std::ifstream in(host, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::uint64_t size = std::uint64_t(in.tellg());
  in.seekg(0);
  std::string frame;
  // Motion JPEG only: any other codec's frame is not a JPEG and is refused by the decoder.
  if (!FirstVideoFrame(in, size, &frame)) return nullptr;
  HGLOBAL block =
      decjpeg::DecodeJpeg(reinterpret_cast<const unsigned char*>(frame.data()), static_cast<unsigned long>(frame.size()), 24);
  return block ? FitDib(block, width, height) : nullptr;
}
