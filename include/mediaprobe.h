// MediaProbe: the format of an MPEG file (system path, CP932) as a _FORMAT_INFO record.
#pragma once

#include "include/format_info.h"
#include "platform/base/win_types.h"

extern "C" {
// 1 when the file is an MPEG-1 or MPEG-2 program stream and `info` was filled; 0 otherwise,
// with `info` as the caller left it.
__attribute__((visibility("default"))) LONG MediaProbe(const char* path, _FORMAT_INFO* info);
}
