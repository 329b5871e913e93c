#include "outside/WinDVDX/disc_open.h"

#include <dvdnav/dvdnav.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "outside/WinDVDX/ifo_check.h"

namespace windvdx {

namespace {

// The library's last error, in its words; its warnings and notes are dropped. The library
// keeps its logger for the navigation's life, so the line lives with the thread.
thread_local std::string t_lastError;

void KeepError(void*, dvdnav_logger_level_t level, const char* format, va_list args) {
  if (level != DVDNAV_LOGGER_LEVEL_ERROR || !format) return;
  char line[256];
  std::vsnprintf(line, sizeof line, format, args);
  t_lastError = line;
}
constexpr dvdnav_logger_cb kLogger{KeepError};

void SayOnce(char letter, const std::string& why, std::string* lastSaid) {
  if (lastSaid && *lastSaid == why) return;
  if (lastSaid) *lastSaid = why;
  std::fprintf(stderr, "WinDVDX: the disc in %c: cannot be played: %s\n", letter, why.c_str());
}

}  // namespace

dvdnav_s* OpenNavigation(char letter, const std::string& hostFolder, std::string* lastSaid) {
  const std::filesystem::path videoTs = std::filesystem::path(hostFolder) / "VIDEO_TS";
  if (std::string problem = CheckVideoTs(videoTs.string()); !problem.empty()) {
    SayOnce(letter, problem, lastSaid);
    return nullptr;
  }
  t_lastError.clear();
  dvdnav_t* nav = nullptr;
  if (dvdnav_open2(&nav, nullptr, &kLogger, hostFolder.c_str()) != DVDNAV_STATUS_OK) {
    if (nav) dvdnav_close(nav);
    SayOnce(letter, t_lastError.empty() ? "the navigation cannot read it" : t_lastError, lastSaid);
    return nullptr;
  }
  if (lastSaid) lastSaid->clear();
  return nav;
}

void CloseNavigation(dvdnav_s* nav) {
  if (nav) dvdnav_close(nav);
}

}  // namespace windvdx
