// Reads the head of an MPEG file named by a CP932 system path and parses it; shared by the
// M2Edit and MMaker stand-ins.
#pragma once

#include "outside/M2Edit/mpeg_stream.h"

namespace mpeg {

bool ParseStreamFile(const char* cp932Path, StreamInfo* info);

}  // namespace mpeg
