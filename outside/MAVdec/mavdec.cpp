// MAVdec stand-in. Every ordinal has the shape (path, width, height, bits) -> a movable block
// holding a packed DIB (a BITMAPINFOHEADER, then bottom-up rows padded to 4 bytes) of the
// picture fitted into width x height, never enlarged; null when the file cannot be decoded or
// anything but 24 bits is asked. The caller frees the block.
//   1: the first picture of a "_qvn" recording; 2: the first picture of an MPEG film;
//   3: a JPEG picture.
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/global_memory.h"
#include "platform/fs/paths.h"
#include "platform/gfx/gdi_types.h"
#include "platform/media/media_reader.h"

namespace {

// A decoded picture, rows of red, green, blue from the top.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

struct JpegError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

bool ReadJpeg(const std::string& hostPath, Rgb* out) {
  FILE* f = std::fopen(hostPath.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.base);
  error.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  error.base.output_message = [](j_common_ptr) {};
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out->width = int(cinfo.output_width), out->height = int(cinfo.output_height);
  out->bytes.resize(std::size_t(out->width) * out->height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->bytes.data() + std::size_t(cinfo.output_scanline) * out->width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return out->width > 0 && out->height > 0;
}

bool ReadFirstPicture(const std::string& hostPath, Rgb* out) {
  media::MediaReader reader;
  if (!reader.Open(hostPath) || !reader.hasVideo()) return false;
  for (int units = 0; units < 256; ++units) {
    media::Decoded d = reader.Next();
    if (d.kind == media::Decoded::kEnd) return false;
    if (d.kind != media::Decoded::kPicture || d.picture.empty()) continue;
    out->width = d.picture.width(), out->height = d.picture.height();
    out->bytes.resize(std::size_t(out->width) * out->height * 3);
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        const std::uint32_t p = d.picture.row(y)[x];
        std::uint8_t* o = &out->bytes[(std::size_t(y) * out->width + x) * 3];
        o[0] = std::uint8_t(p >> 16), o[1] = std::uint8_t(p >> 8), o[2] = std::uint8_t(p);
      }
    return true;
  }
  return false;
}

// The picture fitted into w x h by box averages (never enlarged), as a packed DIB.
HGLOBAL PackedDib(const Rgb& in, int w, int h) {
  const double scale = std::min({1.0, double(w) / in.width, double(h) / in.height});
  const int ow = std::max(1, int(in.width * scale + 0.5)), oh = std::max(1, int(in.height * scale + 0.5));
  const std::size_t stride = (std::size_t(ow) * 3 + 3) & ~std::size_t(3);
  HGLOBAL block = plat::GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + stride * oh);
  auto* base = static_cast<std::uint8_t*>(plat::GlobalLock(block));
  if (!base) {
    plat::GlobalFree(block);
    return nullptr;
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = ow;
  header.biHeight = oh;  // bottom-up
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = DWORD(stride * oh);
  std::memcpy(base, &header, sizeof header);
  std::uint8_t* pixels = base + sizeof header;
  for (int oy = 0; oy < oh; ++oy) {
    const int y0 = oy * in.height / oh, y1 = std::max(y0 + 1, (oy + 1) * in.height / oh);
    std::uint8_t* row = pixels + std::size_t(oh - 1 - oy) * stride;
    for (int ox = 0; ox < ow; ++ox) {
      const int x0 = ox * in.width / ow, x1 = std::max(x0 + 1, (ox + 1) * in.width / ow);
      unsigned sum[3] = {0, 0, 0}, n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
          const std::uint8_t* p = &in.bytes[(std::size_t(y) * in.width + x) * 3];
          sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
        }
      row[ox * 3 + 0] = std::uint8_t(sum[2] / n);  // blue, green, red
      row[ox * 3 + 1] = std::uint8_t(sum[1] / n);
      row[ox * 3 + 2] = std::uint8_t(sum[0] / n);
    }
  }
  plat::GlobalUnlock(block);
  return block;
}

template <bool (*Read)(const std::string&, Rgb*)>
HGLOBAL Thumbnail(const char* path, int w, int h, int bits) {
  Rgb picture;
  if (!path || w <= 0 || h <= 0 || bits != 24 || !Read(plat::fs::ToHostPath(path), &picture)) return nullptr;
  return PackedDib(picture, w, h);
}

}  // namespace

extern "C" {

void* MAVdec_GetProcByOrdinal(int ordinal) {
  switch (ordinal) {
    case 1:
    case 2: return reinterpret_cast<void*>(&Thumbnail<ReadFirstPicture>);
    case 3: return reinterpret_cast<void*>(&Thumbnail<ReadJpeg>);
    default: return nullptr;
  }
}

}  // extern "C"
