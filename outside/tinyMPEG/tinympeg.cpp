// The picture is kept as its JPEG bytes. A turn is the lossless transform when the
// picture's size is whole blocks; otherwise the pixels are decoded, turned and encoded again.
#include "include/tinympeg.h"

#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/fs/files.h"

// LoadImage and TurnImage create it with new, and the caller gives it back through ReleaseImage.
struct TinyMpegImage {
  std::string jpeg;
};

namespace {

constexpr int kQuality = 95;

// Takes a CP932 path whose closing zero lies within kTinyMpegPathBytes; strnlen looks no further
// than that. For a null or unterminated path it returns false and leaves *out alone.
bool HostText(const char* path, std::string* out) {
  if (!path || ::strnlen(path, kTinyMpegPathBytes) >= std::size_t(kTinyMpegPathBytes)) return false;
  *out = plat::Cp932ToUtf8(path);
  return true;
}

// Destroys the TurboJPEG handle on every way out of a function. h is null when the init call
// failed, so users test it before use.
struct Handle {
  explicit Handle(tjhandle h) : h(h) {}
  ~Handle() {
    if (h) tjDestroy(h);
  }
  tjhandle h;
};

// Parses the header without decoding pixels, which also serves the loading calls as their test
// that the bytes are a JPEG. The outputs count only when it returns true.
bool Header(const std::string& jpeg, int* w, int* h, int* subsampling, int* colorspace) {
  Handle d(tjInitDecompress());
  return d.h && tjDecompressHeader3(d.h, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), w, h,
                                    subsampling, colorspace) == 0;
}

// Decodes, turns the pixels and encodes again: for sizes the lossless transform cannot take.
bool TurnPixels(const std::string& jpeg, int code, std::string* out) {
  int w = 0, h = 0, ss = 0, cs = 0;
  if (!Header(jpeg, &w, &h, &ss, &cs)) return false;
  const bool grey = cs == TJCS_GRAY;
  const int pf = grey ? TJPF_GRAY : TJPF_RGB, bpp = grey ? 1 : 3;
  // The cast comes first so that the whole product is computed as size_t and not as int.
  std::vector<unsigned char> pixels(std::size_t(w) * h * bpp);
  Handle d(tjInitDecompress());
  if (!d.h || tjDecompress2(d.h, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), pixels.data(), w,
                            0, h, pf, TJFLAG_ACCURATEDCT) != 0)
    return false;
  // A quarter turn swaps the sides: 30 x 20 becomes 20 x 30. A half turn keeps them.
  const bool quarter = code == kTurnRight || code == kTurnLeft;
  const int tw = quarter ? h : w, th = quarter ? w : h;
  std::vector<unsigned char> turned(pixels.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // In a picture 3 wide and 2 high, the top left pixel (0,0) goes to (1,0) on a right turn,
      // the top right of the 2 x 3 result; to (0,2) on a left turn, its bottom left; and to (2,1)
      // on a half turn. Each source pixel has its own target, so the result is filled completely.
      int tx, ty;
      if (code == kTurnRight) tx = h - 1 - y, ty = x;
      else if (code == kTurnLeft) tx = y, ty = w - 1 - x;
      else tx = w - 1 - x, ty = h - 1 - y;
      std::memcpy(&turned[(std::size_t(ty) * tw + tx) * bpp], &pixels[(std::size_t(y) * w + x) * bpp], bpp);
    }
  Handle c(tjInitCompress());
  // A null buffer makes TurboJPEG allocate the output itself, so it has to be released with
  // tjFree, after the bytes are copied out.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Colour pictures keep the subsampling of the source, so encoding again does not choose a new
  // one.
  const int sampling = grey ? TJSAMP_GRAY : ss;
  if (!c.h || tjCompress2(c.h, turned.data(), tw, 0, th, pf, &buffer, &size, sampling, kQuality, TJFLAG_ACCURATEDCT) != 0) {
    tjFree(buffer);
    return false;
  }
  out->assign(reinterpret_cast<char*>(buffer), size);
  tjFree(buffer);
  return true;
}

}  // namespace

extern "C" {

// Returns 0, or -1 with *info untouched. The structure is cleared before it is filled, so fields
// not set here are zero.
int tinyMPEG_GetImageInfo(const char* path, TinyMpegImageInfo* info) {
  std::string p;
  if (!info || !HostText(path, &p)) return -1;
  const auto bytes = plat::fs::ReadFile(p);
  int w = 0, h = 0, ss = 0, cs = 0;
  if (!bytes || !Header(*bytes, &w, &h, &ss, &cs)) return -1;
  *info = {};
  info->width = w;
  info->height = h;
  info->components = cs == TJCS_GRAY ? 1 : 3;
  return 0;
}

// On success the caller owns *image; on failure it is not written, so its old value must not be
// taken for a picture.
int tinyMPEG_LoadImage(const char* path, TinyMpegImage** image, const TinyMpegImageInfo*) {
  std::string p;
  if (!image || !HostText(path, &p)) return -1;
  auto bytes = plat::fs::ReadFile(p);
  int w = 0, h = 0, ss = 0, cs = 0;
  if (!bytes || !Header(*bytes, &w, &h, &ss, &cs)) return -1;
  *image = new TinyMpegImage{std::move(*bytes)};
  return 0;
}

// Setting the caller's pointer to null makes a second release of the same variable harmless, as
// deleting null does nothing.
int tinyMPEG_ReleaseImage(TinyMpegImage** image) {
  if (!image) return -1;
  delete *image;
  *image = nullptr;
  return 0;
}

// Writes the kept JPEG bytes as they are, so saving costs no quality.
int tinyMPEG_SaveImage(const char* path, TinyMpegImage* image, const TinyMpegImageInfo*) {
  std::string p;
  if (!image || !HostText(path, &p)) return -1;
  return plat::fs::WriteFile(p, image->jpeg) ? 0 : -1;
}

// The source picture stays as it was; *turned is a separate picture with its own release, set only
// on success.
int tinyMPEG_TurnImage(TinyMpegImage* image, TinyMpegImage** turned, int code) {
  if (!image || !turned || (code != kTurnRight && code != kTurnLeft && code != kTurnHalf)) return -1;
  Handle t(tjInitTransform());
  if (!t.h) return -1;
  tjtransform xf;
  std::memset(&xf, 0, sizeof xf);
  xf.op = code == kTurnRight ? TJXOP_ROT90 : code == kTurnLeft ? TJXOP_ROT270 : TJXOP_ROT180;
  // With this option the transform fails instead of leaving edge blocks unturned, and that failure
  // leads to TurnPixels. With 16 x 16 blocks a half turn of 640 x 480 is lossless, while 650
  // leaves 10 columns over and goes through the pixels.
  xf.options = TJXOPT_PERFECT;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::string out;
  if (tjTransform(t.h, reinterpret_cast<const unsigned char*>(image->jpeg.data()), image->jpeg.size(), 1, &buffer,
                  &size, &xf, 0) == 0) {
    out.assign(reinterpret_cast<char*>(buffer), size);
  } else if (!TurnPixels(image->jpeg, code, &out)) {
    tjFree(buffer);
    return -1;
  }
  tjFree(buffer);
  *turned = new TinyMpegImage{std::move(out)};
  return 0;
}

}  // extern "C"
