// IK6FILE stand-in: JPEG pictures through libjpeg. Paths are system paths in CP932.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "include/ik6.h"
#include "outside/IK6/ik6_image.h"
#include "platform/base/text.h"
#include "platform/fs/paths.h"

namespace {

// The manager must stay the first member: libjpeg hands back only a pointer to it, and OnError
// casts that to the whole struct.
struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default one ends the process. The jump
// makes a bad picture an ordinary failure of Read.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

// Reads the header only (`pixels` null) or the whole picture.
bool Read(const char* path, ik6::Image* pixels, int* width, int* height) {
  if (!path) return false;
  const std::string host = plat::fs::ToHostPath(plat::Cp932ToUtf8(path));
  FILE* f = host.empty() ? nullptr : std::fopen(host.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct info;
  ErrorJump error;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = OnError;
  // Must come before the first libjpeg call that can fail. A later error resumes here with a
  // nonzero value, and this branch releases the decoder and the file.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  *width = int(info.image_width), *height = int(info.image_height);
  if (pixels) {
    // Takes effect only between reading the header and starting. It makes grey pictures come out
    // with three bytes per pixel too, as the buffer size assumes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    pixels->width = int(info.output_width), pixels->height = int(info.output_height);
    pixels->rgb.resize(std::size_t(pixels->width) * pixels->height * 3);
    // jpeg_read_scanlines advances output_scanline itself, which both picks the next row and ends
    // the loop.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = &pixels->rgb[std::size_t(info.output_scanline) * pixels->width * 3];
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  return true;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) IKIMAGE IKJpegFileLoad(const char* path, int, const char*, const char*,
                                                               const char*) {
  auto* image = new ik6::Image;
  int w = 0, h = 0;
  if (Read(path, image, &w, &h)) return image;
  // A failure midway may leave the picture partly filled, so it is dropped whole. On success the
  // caller owns it.
  delete image;
  return nullptr;
}

__attribute__((visibility("default"))) IKFileInfo* IKFileType(const char* path, int, IKFileInfo* info) {
  int w = 0, h = 0;
  // The caller's record is written only after the header has been read, so a failure leaves it
  // untouched.
  if (!info || !Read(path, nullptr, &w, &h)) return nullptr;
  std::memset(info, 0, sizeof *info);
  // Fixed at 24, matching the RGB that loading delivers, even if the file itself is grey.
  info->bits = 24;
  info->width = w;
  info->height = h;
  return info;
}

}  // extern "C"
