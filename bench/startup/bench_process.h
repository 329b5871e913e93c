// What the benchmarks that run the main program as a process share: starting and ending it,
// its processor time and peak memory, and an X server of their own.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

// The folder of this program.
inline std::string Here() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, n > 0 ? std::size_t(n) : 0);
  return self.substr(0, self.rfind('/'));
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The peak resident memory (VmHWM) of `pid`, in KB; -1 when it is gone.
inline long PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The processor time the process has used (user and system), in milliseconds: less sensitive
// than the wall time to a busy machine.
inline double CpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t at = text.rfind(')');
  if (at == std::string::npos) return -1;
  std::istringstream fields(text.substr(at + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return double(user + system) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

inline pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Ends a process this program started: asked first, then made to.
inline void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

// An X server for the SDL screen: the one of DISPLAY, else an Xvfb of its own at 1280x1024
// (ended with the object). Empty display when there is none.
class XServer {
 public:
  XServer() {
    display_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (!display_.empty() || !Exists("/usr/bin/Xvfb")) return;
    int n = 90;
    while (Exists("/tmp/.X11-unix/X" + std::to_string(n)) || Exists("/tmp/.X" + std::to_string(n) + "-lock")) ++n;
    const std::string display = ":" + std::to_string(n);
    xvfb_ = Spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (xvfb_ < 0) return;
    for (int i = 0; i < 100 && !Exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    display_ = display;
  }
  ~XServer() {
    if (xvfb_ > 0) Stop(xvfb_);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }

  // The environment of a program shown on this server, with sound to ALSA's null device.
  void UseForPrograms() const {
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("TARVO_UI_BACKEND", "sdl", 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "null", 1);
    ::unsetenv("TARVO_UI_SCRIPT");
  }

 private:
  std::string display_;
  pid_t xvfb_ = -1;
};

}  // namespace bench
