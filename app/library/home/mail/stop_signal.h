// The reader's stop event: set once, waited on with a time-out. Private to the mail reader.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace home::detail {

class StopSignal {
 public:
  void Set() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      set_ = true;
    }
    wake_.notify_all();
  }
  bool IsSet() const {
    std::lock_guard<std::mutex> hold(lock_);
    return set_;
  }
  // True when set within `milliseconds`.
  bool Wait(int milliseconds) const {
    std::unique_lock<std::mutex> hold(lock_);
    return wake_.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return set_; });
  }

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable wake_;
  bool set_ = false;
};

}  // namespace home::detail
