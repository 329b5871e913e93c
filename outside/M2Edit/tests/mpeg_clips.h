// Real MPEG files for tests, made by the ffmpeg program into the test's own folder, and
// the values ffprobe reports for them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace mpegtest {

bool HaveFfmpeg();

// One second of testsrc at `width`×`height` and a sine at `sampleRate` (0: no sound),
// encoded with `args` (space-separated ffmpeg output options: codecs, rates, format).
bool MakeClip(const std::string& path, int width, int height, int sampleRate, const std::string& args);

// "key=value" lines of `ffprobe -show_streams` for the first stream of `kind` ("v" or
// "a"); the first line of a key wins. Empty when ffprobe fails.
std::map<std::string, std::string> ProbeStream(const std::string& path, const std::string& kind);

// Runs a program by argument vector; stdout goes to `stdoutPath` ("" for /dev/null).
// The exit status, or -1 when it could not run.
int Run(const std::vector<std::string>& argv, const std::string& stdoutPath = "");

}  // namespace mpegtest
