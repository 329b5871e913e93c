// libFuzzer entry for the program-stream reader (run: mpeg_stream_fuzz fuzz/corpus).
#include <cstddef>
#include <cstdint>

#include "outside/M2Edit/mpeg_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mpeg::StreamInfo info;
  mpeg::ParseProgramStream(data, size, &info);
  return 0;
}
