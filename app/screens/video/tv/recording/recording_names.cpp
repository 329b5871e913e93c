/*
 * Turns a start time into local-time text and appends a suffix picked by the kind of source. The
 * time-taking overload formats the time and passes the text to the base-taking one, so both share
 * the same suffixes. The engine's names always go to the second and carry no pane kind.
 */
#include "app/screens/video/tv/recording/recording_names.h"

#include <cstdio>
#include <ctime>

#include "app/screens/video/tv/logic/input_codes.h"

namespace video {
namespace {

std::string LocalTimeText(std::int64_t unixTime, const char* format) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm local{};
  localtime_r(&t, &local);
  // The longest format used here, as in "20261217-013015", needs 16 bytes with its terminator.
  // strftime returns 0 when the text does not fit, which would give an empty string.
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

std::string Printf(const char* format, const std::string& base, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, base.c_str(), a, b);
  return text;
}

}  // namespace

RecordingSource RecordingSource::FromChannelCode(int code) {
  // The unsigned cast keeps a negative code from shifting in sign bits. 0x40002 gives 4, the
  // composite input; a plain 12 gives 0 and falls to the default as channel 12.
  switch (static_cast<std::uint32_t>(code) >> 16) {
    case kCompositeKind: return {Composite, code};
    case kSVideoKind: return {SVideo, code};
    default: return {Channel, code};
  }
}

std::string RecordingFileName(std::int64_t unixTime, const RecordingSource& source, int paneKind, bool continuation) {
  return RecordingFileName(LocalTimeText(unixTime, continuation ? "%Y%m%d-%H%M%S" : "%Y%m%d-%H%M"), source, paneKind);
}

std::string RecordingFileName(const std::string& base, const RecordingSource& source, int paneKind) {
  switch (source.kind) {
    case RecordingSource::Composite: return Printf("%s-v1-%02d.mpg", base, paneKind);
    case RecordingSource::SVideo: return Printf("%s-s1-%02d.mpg", base, paneKind);
    default: return Printf("%s-%02d-%02d.mpg", base, source.channel, paneKind);
  }
}

std::string EngineRequestFileName(std::int64_t unixTime, const RecordingSource& source) {
  const std::string base = LocalTimeText(unixTime, "%Y%m%d-%H%M%S");
  switch (source.kind) {
    case RecordingSource::Composite: return base + "-v1.mpg";
    case RecordingSource::SVideo: return base + "-s1.mpg";
    default: return Printf("%s-%02d.mpg", base, source.channel);
  }
}

}  // namespace video
