// A thread that waits on file descriptors for outside events and sends some of them to a
// window of the UI thread. Stopping it wakes its wait through an eventfd, and handles the
// UI thread's messages meanwhile, so that a SendMessage of the watcher cannot deadlock.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace plat::ui {

class WatcherThread {
 public:
  WatcherThread() = default;
  WatcherThread(const WatcherThread&) = delete;
  WatcherThread& operator=(const WatcherThread&) = delete;
  // Stops it (on the thread whose messages the watcher may send).
  ~WatcherThread() { Stop(); }

  // Makes the stop descriptor and runs `loop` on the thread; false when the descriptor
  // cannot be had. The loop polls StopFd() with its own descriptors and ends when
  // IsStopping() says so.
  bool Start(std::function<void()> loop);
  void Stop();
  int StopFd() const { return stopFd_; }
  bool IsStopping() const { return stopped_; }

 private:
  int stopFd_ = -1;
  std::atomic<bool> stopped_{false}, finished_{false};
  std::thread thread_;
};

}  // namespace plat::ui
