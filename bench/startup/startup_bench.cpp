// Starts build/bin/TarvoFenView on a fresh demo machine on the headless screen, several times,
// and reports the time from the start to its first painted frame (the scripted driver's first
// step after the main window exists runs once the queue, paints included, is empty) and the
// program's peak memory (VmHWM) at that point, and the processor time it took (steadier than
// the wall time on a busy machine). Goal: under 1 s. Then it starts the program in TV mode
// ("TV": live TV) and reports its peak memory 10 s after the main window exists, and on the
// library screen ("LIB") 3 s after. Last the same TV mode on SDL (the X server of DISPLAY, else
// an Xvfb of its own at 1280x1024; sound to ALSA's null device), 10 s after the start: the
// script drives the headless screen only, so there the clock starts at the spawn.
//
//   build/bench/startup_bench [runs]
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string Here() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, n > 0 ? std::size_t(n) : 0);
  return self.substr(0, self.rfind('/'));
}

long PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The processor time the process has used (user and system), in milliseconds: less sensitive
// than the wall time to a busy machine.
double CpuMs(pid_t pid) {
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

// The resident memory of `pid` by kind of mapping, in KB: shared libraries, the heap, other
// anonymous memory (thread arenas and stacks, large blocks), mapped files (fonts, data) and
// the rest. Shows where a change in the peak comes from.
std::vector<std::pair<std::string, long>> ResidentByKind(pid_t pid) {
  std::vector<std::pair<std::string, long>> kinds = {
      {"shared libraries", 0}, {"heap", 0}, {"anonymous", 0}, {"mapped files", 0}, {"other", 0}};
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  std::size_t kind = 4;
  while (std::getline(smaps, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      kinds[kind].second += std::atol(line.c_str() + 4);
    } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode >> path;
      if (path.empty()) kind = 2;
      else if (path == "[heap]") kind = 1;
      else if (path.find(".so") != std::string::npos) kind = 0;
      else if (path[0] == '/') kind = 3;
      else kind = 4;
    }
  }
  return kinds;
}

void PrintKinds(const std::vector<std::pair<std::string, long>>& kinds) {
  for (const auto& [name, kb] : kinds) std::printf("  %-18s %6.1f MB\n", name.c_str(), kb / 1024.0);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Ends a process this program started: asked first, then made to.
void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

// The peak memory of `exe` in TV mode on SDL, 10 s after the start, in KB; -1 without an X
// server.
long SdlTvPeakKb(const std::string& exe) {
  pid_t xvfb = -1;
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  if (display.empty()) {
    if (!Exists("/usr/bin/Xvfb")) return -1;
    int n = 90;
    while (Exists("/tmp/.X11-unix/X" + std::to_string(n)) || Exists("/tmp/.X" + std::to_string(n) + "-lock")) ++n;
    display = ":" + std::to_string(n);
    xvfb = Spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (xvfb < 0) return -1;
    for (int i = 0; i < 100 && !Exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("TARVO_UI_BACKEND", "sdl", 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::setenv("AUDIODEV", "null", 1);
  ::unsetenv("TARVO_UI_SCRIPT");
  long kb = -1;
  if (const pid_t pid = Spawn({exe, "TV"}); pid > 0) {
    int status = 0;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(10) && ::waitpid(pid, &status, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (::kill(pid, 0) == 0) {
      kb = PeakKb(pid);
      Stop(pid);
    } else {
      std::fprintf(stderr, "startup_bench: the program ended early on SDL\n");
    }
  }
  if (xvfb > 0) Stop(xvfb);
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string bin = Here() + "/../bin";
  char folder[] = "/tmp/tarvo-startup-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  const std::string work = folder, root = work + "/machine";
  if (std::system(("'" + bin + "/make-demo-machine' '" + root + "' >/dev/null").c_str()) != 0) {
    std::fprintf(stderr, "startup_bench: the demo machine could not be made\n");
    return 1;
  }
  const std::string ready = work + "/ready.json";
  ::setenv("TARVO_MACHINE_ROOT", root.c_str(), 1);
  ::setenv("TARVO_UI_BACKEND", "headless", 1);
  ::setenv("TARVO_UI_SCRIPT", (work + "/steps.txt").c_str(), 1);
  ::setenv("TARVO_POWER", "record", 1);
  const std::string exe = bin + "/TarvoFenView";

  // One start with `args` running `steps` (the last of which writes the ready file before a
  // short wait and the end): the wall time to the ready file, the peak memory and processor
  // time then. False when the program ended before.
  struct Sample {
    double ms = 0, cpuMs = 0;
    long kb = 0;
    std::vector<std::pair<std::string, long>> kinds;
  };
  const auto runOnce = [&](std::vector<std::string> args, const std::string& steps, Sample* out) {
    std::ofstream(work + "/steps.txt") << steps << "tree " << ready << "\nwait 200\nquit\n";
    ::unlink(ready.c_str());
    args.insert(args.begin(), exe);
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(args);
    if (pid < 0) return false;
    bool painted = false;
    int status = 0;
    while (!(painted = Exists(ready)) && ::waitpid(pid, &status, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    out->ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!painted) {
      std::fprintf(stderr, "startup_bench: the program ended before its first frame\n");
      return false;
    }
    out->kb = PeakKb(pid);
    out->cpuMs = CpuMs(pid);
    out->kinds = ResidentByKind(pid);
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::fprintf(stderr, "startup_bench: the program ended with status %d\n", status);
    return true;
  };

  std::vector<double> ms, cpuMs;
  long peak = 0;
  for (int run = 0; run <= runs; ++run) {  // run 0 warms the file cache and is not counted
    Sample sample;
    if (!runOnce({}, "wait class=TarvoFenView 20000\n", &sample)) return 1;
    if (run == 0) continue;
    ms.push_back(sample.ms);
    cpuMs.push_back(sample.cpuMs);
    peak = std::max(peak, sample.kb);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("start-up to the first painted frame: median %.0f ms, best %.0f ms, worst %.0f ms (%d runs; goal < 1000 ms)\n",
              ms[ms.size() / 2], ms.front(), ms.back(), runs);
  std::sort(cpuMs.begin(), cpuMs.end());
  std::printf("processor time to the first painted frame: median %.0f ms\n", cpuMs[cpuMs.size() / 2]);
  std::printf("peak memory (VmHWM): %.1f MB\n", peak / 1024.0);

  std::vector<long> tvKb;
  Sample best;
  for (int run = 0; run < 3; ++run) {
    Sample sample;
    if (!runOnce({"TV"}, "wait class=TarvoFenView 20000\nwait 10000\n", &sample)) return 1;
    tvKb.push_back(sample.kb);
    if (run == 0 || sample.kb < best.kb) best = sample;
  }
  std::sort(tvKb.begin(), tvKb.end());
  std::printf("peak memory in TV mode 10 s after the start (VmHWM, headless): median %.1f MB (3 runs)\n",
              tvKb[1] / 1024.0);
  std::printf("resident then, by kind of mapping (the best run):\n");
  PrintKinds(best.kinds);
  // The library screen plays nothing until asked: no media libraries belong in it.
  Sample library;
  if (!runOnce({"LIB"}, "wait class=TarvoFenView 20000\nwait 3000\n", &library)) return 1;
  std::printf("peak memory on the library screen 3 s after the start (VmHWM, headless): %.1f MB\n",
              library.kb / 1024.0);
  std::vector<long> sdlKb;
  for (int run = 0; run < 3; ++run)
    if (const long kb = SdlTvPeakKb(exe); kb > 0) sdlKb.push_back(kb);
  std::sort(sdlKb.begin(), sdlKb.end());
  if (sdlKb.empty())
    std::printf("peak memory in TV mode 10 s after the start (VmHWM, SDL): no X server\n");
  else
    std::printf("peak memory in TV mode 10 s after the start (VmHWM, SDL): median %.1f MB (%zu runs)\n",
                sdlKb[sdlKb.size() / 2] / 1024.0, sdlKb.size());
  std::system(("rm -rf '" + work + "'").c_str());
  return 0;
}
