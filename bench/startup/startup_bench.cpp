// Starts build/bin/TarvoFenView on a fresh demo machine on the headless screen, several times,
// and reports the time from the start to its first painted frame (the scripted driver's first
// step after the main window exists runs once the queue, paints included, is empty) and the
// program's peak memory (VmHWM) at that point, and the processor time it took (steadier than
// the wall time on a busy machine). Goal: under 1 s. Then the work of one start to its first
// painted frame: its lock and stat calls (counted by strace, when there is one) and the files
// it writes, with those that hold at that frame the bytes they had before the start. The
// machine's load is printed beside the times. Then it starts the program in
// TV mode ("TV": live TV) and reports its peak memory 10 s after the main window exists, on the
// library screen ("LIB") 3 s after, and going from TV mode to the library and on to the home
// screen, with the demo's photos and again with camera-sized ones. Last the same TV mode on
// SDL (the X server of DISPLAY, else an Xvfb of its own at 1280x1024; sound to ALSA's null
// device), 10 s after the start: the script drives the headless screen only, so there the
// clock starts at the spawn.
//
//   build/bench/startup_bench [runs] [start]
//
// With "start" it stops after the start's figures (time, processor time, calls, files), for
// runs that alternate two builds.
#include <sys/inotify.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "bench/startup/bench_process.h"

using bench::Clock;
using bench::CpuMs;
using bench::Exists;
using bench::PeakKb;
using bench::Spawn;
using bench::Stop;

namespace {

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

// The machine's load average over the last minute: times are read beside it.
double Load() {
  double load = -1;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

void PrintKinds(const std::vector<std::pair<std::string, long>>& kinds) {
  for (const auto& [name, kb] : kinds) std::printf("  %-18s %6.1f MB\n", name.c_str(), kb / 1024.0);
}

// The peak memory of `exe` in TV mode on the X server of `x`, 10 s after the start, in KB.
long SdlTvPeakKb(const std::string& exe, const bench::XServer& x) {
  x.UseForPrograms();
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
  return kb;
}

// The files below `root` and their bytes.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    files[it->path().string()] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

// Counts the writes of files below a folder: a file closed after it was changed, renamed into
// place, or (an open database) changed and left open, is written once.
class WriteWatch {
 public:
  explicit WriteWatch(const std::string& root) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    std::error_code ec;
    Watch(root);
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) Watch(it->path().string());
  }
  ~WriteWatch() { ::close(fd_); }
  WriteWatch(const WriteWatch&) = delete;
  WriteWatch& operator=(const WriteWatch&) = delete;

  void Poll() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        p += sizeof(inotify_event) + e->len;
        const auto folder = folders_.find(e->wd);
        if (folder == folders_.end() || e->len == 0) continue;
        const std::string path = folder->second + "/" + e->name;
        if (e->mask & IN_ISDIR) {
          if (e->mask & (IN_CREATE | IN_MOVED_TO)) Watch(path);
          continue;
        }
        if (e->mask & IN_MODIFY) changed_.insert(path);
        if ((e->mask & IN_CLOSE_WRITE) && changed_.erase(path)) ++writes_[path];
        if (e->mask & IN_MOVED_TO) {
          changed_.erase(path);
          ++writes_[path];
        }
        if (e->mask & IN_MOVED_FROM) changed_.erase(path);
      }
    }
  }
  // Each file written and how often, files still open and changed counted once.
  std::map<std::string, int> Writes() {
    Poll();
    std::map<std::string, int> all = writes_;
    for (const std::string& open : changed_) ++all[open];
    return all;
  }

 private:
  void Watch(const std::string& folder) {
    const int wd =
        ::inotify_add_watch(fd_, folder.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE);
    if (wd >= 0) folders_[wd] = folder;
  }

  int fd_;
  std::map<int, std::string> folders_;
  std::set<std::string> changed_;
  std::map<std::string, int> writes_;
};

// The lock, stat and user-id calls in an strace log of a start (file descriptors shown with
// their paths), and the locks on the registry's hives among them.
struct SystemCalls {
  long locks = 0, hiveLocks = 0, stats = 0, euid = 0;
};
SystemCalls CountCalls(const std::string& log) {
  SystemCalls calls;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    // "PID  name(args) = result"
    const std::size_t at = line.find_first_not_of(' ', line.find(' '));
    const std::string call = at == std::string::npos ? line : line.substr(at);
    const bool lock =
        (call.rfind("fcntl(", 0) == 0 && call.find("LK") != std::string::npos) || call.rfind("flock(", 0) == 0;
    calls.locks += lock;
    calls.hiveLocks += lock && call.find("/hives/") != std::string::npos;
    if (call.rfind("geteuid(", 0) == 0) ++calls.euid;
    const std::size_t name = call.find("stat");
    if (!lock && name != std::string::npos && name < call.find('(')) ++calls.stats;
  }
  return calls;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string bin = bench::Here() + "/../bin";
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
  const double loadBefore = Load();
  for (int run = 0; run <= runs; ++run) {  // run 0 warms the file cache and is not counted
    Sample sample;
    if (!runOnce({}, "wait class=TarvoFenView 20000\n", &sample)) return 1;
    if (run == 0) continue;
    ms.push_back(sample.ms);
    cpuMs.push_back(sample.cpuMs);
    peak = std::max(peak, sample.kb);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("machine load (1 min) before and after the starts: %.1f, %.1f\n", loadBefore, Load());
  std::printf(
      "start-up to the first painted frame: median %.0f ms, best %.0f ms, worst %.0f ms (%d runs; goal < 1000 ms)\n",
      ms[ms.size() / 2], ms.front(), ms.back(), runs);
  std::sort(cpuMs.begin(), cpuMs.end());
  std::printf("processor time to the first painted frame: median %.0f ms\n", cpuMs[cpuMs.size() / 2]);
  std::printf("peak memory (VmHWM): %.1f MB\n", peak / 1024.0);

  // The work of one more start to its first painted frame: strace counts the calls from the
  // spawn to the ready file (its log is written as the calls return), inotify the writes.
  {
    const std::map<std::string, std::string> before = Snapshot(root);
    WriteWatch watch(root);
    const bool traced = Exists("/usr/bin/strace");
    const std::string log = work + "/strace.log";
    std::ofstream(work + "/steps.txt") << "wait class=TarvoFenView 20000\ntree " << ready << "\nwait 1000\nquit\n";
    ::unlink(ready.c_str());
    std::vector<std::string> args = {exe};
    if (traced) args = {"/usr/bin/strace", "-f", "-qq", "-y", "-o", log, "-e", "trace=fcntl,flock,%%stat,geteuid", exe};
    const pid_t pid = Spawn(args);
    int status = 0;
    while (pid > 0 && !Exists(ready) && ::waitpid(pid, &status, WNOHANG) == 0) {
      watch.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::map<std::string, int> writes = watch.Writes();
    // The bytes at the first painted frame, before the program goes on to its end.
    std::map<std::string, std::string> now;
    for (const auto& [path, times] : writes) {
      std::ifstream in(path, std::ios::binary);
      now[path] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    const SystemCalls calls = traced ? CountCalls(log) : SystemCalls{};
    if (pid > 0) ::waitpid(pid, &status, 0);
    if (traced)
      std::printf(
          "one start to its first painted frame: %ld lock calls (fcntl locks, flock; %ld of them on the "
          "registry's hives), %ld stat calls, %ld geteuid (goal < 500 locks, < 1000 stats)\n",
          calls.locks, calls.hiveLocks, calls.stats, calls.euid);
    else std::printf("one start to its first painted frame: no strace to count its calls\n");
    int unchanged = 0;
    for (const auto& [path, times] : writes) {
      auto was = before.find(path);
      const bool same = was != before.end() && was->second == now[path];
      unchanged += same;
      std::printf("  wrote %s %d time%s%s\n", path.substr(root.size() + 1).c_str(), times, times == 1 ? "" : "s",
                  same ? ", with the bytes it had" : "");
    }
    std::printf("files written during the start: %zu, %d of them with the bytes they had (goal 0)\n", writes.size(),
                unchanged);
  }

  if (argc > 2 && std::string(argv[2]) == "start") {
    std::system(("rm -rf '" + work + "'").c_str());
    return 0;
  }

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
  // TV mode, then the library, then the home screen, in one run: the peak memory at each.
  const auto tvLibraryHome = [&](const char* pictures) {
    std::ofstream(work + "/steps.txt") << "wait class=TarvoFenView 20000\nwait 10000\ntree " << work
                                       << "/at-tv.json\nwait 500\nclick id=61205\nwait 3000\ntree " << work
                                       << "/at-library.json\nwait 500\nclick id=61222\nwait 5000\ntree " << work
                                       << "/at-home.json\nwait 500\nquit\n";
    const char* const marks[] = {"at-tv.json", "at-library.json", "at-home.json"};
    for (const char* mark : marks) ::unlink((work + "/" + mark).c_str());
    const pid_t pid = Spawn({exe, "TV"});
    long kb[3] = {-1, -1, -1};
    int status = 0;
    for (int i = 0; i < 3 && pid > 0; ++i) {
      while (!Exists(work + "/" + marks[i]) && ::waitpid(pid, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      kb[i] = PeakKb(pid);
    }
    if (pid > 0) ::waitpid(pid, &status, 0);
    std::printf(
        "peak memory going TV -> library -> home (VmHWM, headless, %s): %.1f -> %.1f -> %.1f MB; the home screen "
        "adds %.1f MB (goal < 12)\n",
        pictures, kb[0] / 1024.0, kb[1] / 1024.0, kb[2] / 1024.0, (kb[2] - kb[1]) / 1024.0);
  };
  tvLibraryHome("the demo's photos");
  // The same with every photo of the picture folders a 12-megapixel camera picture (made by
  // the ffmpeg program, when there is one): the home screen shows them as small tiles.
  const std::string big = work + "/big.jpg", pictures = root + "/drives/c/Users/Public/Pictures";
  if (std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=4000x3000 -frames:v 1 '" + big + "' 2>/dev/null")
                      .c_str()) == 0) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(pictures))
      if (e.is_regular_file() && e.path().extension() == ".jpg")
        std::filesystem::copy_file(big, e.path(), std::filesystem::copy_options::overwrite_existing);
    tvLibraryHome("12-megapixel photos");
  }
  std::vector<long> sdlKb;
  const bench::XServer x;
  for (int run = 0; run < 3 && !x.display().empty(); ++run)
    if (const long kb = SdlTvPeakKb(exe, x); kb > 0) sdlKb.push_back(kb);
  std::sort(sdlKb.begin(), sdlKb.end());
  if (sdlKb.empty()) std::printf("peak memory in TV mode 10 s after the start (VmHWM, SDL): no X server\n");
  else
    std::printf("peak memory in TV mode 10 s after the start (VmHWM, SDL): median %.1f MB (%zu runs)\n",
                sdlKb[sdlKb.size() / 2] / 1024.0, sdlKb.size());
  std::system(("rm -rf '" + work + "'").c_str());
  return 0;
}
