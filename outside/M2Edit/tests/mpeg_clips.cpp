/*
 * Makes short MPEG clips with ffmpeg and reads back what ffprobe says about them, so tests can
 * compare against an independent tool. MakeClip and ProbeStream build argument vectors and pass
 * them to Run, which waits for the program to exit. No shell is involved, so paths need no
 * quoting.
 */
#include "outside/M2Edit/tests/mpeg_clips.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace mpegtest {

int Run(const std::vector<std::string>& argv, const std::string& stdoutPath) {
  std::vector<char*> args;
  // These pointers borrow from `argv`, which must stay unchanged until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Looks the program up in PATH; a failed spawn returns here and leaves no child to wait for.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit status and also counts as -1.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool HaveFfmpeg() { return Run({"ffmpeg", "-version"}) == 0 && Run({"ffprobe", "-version"}) == 0; }

bool MakeClip(const std::string& path, int width, int height, int sampleRate, const std::string& args) {
  std::vector<std::string> argv = {
      "ffmpeg",
      "-nostdin",
      "-v",
      "error",
      "-y",
      "-f",
      "lavfi",
      "-i",
      "testsrc=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=30000/1001:duration=1"};
  if (sampleRate > 0) {
    argv.insert(argv.end(),
                {"-f", "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=" + std::to_string(sampleRate)});
  }
  // Splits on whitespace only, so an option value cannot contain a space. The output path is added
  // afterwards as one argument.
  std::istringstream words(args);
  for (std::string w; words >> w;) argv.push_back(w);
  argv.push_back(path);
  return Run(argv) == 0;
}

std::map<std::string, std::string> ProbeStream(const std::string& path, const std::string& kind) {
  std::map<std::string, std::string> values;
  // The probe output lands beside the clip: clip.mpg with kind "v" gives clip.mpg.v.probe.
  std::string out = path + "." + kind + ".probe";
  if (Run({"ffprobe", "-v", "error", "-select_streams", kind + ":0", "-show_streams", path}, out) != 0) return values;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    // Splits at the first '=', so a value may contain more of them; emplace keeps the earlier
    // entry for a repeated key.
    if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return values;
}

}  // namespace mpegtest
