// Whether reading a named pipe waits for a writer: pictures and films come from folders that
// may hold pipes, and a reader waiting there holds its thread for good.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/testing/wait_until.h"

namespace home::testing {

// Makes a pipe at `path` and runs `read` on this thread. A reader waiting in the pipe's open
// lets a writer in; that writer then lets it go, and the answer is true.
inline bool WaitsOnPipe(const std::string& path, const std::function<void()>& read) {
  if (::mkfifo(path.c_str(), 0600) != 0) return true;
  std::atomic<bool> done{false};
  bool waited = false;
  std::thread writer([&] {
    plat::testing::WaitUntil([&] {
      if (done) return true;
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) return false;
      waited = true;
      ::close(fd);
      return true;
    });
  });
  read();
  done = true;
  writer.join();
  return waited;
}

}  // namespace home::testing
