/*
 * Builds, saves and loads the fixed-size header that accompanies a recording. The caller allocates
 * a header from an existing recording, fills in the format bytes, saves it and then frees it;
 * loading copies a file into the caller's own buffer. The size passed in must match the header
 * size exactly, or the call is refused.
 */
#include "outside/MpegMtv/mpegmtv.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/text.h"
#include "platform/fs/files.h"

extern "C" void* MTV_AllocMtv(DWORD blockSize, DWORD* size, const char* creator, const char* mpgPath, DWORD* reserved,
                              DWORD /*flags*/) {
  if (size == nullptr || *size != kMtvHeaderSize || creator == nullptr || mpgPath == nullptr ||
      (reserved != nullptr && *reserved != 0))
    return nullptr;
  // Looks at one byte more than the limit: 255 bytes of text pass, while anything longer counts as
  // 256 and is refused.
  std::size_t creatorLength = strnlen(creator, kMtvCreatorMax + 1);
  if (creatorLength > kMtvCreatorMax) return nullptr;
  auto length = plat::fs::FileSize(plat::Cp932ToUtf8(mpgPath));
  if (!length) return nullptr;

  // Zero filling also ends the creator text, since only its characters are copied below.
  auto* header = static_cast<BYTE*>(std::calloc(1, kMtvHeaderSize));
  if (header == nullptr) return nullptr;
  const DWORD headerSize = kMtvHeaderSize;
  const ULONGLONG recordingLength = *length;
  std::memcpy(header, &headerSize, 4);
  std::memcpy(header + 4, &blockSize, 4);
  std::memcpy(header + 8, &recordingLength, 8);
  std::memcpy(header + kMtvCreatorOffset, creator, creatorLength);
  return header;
}

extern "C" int MTV_SaveFile(const char* mtvPath, const void* header, const DWORD* size, DWORD /*flags*/) {
  if (mtvPath == nullptr || header == nullptr || size == nullptr || *size != kMtvHeaderSize) return 1;
  std::string_view bytes(static_cast<const char*>(header), *size);
  return plat::fs::WriteFileAtomic(plat::Cp932ToUtf8(mtvPath), bytes) ? 0 : 1;
}

extern "C" void MTV_FreeMtv(void* header, DWORD /*flags*/) { std::free(header); }

extern "C" int MTV_LoadFile(const char* mtvPath, void* buffer, DWORD* size, DWORD /*flags*/) {
  if (mtvPath == nullptr || buffer == nullptr || size == nullptr || *size != kMtvHeaderSize) return 1;
  // The limit is one byte above the header size, so a longer file cannot pass as a header cut to
  // 568 bytes.
  auto bytes = plat::fs::ReadFile(plat::Cp932ToUtf8(mtvPath), kMtvHeaderSize + 1);
  if (!bytes || bytes->size() != kMtvHeaderSize) return 1;
  std::memcpy(buffer, bytes->data(), kMtvHeaderSize);
  return 0;
}
