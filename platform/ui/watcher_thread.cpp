#include "platform/ui/watcher_thread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/ui/window.h"

namespace plat::ui {

bool WatcherThread::Start(std::function<void()> loop) {
  stopFd_ = ::eventfd(0, EFD_CLOEXEC);
  if (stopFd_ < 0) return false;
  thread_ = std::thread([this, loop = std::move(loop)] {
    loop();
    finished_ = true;
  });
  return true;
}

void WatcherThread::Stop() {
  if (thread_.joinable()) {
    stopped_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(stopFd_, &one, sizeof one);
    // The thread may be waiting for this thread to handle a message: handle it.
    while (!finished_) {
      MSG msg;
      PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
      ::usleep(1000);
    }
    thread_.join();
  }
  if (stopFd_ >= 0) ::close(stopFd_);
  stopFd_ = -1;
}

}  // namespace plat::ui
