/*
 * Loads at most the first kStreamHeadBytes of a file and hands them to ParseProgramStream,
 * returning false for a null path or a failed read.
 */
#include "outside/M2Edit/stream_file.h"

#include "platform/base/text.h"
#include "platform/fs/files.h"

namespace mpeg {

bool ParseStreamFile(const char* cp932Path, StreamInfo* info) {
  if (cp932Path == nullptr) return false;
  auto head = plat::fs::ReadFile(plat::Cp932ToUtf8(cp932Path), kStreamHeadBytes);
  if (!head) return false;
  return ParseProgramStream(reinterpret_cast<const std::uint8_t*>(head->data()), head->size(), info);
}

}  // namespace mpeg
