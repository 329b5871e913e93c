// The library's two exports: read the file, decode it, hand the content out.
#include "include/mtdcepg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "epg/decoder/epg_decode.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

bool DecodePath(const char* input, std::string* plain) {
  if (input == nullptr) return false;
  // The limit is one byte above the largest acceptable file, so an over-long type 0 payload
  // arrives as 65537 bytes and is refused rather than decoded cut short.
  auto file = plat::fs::ReadFile(input, epg::kMaxEpgHeader + epg::kMaxEpgData + 1);
  return file && epg::DecodeEpgFile(*file, plain);
}

}  // namespace

extern "C" int MTDCGetEPG(const char* input, const char* output) {
  std::string plain;
  // Decoding comes before the output is opened, so a bad input leaves an existing output file
  // untouched.
  if (output == nullptr || !DecodePath(input, &plain)) return 0;
  const std::string host = plat::fs::ToHostPath(output);
  if (host.empty()) return 0;
  std::FILE* f = std::fopen(host.c_str(), "wb");
  if (f == nullptr) return 0;
  const bool written = std::fwrite(plain.data(), 1, plain.size(), f) == plain.size();
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return 1;
  std::remove(host.c_str());  // no partial output survives a failure
  return 0;
}

extern "C" HGLOBAL MTDCGetEPGGlobal(const char* input, int* length) {
  std::string plain;
  if (!DecodePath(input, &plain)) return nullptr;
  // The extra zeroed byte ends the content with a NUL and keeps the request non-zero for empty
  // content; `length` does not count it.
  HGLOBAL block = plat::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, plain.size() + 1);
  if (block == nullptr) return nullptr;
  void* p = plat::GlobalLock(block);
  if (p == nullptr) {
    plat::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, plain.data(), plain.size());
  plat::GlobalUnlock(block);
  if (length != nullptr) *length = static_cast<int>(plain.size());
  return block;
}
