// The names of a TV recording's files: the start time (to the minute, or to the second for
// a continuation and for a name the engine asks for) followed by the source's suffix.
#pragma once

#include <cstdint>
#include <string>

namespace video {

// What is recorded: a tuner channel, or the composite or S-video input (`ChannelCode` high
// word 4 or 5).
struct RecordingSource {
  enum Kind { Channel, Composite, SVideo };
  Kind kind = Channel;
  int channel = 0;  // the channel number (tuner channels)

  static RecordingSource FromChannelCode(int code);
};

// "%Y%m%d-%H%M" (or "%Y%m%d-%H%M%S" for a continuation) of the local time `unixTime`, then
// "-%02d-%02d.mpg" (channel, pane kind), "-v1-%02d.mpg" or "-s1-%02d.mpg" (pane kind).
std::string RecordingFileName(std::int64_t unixTime, const RecordingSource& source, int paneKind, bool continuation);
// The same after a start-time text of the caller's (the reservation slots' own clock fields).
std::string RecordingFileName(const std::string& base, const RecordingSource& source, int paneKind);
// The name given to the engine when it asks for one: "%Y%m%d-%H%M%S" then "-%02d.mpg"
// (channel), "-v1.mpg" or "-s1.mpg".
std::string EngineRequestFileName(std::int64_t unixTime, const RecordingSource& source);

}  // namespace video
