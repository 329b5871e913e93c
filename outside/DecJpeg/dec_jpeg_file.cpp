/*
 * Checks the arguments, turns a path without a leading slash into a host path, reads the file
 * under a 64 MiB limit and passes its bytes to the shared decoder, with null as the answer to each
 * failure.
 */
#include "outside/DecJpeg/dec_jpeg_file.h"

#include <string>

#include "outside/DecJpeg/jpeg_decode.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

constexpr std::size_t kMaxFileBytes = 64u << 20;

}  // namespace

extern "C" HGLOBAL DecJpeg_DecodeFile(const char* path, int width, int height, int bits) {
  if (!path || !*path || (bits != 8 && bits != 24)) return nullptr;
  const std::string host = path[0] == '/' ? std::string(path) : plat::fs::ToHostPath(path);
  if (host.empty()) return nullptr;
  const auto bytes = plat::fs::ReadFile(host, kMaxFileBytes);
  if (!bytes || bytes->empty()) return nullptr;
  return decjpeg::DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<unsigned long>(bytes->size()), bits, width, height);
}
