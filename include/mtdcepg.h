// MTDCEPG: decodes one downloaded EPG data file (header, descrambling, zlib).
// Paths are system paths (platform/fs maps them to the host).
#pragma once

#include "platform/base/global_memory.h"

#ifdef __cplusplus
extern "C" {
#endif

// Writes the plain content of `input` to `output`. 1 when every byte was written, else 0;
// a failed call leaves no output file behind.
__attribute__((visibility("default"))) int MTDCGetEPG(const char* input, const char* output);

// The plain content in a movable, zero-filled block one byte longer than the content (so a
// zero byte follows it); the caller frees it with plat::GlobalFree. *length is written only
// on success; nullptr on any failure.
__attribute__((visibility("default"))) HGLOBAL MTDCGetEPGGlobal(const char* input, int* length);

#ifdef __cplusplus
}
#endif
